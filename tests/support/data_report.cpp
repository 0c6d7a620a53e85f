#include "tests/support/data_report.h"

#include <algorithm>
#include <utility>

namespace quelltide::testing {

PoolCounts poolCounts(std::uint64_t buildings, std::uint64_t treadables, std::uint64_t dummys) {
    PoolCounts counts;
    for (const auto& [pool, count] : {std::pair{Pool::Buildings, buildings}, std::pair{Pool::Treadables, treadables},
                                      std::pair{Pool::Dummys, dummys}})
        for (std::uint64_t i = 0; i < count; ++i)
            counts.add(pool);
    return counts;
}

std::string_view kindName(DataProblemKind kind) {
    switch (kind) {
    case DataProblemKind::MissingFile: return "MissingFile";
    case DataProblemKind::NotARegularFile: return "NotARegularFile";
    case DataProblemKind::FileUnreadable: return "FileUnreadable";
    case DataProblemKind::PathOutsideFolder: return "PathOutsideFolder";
    case DataProblemKind::AmbiguousName: return "AmbiguousName";
    case DataProblemKind::UnreadableLine: return "UnreadableLine";
    case DataProblemKind::LineTooLong: return "LineTooLong";
    case DataProblemKind::UnknownModelId: return "UnknownModelId";
    }
    return "?";
}

std::string describe(const DataProblem& problem, std::string_view folderPrefix) {
    std::string where;
    if (problem.file.empty()) {
        where = "field " + std::to_string(problem.nameField);
    } else {
        where = problem.file;
        if (where.compare(0, folderPrefix.size(), folderPrefix) == 0) where.erase(0, folderPrefix.size());
        std::replace(where.begin(), where.end(), '\\', '/');
        where += ":" + std::to_string(problem.line);
    }
    return where + " " + std::string(kindName(problem.kind)) + " '" + problem.token + "'";
}

} // namespace quelltide::testing
