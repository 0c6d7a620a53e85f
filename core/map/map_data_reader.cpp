#include "core/map/map_data_reader.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/map/collision_file.h"
#include "core/map/game_folder_paths.h"
#include "core/map/game_lines.h"
#include "core/map/ide_file.h"
#include "core/map/ipl_file.h"
#include "core/map/level_file.h"
#include "core/map/object_dat_file.h"
#include "core/map/text_shape.h"
#include "core/text/windows1251.h"

namespace quelltide {

namespace {

// Where a file is named: a line of a level file, or a name slot.
struct NamedAt {
    const std::string& file; // empty for a name slot
    std::uint64_t line;
    int slot;
};

// A named file as found: open for reading, or a device, which opens and holds
// nothing; or why not: the game cannot open it either (`missing`), or this
// program does not read it (`unchecked`).
struct OpenedFile {
    std::string written; // the path as the line or the slot writes it, in UTF-8
    std::string path;    // as found in the folder
    std::unique_ptr<PlatformFile> file;
    bool device = false;
    bool missing = false;
    std::optional<IoError> openError; // missing, though there: what the system said
    bool folder = false;              // missing, though there: it is a folder
    bool unchecked = false;
    // Found, or in a folder that cannot be listed: a path to open.
    bool toOpen = false;
    std::optional<IoError> listingError; // in a folder that cannot be listed
};

// The path as a line writes it, without the blank that the line feed became.
std::string writtenPath(std::string_view path) {
    while (!path.empty() && path.back() == ' ')
        path.remove_suffix(1);
    return windows1251ToUtf8(path);
}

// What a directive has the game read: one reader a kind of file.
bool readsAFile(DirectiveAction action) {
    switch (action) {
    case DirectiveAction::Ide:
    case DirectiveAction::Ipl:
    case DirectiveAction::MapZones:
    case DirectiveAction::Collisions: return true;
    case DirectiveAction::Models:
    case DirectiveAction::Nothing:
    case DirectiveAction::Image: break;
    }
    return false;
}

class MapDataReader final : public LevelActions {
public:
    MapDataReader(FileSystem& fileSystem, const std::string& gameFolder)
        : fileSystem_(fileSystem), paths_(fileSystem, gameFolder) {}

    MapDataReport read(const LevelFileNames& names) {
        const std::string noFile;
        const NamedAt slots[] = {{noFile, 0, kDefaultDatField}, {noFile, 0, kGta3DatField}};
        // The game opens each level file exactly as its slot names it: not
        // through the line reader.
        OpenedFile levels[] = {find(slots[0], windows1251ToUtf8(names.defaultDat)),
                               find(slots[1], windows1251ToUtf8(names.gta3Dat))};
        for (int i = 0; i < 2; ++i)
            open(slots[i], levels[i]);
        MapDataReport report;
        // A level file that this program does not read may be there: only two
        // that the game cannot open either say there is no data.
        report.holdsDataFiles = !levels[0].missing || !levels[1].missing;
        if (!report.holdsDataFiles) return report;
        for (int i = 0; i < 2; ++i) {
            if (levels[i].missing) missingFile(slots[i], levels[i]);
            LevelFile lines(load_, levels[i].path, *this);
            GameLineReader reader(lines);
            TextMode text(reader);
            readAll(slots[i], levels[i], text);
        }
        report.placed = load_.placed();
        report.filesRead = std::move(filesRead_);
        report.crashesOmitted = load_.crashes().omitted();
        report.crashes = load_.crashes().take();
        report.hazardsOmitted = load_.hazards().omitted();
        report.hazards = load_.hazards().take();
        report.problemsOmitted = load_.problems().omitted();
        report.problems = load_.problems().take();
        report.uncheckedOmitted = unchecked_.omitted();
        report.unchecked = unchecked_.take();
        return report;
    }

    void directive(const Directive& directive, std::string_view path, const LinePlace& place) override {
        const NamedAt where{place.file, place.line, 0};
        OpenedFile opened = find(where, writtenPath(path));
        if (!readsAFile(directive.action)) {
            // Model and clump files place nothing: the game only needs them to open, and one that did opens again.
            if (directive.action == DirectiveAction::Models && !modelFilesOpened_.count(opened.path)) {
                open(where, opened);
                if (opened.file) modelFilesOpened_.insert(opened.path);
            }
            if (opened.missing) missingFile(where, opened);
            return;
        }
        const std::string done = opened.path + '\n' + std::to_string(static_cast<int>(directive.action));
        const auto earlier = effects_.find(done);
        if (opened.toOpen && earlier != effects_.end() && earlier->second.state == load_.changes())
            return load_.replay(earlier->second);
        open(where, opened);
        if (opened.missing) missingFile(where, opened);
        const bool opens = opened.file != nullptr;
        load_.startRecording();
        read(directive.action, where, opened);
        std::optional<FileEffect> effect = load_.stopRecording();
        if (effect && opens && !opened.unchecked)
            effects_.insert_or_assign(done, std::move(*effect));
        else
            effects_.erase(done);
    }

    void objectDat(const LinePlace& place) override {
        const NamedAt where{place.file, place.line, 0};
        OpenedFile opened = find(where, std::string(kObjectDatPath));
        open(where, opened);
        // Without it the game reads whatever its memory holds.
        if (opened.missing) problem(DataProblemKind::ObjectDatMissing, where, opened);
        if (!opened.file) return;
        ObjectDatFile objects(load_, opened.path);
        TextMode text(objects);
        readAll(where, opened, text);
    }

private:
    void read(DirectiveAction action, const NamedAt& where, OpenedFile& opened) {
        switch (action) {
        case DirectiveAction::Ide: {
            IdeFile lines(load_, opened.path);
            readLines(where, opened, lines);
            load_.endOfIdeFile();
            return;
        }
        case DirectiveAction::Ipl: {
            IplFile lines(load_, opened.path);
            return readLines(where, opened, lines);
        }
        case DirectiveAction::MapZones: {
            MapZoneFile lines(load_, opened.path);
            return readLines(where, opened, lines);
        }
        case DirectiveAction::Collisions: {
            CollisionFile collisions(load_, opened.path);
            return readAll(where, opened, collisions, false);
        }
        case DirectiveAction::Models:
        case DirectiveAction::Nothing:
        case DirectiveAction::Image: return;
        }
    }

