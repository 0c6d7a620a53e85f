#include "core/map/map_data_reader.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/map/collision_file.h"
#include "core/map/game_folder_paths.h"
#include "core/map/game_lines.h"
#include "core/map/ide_file.h"
#include "core/map/ipl_file.h"
#include "core/map/level_file.h"
#include "core/map/object_dat_file.h"
#include "core/text/windows1251.h"

namespace quelltide {

namespace {

// Where a file is named: a line of a level file, or a name slot.
struct NamedAt {
    const std::string& file; // empty for a name slot
    std::uint64_t line;
    int slot;
};

// A named file, open for reading, or why it is not.
struct OpenedFile {
    std::string written; // the path as the line or the slot writes it, in UTF-8
    std::string path;    // as found in the folder
    std::unique_ptr<PlatformFile> file;
    // The game cannot open it either: it is not there, or is a folder.
    bool missing = false;
};

// The path as a line writes it, without the blank that the line feed became.
std::string writtenPath(std::string_view path) {
    while (!path.empty() && path.back() == ' ')
        path.remove_suffix(1);
    return windows1251ToUtf8(path);
}

class MapDataReader final : public LevelActions {
public:
    MapDataReader(FileSystem& fileSystem, const std::string& gameFolder)
        : fileSystem_(fileSystem), paths_(fileSystem, gameFolder) {}

    MapDataReport read(const LevelFileNames& names) {
        const std::string noFile;
        // The game opens each level file exactly as its slot names it: not
        // through the line reader.
        OpenedFile levels[] = {open({noFile, 0, kDefaultDatField}, windows1251ToUtf8(names.defaultDat)),
                               open({noFile, 0, kGta3DatField}, windows1251ToUtf8(names.gta3Dat))};
        MapDataReport report;
        // A level file that cannot be read may be there: only two that are not say there is no data.
        report.holdsDataFiles = !levels[0].missing || !levels[1].missing;
        if (!report.holdsDataFiles) return report;
        const bool opened[] = {levels[0].file != nullptr, levels[1].file != nullptr};
        for (OpenedFile& level : levels) {
            const bool first = &level == &levels[0];
            const NamedAt slot{noFile, 0, first ? kDefaultDatField : kGta3DatField};
            if (level.missing && opened[first ? 1 : 0]) missingFile(slot, level);
            LevelFile lines(load_, level.path, *this);
            GameLineReader reader(lines);
            TextMode text(reader);
            readAll(slot, level, text);
        }
        report.placed = load_.placed();
        report.filesRead = std::move(filesRead_);
        report.crashesOmitted = load_.crashes().omitted();
        report.crashes = load_.crashes().take();
        report.hazardsOmitted = load_.hazards().omitted();
        report.hazards = load_.hazards().take();
        report.problemsOmitted = load_.problems().omitted();
        report.problems = load_.problems().take();
        return report;
    }

    void directive(const Directive& directive, std::string_view path, const LinePlace& place) override {
        const NamedAt where{place.file, place.line, 0};
        OpenedFile opened = open(where, writtenPath(path));
        if (opened.missing) missingFile(where, opened);
        switch (directive.action) {
        case DirectiveAction::Ide: {
            IdeFile lines(load_, opened.path);
            readLines(where, opened, lines);
            load_.endOfIdeFile();
            break;
        }
        case DirectiveAction::Ipl: {
            IplFile lines(load_, opened.path);
            readLines(where, opened, lines);
            break;
        }
        case DirectiveAction::MapZones: {
            MapZoneFile lines(load_, opened.path);
            readLines(where, opened, lines);
            break;
        }
        case DirectiveAction::Collisions: {
            CollisionFile collisions(load_, opened.path);
            readAll(where, opened, collisions);
            break;
        }
        // Model and clump files place nothing: the game only needs them to open.
        case DirectiveAction::Models:
        case DirectiveAction::Nothing:
        case DirectiveAction::Image: break;
        }
    }

