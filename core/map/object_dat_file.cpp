#include "core/map/object_dat_file.h"

#include "core/text/windows1251.h"

namespace quelltide {

namespace {

// The game's buffer for one line.
constexpr std::size_t kLineBytes = 1024;

// What sscanf's %s skips, as the C library's isspace tells it.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first word of a line, as sscanf's %s reads it: up to a blank or the end
// of the C string.
std::string_view firstWord(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    std::size_t start = 0;
    while (start < line.size() && isSpace(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !isSpace(line[end]))
        ++end;
    return line.substr(start, end - start);
}

} // namespace

ObjectDatFile::ObjectDatFile(MapEntrySink& load, std::string file) : load_(load), file_(std::move(file)) {
    load_.startObjectDat();
}

bool ObjectDatFile::feed(std::string_view piece) {
    for (const char c : piece) {
        switch (state_) {
        case State::Between:
            if (c == '*') {
                state_ = State::Ended;
                return false;
            }
            if (c == ';') {
                state_ = State::Comment;
            } else if (c != ' ' && c != '\n' && c != '\r') {
                state_ = State::Line;
                lineStart_ = lineFeeds_ + 1;
                line_.clear();
                lineTooLong_ = false;
                line_ += c == ',' ? ' ' : c;
            }
            break;
        case State::Comment:
            if (c == '*') {
                state_ = State::Ended;
                return false;
            }
            if (c == '\n') state_ = State::Between;
            break;
        case State::Line:
            if (c == '\n' || c == '*') {
                endLine();
                state_ = c == '*' ? State::Ended : State::Between;
                if (c == '*') return false;
            } else if (line_.size() + 1 < kLineBytes) {
                line_ += c == ',' ? ' ' : c;
            } else {
                lineTooLong_ = true;
            }
            break;
        case State::Ended: return false;
        }
        if (c == '\n') ++lineFeeds_;
    }
    return true;
}

void ObjectDatFile::finish() {
    if (state_ == State::Ended) return;
    // Without a "*" the game reads on past the file, through whatever its memory holds.
    if (state_ == State::Line) endLine();
    problem(DataProblemKind::ObjectDatUnended, lineFeeds_ + 1);
    state_ = State::Ended;
}

void ObjectDatFile::endLine() {
    if (lineTooLong_) problem(DataProblemKind::ObjectDatLongLine, lineStart_, line_.substr(0, 40));
    const std::string_view word = firstWord(line_);
    if (!word.empty()) {
        name_ = word;
        named_ = true;
    } else if (!named_) {
        return problem(DataProblemKind::ObjectDatNoName, lineStart_, line_);
    }
    load_.objectInfo(name_, {file_, lineStart_});
}

void ObjectDatFile::problem(DataProblemKind kind, std::uint64_t line, std::string token) {
    load_.problem(DataProblem(kind, file_, line, windows1251ToUtf8(token)));
}

} // namespace quelltide