    void readLines(const NamedAt& where, OpenedFile& opened, GameLineSink& lines) {
        GameLineReader reader(lines);
        readAll(where, opened, reader);
    }

    // Reads what there is of an open file (a text file through TextShape); a
    // file that did not open, or a device, reads as empty, as if the game had
    // survived it. A failed read ends the file there: what was read of it
    // before counts, but not the line it was reading, which the game's C
    // library does not hand over either; and the file is unchecked.
    void readAll(const NamedAt& where, OpenedFile& opened, ByteSink& sink, bool text = true) {
        if (!opened.file) return sink.finish();
        if (filesSeen_.insert(opened.path).second) filesRead_.push_back(opened.path);
        TextShape shape(sink, load_, opened.path);
        ByteSink& bytes = text ? static_cast<ByteSink&>(shape) : sink;
        try {
            feedAll(*opened.file, bytes);
        } catch (const IoError& error) {
            unchecked(where, opened, UncheckedFile::Why::Unreadable, error);
        }
        opened.file.reset();
    }

    // Where the file that `written` names lies, as Windows finds it; not yet opened.
    OpenedFile find(const NamedAt& where, std::string written) {
        OpenedFile opened;
        opened.written = std::move(written);
        GameFolderPaths::Resolution found = paths_.find(opened.written);
        switch (found.outcome) {
        case GameFolderPaths::Outcome::Missing: opened.missing = true; break;
        case GameFolderPaths::Outcome::Device: {
            opened.device = true;
            opened.path = found.device;
            problem(DataProblemKind::DeviceName, where, opened);
            break;
        }
        case GameFolderPaths::Outcome::OutsideFolder:
            unchecked(where, opened, UncheckedFile::Why::OutsideFolder);
            break;
        case GameFolderPaths::Outcome::FolderUnreadable: opened.listingError = found.error; [[fallthrough]];
        case GameFolderPaths::Outcome::Found:
            opened.path = found.path;
            opened.toOpen = true;
            if (found.ambiguous) problem(DataProblemKind::AmbiguousName, where, opened);
            break;
        }
        return opened;
    }

    // Opens a file found, telling apart a file that the game cannot open
    // either (no such file, a link to nothing, one this user may not read, a
    // folder) from one that this program does not read.
    void open(const NamedAt& where, OpenedFile& opened) {
        if (!opened.toOpen) return;
        try {
            opened.file = fileSystem_.openReadOnly(opened.path);
        } catch (const NotARegularFileError& error) {
            if (error.kind() == FileKind::Folder) {
                opened.missing = opened.folder = true;
            } else {
                unchecked(where, opened, UncheckedFile::Why::NotARegularFile, std::nullopt, error.kind());
            }
        } catch (const IoError& error) {
            const auto refusal = error.openRefusal();
            // In a folder that cannot be listed the name may stand in another letter case.
            if (opened.listingError && refusal == IoError::OpenRefusal::NoSuchFile) {
                unchecked(where, opened, UncheckedFile::Why::Unreadable, opened.listingError);
            } else if (refusal) {
                opened.missing = true;
                opened.openError = error;
            } else {
                unchecked(where, opened, UncheckedFile::Why::Unreadable, error);
            }
        }
    }

    void missingFile(const NamedAt& where, const OpenedFile& opened) {
        LoadEvent event(LoadCause::MissingFile, where.file, where.line, where.slot);
        event.subject = opened.written;
        event.openError = opened.openError;
        event.folder = opened.folder;
        load_.crash(std::move(event));
    }

    // Tells once of each file that this program does not read.
    void unchecked(const NamedAt& where, OpenedFile& opened, UncheckedFile::Why why,
                   std::optional<IoError> error = std::nullopt, FileKind kind = FileKind::Other) {
        opened.unchecked = true;
        opened.toOpen = false;
        if (!uncheckedSeen_.insert(opened.path.empty() ? '\n' + opened.written : opened.path).second) return;
        UncheckedFile file{why,         where.file, where.line,      where.slot, opened.written,
                           opened.path, kind,       std::move(error)};
        unchecked_.add(std::move(file));
    }

    void problem(DataProblemKind kind, const NamedAt& where, const OpenedFile& opened) {
        DataProblem problem(kind, where.file, where.line, opened.written);
        problem.nameField = where.slot;
        problem.path = opened.path;
        load_.problem(std::move(problem));
    }

    FileSystem& fileSystem_;
    GameFolderPaths paths_;
    MapLoad load_;
    std::vector<std::string> filesRead_;
    std::unordered_set<std::string> filesSeen_;
    std::unordered_set<std::string> modelFilesOpened_;
    KeptList<UncheckedFile> unchecked_;
    std::unordered_set<std::string> uncheckedSeen_;
    // What reading a file with a directive's reader did, by the file's path and the reader.
    std::unordered_map<std::string, FileEffect> effects_;
};

} // namespace

MapDataReport readMapData(FileSystem& fileSystem, const std::string& gameFolder, const LevelFileNames& names) {
    return MapDataReader(fileSystem, gameFolder).read(names);
}

} // namespace quelltide