    void objectDat(const LinePlace& place) override {
        const NamedAt where{place.file, place.line, 0};
        OpenedFile opened = open(where, std::string(kObjectDatPath));
        // Without it the game reads whatever its memory holds.
        if (opened.missing) problem(DataProblemKind::ObjectDatMissing, where, opened);
        if (!opened.file) return;
        ObjectDatFile objects(load_, opened.path);
        TextMode text(objects);
        readAll(where, opened, text);
    }

private:
    void readLines(const NamedAt& where, OpenedFile& opened, GameLineSink& lines) {
        GameLineReader reader(lines);
        readAll(where, opened, reader);
    }

    // Reads what there is of an open file; a file that did not open reads as
    // empty, as if the game had survived it. A failed read ends the file
    // there: what was read of it before counts, but not the line it was
    // reading, which the game's C library does not hand over either.
    void readAll(const NamedAt& where, OpenedFile& opened, ByteSink& sink) {
        if (!opened.file) return sink.finish();
        filesRead_.push_back(opened.path);
        try {
            feedAll(*opened.file, sink);
        } catch (const IoError& error) {
            reportUnreadable(where, opened, error);
        }
        opened.file.reset();
    }

    // The file that `written` names, open for reading; or no file, with the
    // problem reported unless the game cannot open it either (`missing`).
    OpenedFile open(const NamedAt& where, std::string written) {
        OpenedFile opened;
        opened.written = std::move(written);
        GameFolderPaths::Resolution found = paths_.find(opened.written);
        switch (found.outcome) {
        case GameFolderPaths::Outcome::Found: break;
        case GameFolderPaths::Outcome::Missing: opened.missing = true; return opened;
        case GameFolderPaths::Outcome::OutsideFolder:
            problem(DataProblemKind::PathOutsideFolder, where, opened);
            return opened;
        case GameFolderPaths::Outcome::FolderUnreadable:
            // A folder that may be entered but not listed can still hold the
            // file by its exact name; if not, the listing's failure is the cause.
            opened.path = found.path;
            if (tryOpen(where, opened)) reportUnreadable(where, opened, *found.error);
            return opened;
        }
        opened.path = found.path;
        if (found.ambiguous) problem(DataProblemKind::AmbiguousName, where, opened);
        if (const auto error = tryOpen(where, opened)) reportUnreadable(where, opened, *error);
        return opened;
    }

    // Opens `opened.path`: the failure to open it, if any, that is not the
    // game's too (a folder, which Windows cannot open as a file either, makes
    // the file missing).
    std::optional<IoError> tryOpen(const NamedAt& where, OpenedFile& opened) {
        try {
            opened.file = fileSystem_.openReadOnly(opened.path);
        } catch (const NotARegularFileError& error) {
            if (error.kind() == FileKind::Folder) {
                opened.missing = true;
            } else {
                DataProblem notRegular = problemOf(DataProblemKind::NotARegularFile, where, opened);
                notRegular.fileKind = error.kind();
                load_.problem(std::move(notRegular));
            }
        } catch (const IoError& error) {
            return error;
        }
        return std::nullopt;
    }

    void missingFile(const NamedAt& where, const OpenedFile& opened) {
        LoadEvent event(LoadCause::MissingFile, where.file, where.line, where.slot);
        event.subject = opened.written;
        load_.crash(std::move(event));
    }

    void reportUnreadable(const NamedAt& where, const OpenedFile& opened, const IoError& error) {
        DataProblem unreadable = problemOf(DataProblemKind::FileUnreadable, where, opened);
        unreadable.ioError = error;
        load_.problem(std::move(unreadable));
    }

    void problem(DataProblemKind kind, const NamedAt& where, const OpenedFile& opened) {
        load_.problem(problemOf(kind, where, opened));
    }

    // A problem of the file `opened`, met where it is named.
    static DataProblem problemOf(DataProblemKind kind, const NamedAt& where, const OpenedFile& opened) {
        DataProblem problem(kind, where.file, where.line, opened.written);
        problem.nameField = where.slot;
        problem.path = opened.path;
        return problem;
    }

    FileSystem& fileSystem_;
    GameFolderPaths paths_;
    MapLoad load_;
    std::vector<std::string> filesRead_;
};

} // namespace

MapDataReport readMapData(FileSystem& fileSystem, const std::string& gameFolder, const LevelFileNames& names) {
    return MapDataReader(fileSystem, gameFolder).read(names);
}

} // namespace quelltide
