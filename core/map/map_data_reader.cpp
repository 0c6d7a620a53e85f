#include "core/map/map_data_reader.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/map/collision_file.h"
#include "core/map/game_folder_paths.h"
#include "core/map/game_lines.h"
#include "core/map/ide_file.h"
#include "core/map/image_directory.h"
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

// Hands each entry of a directory to `take`.
template <class Take> class EntriesTo final : public DirectoryEntries {
public:
    explicit EntriesTo(Take take) : take_(std::move(take)) {}
    void entry(const DirectoryEntry& entry) override { take_(entry); }

private:
    Take take_;
};

class MapDataReader final : public LevelActions {
public:
    MapDataReader(FileSystem& fileSystem, const std::string& gameFolder, const ImageTableSizes& tables)
        : fileSystem_(fileSystem), paths_(fileSystem, gameFolder), load_(tables) {}

    MapDataReport read(const LevelFileNames& names) {
        // The game opens each level file exactly as its slot names it: not
        // through the line reader.
        OpenedFile levels[] = {open({noFile_, 0, kDefaultDatField}, windows1251ToUtf8(names.defaultDat)),
                               open({noFile_, 0, kGta3DatField}, windows1251ToUtf8(names.gta3Dat))};
        MapDataReport report;
        // A level file that cannot be read may be there: only two that are not say there is no data.
        report.holdsDataFiles = !levels[0].missing || !levels[1].missing;
        if (!report.holdsDataFiles) return report;
        // The game reads the cutscene directory and adds its first image before the level files.
        readCutsceneDirectory();
        addImage(kModelsImagePath, nowhere(), false);
        const bool opened[] = {levels[0].file != nullptr, levels[1].file != nullptr};
        for (OpenedFile& level : levels) {
            const bool first = &level == &levels[0];
            const NamedAt slot{noFile_, 0, first ? kDefaultDatField : kGta3DatField};
            if (level.missing && opened[first ? 1 : 0]) missingFile(slot, level);
            LevelFile lines(load_, level.path, *this);
            GameLineReader reader(lines);
            TextMode text(reader);
            readAll(slot, level, text);
        }
        // The streaming's start adds the texture image, when its file opens,
        // and then reads the directories, the last image's first.
        if (imageOpens(nowhere(), std::string(kTextureImagePath))) addImage(kTextureImagePath, nowhere(), true);
        for (std::size_t image = images_.size(); image-- > 0;)
            readDirectory(image);
        load_.endOfDirectories();
        report.placed = load_.placed();
        report.filesRead = std::move(filesRead_);
        report.crashesOmitted = load_.crashes().omitted();
        report.crashes = load_.crashes().take();
        report.hazardsOmitted = load_.hazards().omitted();
        report.hazards = load_.hazards().take();
        report.events = load_.events();
        report.problemsOmitted = load_.problems().omitted();
        report.problems = load_.problems().take();
        return report;
    }

    void directive(const Directive& directive, std::string_view path, const LinePlace& place) override {
        const NamedAt where{place.file, place.line, 0};
        if (directive.action == DirectiveAction::Image) return addImage(path, where, false);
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
    // An image, by its path as the game keeps it: where it was added, for
    // its directory's crash.
    struct AddedImage {
        std::string path;
        std::string file;
        std::uint64_t line;
    };

    // Where the game meets what it does outside any file.
    NamedAt nowhere() const { return {noFile_, 0, 0}; }

    void readCutsceneDirectory() {
        OpenedFile opened = open(nowhere(), std::string(kCutsceneDirectoryPath));
        if (opened.missing) missingFile(nowhere(), opened);
        EntriesTo entries([&](const DirectoryEntry& entry) { load_.cutsceneEntry(opened.path, entry.number); });
        ImageDirectory directory(entries);
        readAll(nowhere(), opened, directory);
    }

    // The game opens an image and keeps its handle: a file that does not
    // open is added all the same, and its entries stream nothing.
    void addImage(std::string_view path, const NamedAt& where, bool textureImage) {
        load_.addImage(path, textureImage, {where.file, where.line});
        images_.push_back({std::string(path), where.file, where.line});
        if (textureImage) return;
        OpenedFile opened = open(where, writtenPath(path));
        if (opened.missing) problem(DataProblemKind::ImageMissing, where, opened);
    }

    bool imageOpens(const NamedAt& where, std::string written) {
        OpenedFile opened = open(where, std::move(written));
        return opened.file != nullptr;
    }

    void readDirectory(std::size_t image) {
        const AddedImage& added = images_[image];
        const NamedAt where{added.file, added.line, 0};
        const DirectoryPath directory = directoryPathOf(added.path);
        OpenedFile opened;
        opened.written = writtenPath(added.path);
        switch (directory.outcome) {
        case DirectoryPath::Outcome::NoDot: return missingFile(where, opened);
        case DirectoryPath::Outcome::ShortExtension:
            return problem(DataProblemKind::ImageExtensionShort, where, opened);
        case DirectoryPath::Outcome::Found: break;
        }
        opened = open(where, writtenPath(directory.path));
        if (opened.missing) missingFile(where, opened);
        EntriesTo entries([&](const DirectoryEntry& entry) { load_.directoryEntry(image, opened.path, entry); });
        ImageDirectory entriesOf(entries);
        readAll(where, opened, entriesOf);
    }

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
    const std::string noFile_;
    std::vector<AddedImage> images_;
    std::vector<std::string> filesRead_;
};

} // namespace

MapDataReport readMapData(FileSystem& fileSystem, const std::string& gameFolder, const ExecutableInputs& inputs) {
    return MapDataReader(fileSystem, gameFolder, inputs.tables).read(inputs.levelFiles);
}

} // namespace quelltide
