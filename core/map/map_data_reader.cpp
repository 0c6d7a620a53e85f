#include "core/map/map_data_reader.h"

#include <memory>
#include <utility>

#include "core/map/game_folder_paths.h"
#include "core/text/windows1251.h"

namespace quelltide {

namespace {

// Where a file is named: a line of a data file, or a name slot.
struct NamedAt {
    const std::string& file; // empty for a name slot
    std::uint64_t line;
    int nameField;
};

struct OpenedFile {
    std::string written; // the path as the data file or name slot writes it, in UTF-8
    bool found = false;
    std::string path; // as found in the folder
    std::unique_ptr<PlatformFile> file;
};

class MapDataReader {
public:
    MapDataReader(FileSystem& fileSystem, const std::string& gameFolder)
        : fileSystem_(fileSystem), paths_(fileSystem, gameFolder) {}

    MapDataReport read(const LevelFileNames& names) {
        const std::string noFile;
        readLevelFile({noFile, 0, kDefaultDatField}, names.defaultDat);
        readLevelFile({noFile, 0, kGta3DatField}, names.gta3Dat);
        return {placed_, std::move(filesRead_), problems_.take(), problems_.omitted(), holdsDataFiles_};
    }

    void levelLine(const std::string& file, const DataLine& line) {
        const LevelLine level = readLevelLine(line.text);
        if (level.entry == LevelEntry::None) return;
        const NamedAt here{file, line.number, 0};
        if (line.cut) problems_.add(lineProblem(DataProblemKind::LineTooLong, here, windows1251ToUtf8(level.text)));
        switch (level.entry) {
        case LevelEntry::Ide: readFile<IdeReader>(here, level.path, models_, problems_); break;
        case LevelEntry::Ipl:
            if (!objectDatRead_) {
                objectDatRead_ = true;
                readFile<ObjectDatReader>(here, kObjectDatPath, models_, problems_);
            }
            readFile<IplReader>(here, level.path, models_, placed_, problems_);
            break;
        case LevelEntry::Unreadable:
            if (!line.cut)
                problems_.add(lineProblem(DataProblemKind::UnreadableLine, here, windows1251ToUtf8(level.text)));
            break;
        case LevelEntry::None:
        case LevelEntry::PlacesNothing: break;
        }
    }

private:
    class LevelFileLines final : public LineReader {
    public:
        LevelFileLines(MapDataReader& reader, std::string file) : reader_(reader), file_(std::move(file)) {}
        bool line(const DataLine& line) override {
            reader_.levelLine(file_, line);
            return true;
        }

    private:
        MapDataReader& reader_;
        std::string file_;
    };

    void readLevelFile(const NamedAt& slot, std::string_view name) {
        holdsDataFiles_ = readFile<LevelFileLines>(slot, name, *this) || holdsDataFiles_;
    }

    // Reads the file that `name` names with a `Reader` made of `arguments`
    // and the path opened. False when no such file was found.
    template <typename Reader, typename... Arguments>
    bool readFile(const NamedAt& where, std::string_view name, Arguments&... arguments) {
        OpenedFile opened = open(where, name);
        if (opened.file) {
            Reader reader(arguments..., opened.path);
            readAll(where, opened, reader);
        }
        return opened.found;
    }

    // The file that `name` (Windows-1251 bytes, as written) names, open for
    // reading; or no file, with the problem reported.
    OpenedFile open(const NamedAt& where, std::string_view name) {
        OpenedFile opened;
        opened.written = windows1251ToUtf8(name);
        GameFolderPaths::Resolution found = paths_.find(opened.written);
        switch (found.outcome) {
        case GameFolderPaths::Outcome::Found: break;
        case GameFolderPaths::Outcome::Missing:
            problems_.add(problem(DataProblemKind::MissingFile, where, opened));
            return opened;
        case GameFolderPaths::Outcome::OutsideFolder:
            problems_.add(problem(DataProblemKind::PathOutsideFolder, where, opened));
            return opened;
        case GameFolderPaths::Outcome::FolderUnreadable: {
            DataProblem unreadable = problem(DataProblemKind::FileUnreadable, where, opened);
            unreadable.ioError = found.error;
            problems_.add(std::move(unreadable));
            return opened;
        }
        }
        opened.found = true;
        opened.path = found.path;
        if (found.ambiguous) problems_.add(problem(DataProblemKind::AmbiguousName, where, opened));
        try {
            opened.file = fileSystem_.openReadOnly(opened.path);
            filesRead_.push_back(opened.path);
        } catch (const NotARegularFileError& error) {
            DataProblem notRegular = problem(DataProblemKind::NotARegularFile, where, opened);
            notRegular.fileKind = error.kind();
            problems_.add(std::move(notRegular));
        } catch (const IoError& error) {
            reportUnreadable(where, opened, error);
        }
        return opened;
    }

    // A failed read ends the file there; what was read of it counts, as the
    // game would have counted it before it failed the same way.
    void readAll(const NamedAt& where, OpenedFile& opened, LineReader& reader) {
        try {
            readLines(*opened.file, reader);
        } catch (const IoError& error) {
            reportUnreadable(where, opened, error);
        }
        opened.file.reset();
    }

    void reportUnreadable(const NamedAt& where, const OpenedFile& opened, const IoError& error) {
        DataProblem unreadable = problem(DataProblemKind::FileUnreadable, where, opened);
        unreadable.ioError = error;
        problems_.add(std::move(unreadable));
    }

    // A problem of the file `opened`, met where it is named.
    static DataProblem problem(DataProblemKind kind, const NamedAt& where, const OpenedFile& opened) {
        DataProblem problem = lineProblem(kind, where, opened.written);
        problem.path = opened.path;
        return problem;
    }

    static DataProblem lineProblem(DataProblemKind kind, const NamedAt& where, std::string token) {
        DataProblem problem(kind, where.file, where.line, std::move(token));
        problem.nameField = where.nameField;
        return problem;
    }

    FileSystem& fileSystem_;
    GameFolderPaths paths_;
    MapModels models_;
    PoolCounts placed_;
    DataProblems problems_;
    std::vector<std::string> filesRead_;
    bool objectDatRead_ = false;
    bool holdsDataFiles_ = false;
};

} // namespace

MapDataReport readMapData(FileSystem& fileSystem, const std::string& gameFolder, const LevelFileNames& names) {
    return MapDataReader(fileSystem, gameFolder).read(names);
}

} // namespace quelltide
