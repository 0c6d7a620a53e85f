#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the game reads the text of its data files, for the model of its load:
// the C runtime's text mode, its fgets and its sscanf as the game calls them.
namespace quelltide::testing::game {

// A file opened in text mode ("r"): CR LF reads as LF; a lone CR stays a byte.
std::string textModeBytes(std::string_view bytes);

struct DataLine {
    std::string text;           // as LoadLine hands it on
    std::uint64_t physicalLine; // of its first byte, from 1
};

// CFileLoader::LoadLine over the bytes of an open file.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
    // The next line, or none at the end of the file.
    std::optional<DataLine> next();

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::uint64_t physicalLine_ = 1;
};

// sscanf over one line, a conversion at a time, as MSVC's C runtime of the
// game's day reads it. Each conversion skips white space first; the first one
// that fails stops the scan, and every later one fails too. count() is what
// sscanf returns to the loaders that test it.
class Fields {
public:
    explicit Fields(std::string_view line) : line_(line.substr(0, line.find('\0'))) {}

    Fields& integer(std::int32_t& out);      // %d
    Fields& real(float& out);                // %f
    Fields& word(std::string& out);          // %s
    Fields& hexadecimal(std::uint32_t& out); // %x

    int count() const { return count_; }

private:
    // False when only white space is left.
    bool skipSpace();
    Fields& fail() {
        stopped_ = true;
        return *this;
    }
    // Takes the value that ends before `end`.
    Fields& took(std::size_t end) {
        at_ = end;
        ++count_;
        return *this;
    }

    std::string_view line_;
    std::size_t at_ = 0;
    int count_ = 0;
    bool stopped_ = false;
};

} // namespace quelltide::testing::game
