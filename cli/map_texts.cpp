#include "map_texts.h"

#include "core/executable/conversions.h"
#include "core/map/data_lines.h"
#include "core/text/windows1251.h"
#include "count_texts.h"
#include "failure_texts.h"
#include "refusal_texts.h"
#include "safe_text.h"

namespace quelltide::cli::texts {

std::string_view poolName(Pool pool) {
    switch (pool) {
    case Pool::Buildings: return "Buildings";
    case Pool::Treadables: return "Treadables";
    case Pool::Dummys: break;
    }
    return "Dummys";
}

// What one thing in a pool is called, beside the field's key for many.
std::string_view oneInPool(Pool pool) {
    switch (pool) {
    case Pool::Buildings: return "building";
    case Pool::Treadables: return "treadable";
    case Pool::Dummys: break;
    }
    return "dummy";
}

std::string belowWhatTheMapPlaces(const PoolFit& pool) {
    return fieldLabel(*pool.field) + ": " + decimalText(pool.limit) + " is below the " +
           counted(pool.placed, oneInPool(pool.pool), pool.field->key) + " your data places";
}

std::string_view poolFitText(const PoolFit& pool) {
    return pool.fits() ? "fits" : "too low: the game will crash while loading";
}

std::string dataProblemPlace(const DataProblem& problem) {
    if (problem.file.empty()) return "the " + std::string(fieldByNumber(problem.nameField).key) + " slot";
    return problem.file + ":" + std::to_string(problem.line);
}

std::string dataProblemText(const DataProblem& problem) {
    const std::string token = quoted(problem.token);
    switch (problem.kind) {
    case DataProblemKind::MissingFile: return token + ": no such file";
    case DataProblemKind::NotARegularFile:
        return token + ": not a regular file but " + std::string(fileKindName(problem.fileKind));
    case DataProblemKind::FileUnreadable:
        return token + ": " + (problem.ioError ? ioErrorText(*problem.ioError) : std::string("cannot be read"));
    case DataProblemKind::PathOutsideFolder:
        return token + ": leads out of the game's folder, which the game never reads";
    case DataProblemKind::AmbiguousName:
        return token + ": several files have this name in different letter case; " + problem.path + " was read";
    case DataProblemKind::UnreadableLine: return token + ": not a line the game reads; it places nothing";
    case DataProblemKind::LineTooLong:
        return "longer than the game's " + std::to_string(kMaxLineLength) + " bytes; the rest is not read";
    case DataProblemKind::UnknownModelId: break;
    }
    return "model id " + token + " is defined nowhere before it; it places nothing";
}

std::string moreDataProblems(std::uint64_t count) {
    return counted(count, "more problem", "more problems") + " of the data files";
}

// Conversion comes first, as the slot's bytes above 0x7F are Windows-1251 and not yet UTF-8.
std::string levelFileName(std::string_view slotText) {
    return shownSafely(windows1251ToUtf8(slotText));
}

std::string noDataFiles(const LevelFileNames& names) {
    return "data: no " + levelFileName(names.defaultDat) + " or " + levelFileName(names.gta3Dat) +
           " in this folder: the pools are not checked against the map";
}

} // namespace quelltide::cli::texts
