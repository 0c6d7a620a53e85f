#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/errors.h"

namespace quelltide {

// What can be wrong with the game's data files. None of it stops the
// reading: a file that cannot be read is passed over, a line that cannot be
// read places nothing, and the rest is read as the game would read it.
enum class DataProblemKind {
    // Of a file that a level file's line or a name slot names; `token` is
    // the path as written there.
    MissingFile,       // no entry of that name in any letter case, in a folder that exists
    NotARegularFile,   // `fileKind` says what `path` names instead
    FileUnreadable,    // `ioError` stopped the listing of a folder on the way, the open or a read
    PathOutsideFolder, // the path leaves the game's folder: a drive, a leading separator, too many ".."
    AmbiguousName,     // several entries of a folder differ only in letter case: `path` is the one read
    // Of a line; `token` is the line without its comment and outer blanks.
    UnreadableLine, // no entry of the file's format, or a line where none belongs
    LineTooLong,    // longer than kMaxLineLength bytes: the start was read, the rest lost
    // An instance whose model id (`token`) no model read so far has; it places nothing.
    UnknownModelId,
};

struct DataProblem {
    DataProblem(DataProblemKind kind, std::string file, std::uint64_t line, std::string token)
        : kind(kind), file(std::move(file)), line(line), token(std::move(token)) {}

    DataProblemKind kind;
    // Where the problem was met: the data file as opened, and its line from 1.
    // Empty and 0 for a level file that a name slot names.
    std::string file;
    std::uint64_t line = 0;
    // The name slot (its field number, 24 or 25) that names the file, when `file` is empty.
    int nameField = 0;
    std::string token; // UTF-8
    std::string path;  // NotARegularFile, FileUnreadable, AmbiguousName: the path opened, if found
    std::optional<IoError> ioError;
    FileKind fileKind = FileKind::Other;
};

// The problems found, in the order met. A damaged file of any size must not
// make a list of any size: past kKept problems only the number of the rest is
// kept, which the front ends report in their place.
class DataProblems {
public:
    static constexpr std::size_t kKept = 1000;

    void add(DataProblem problem) {
        if (kept_.size() < kKept)
            kept_.push_back(std::move(problem));
        else
            ++omitted_;
    }
    // A deque, not a vector: a list that grows moves nothing and takes no
    // more memory than it holds, which counts when damaged files give many.
    const std::deque<DataProblem>& kept() const { return kept_; }
    std::uint64_t omitted() const { return omitted_; }
    std::uint64_t total() const { return kept_.size() + omitted_; }

    // The problems kept, moved out.
    std::vector<DataProblem> take() {
        std::vector<DataProblem> taken(std::make_move_iterator(kept_.begin()), std::make_move_iterator(kept_.end()));
        kept_.clear();
        return taken;
    }

private:
    std::deque<DataProblem> kept_;
    std::uint64_t omitted_ = 0;
};

} // namespace quelltide
