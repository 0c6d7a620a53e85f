#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The pieces the random game folders are written with: a seeded source of
// choices and the odd but valid ways the game's data files spell a line, a
// blank or a number.
namespace quelltide::testing::generator {

// mt19937's output is fixed by the standard and the choices below use
// nothing else (no standard distribution, whose results differ between
// libraries), so a seed makes the same folder everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    // 0 to bound - 1; bound > 0.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int chance) { return below(100) < chance; }
    double real(double low, double high) { return low + (high - low) * (next() / 4294967296.0); }
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }
    template <typename T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }

private:
    std::mt19937 engine_;
};

// The quirks a folder was written with, by name; each name must be one of `known`.
class QuirkLog {
public:
    QuirkLog(std::set<std::string>* out, const std::vector<std::string>& known) : out_(out), known_(known) {}
    void note(const char* quirk);

private:
    std::set<std::string>* out_;
    const std::vector<std::string>& known_;
};

// How the game opens a file: level files and object.dat in text mode (CR LF
// is one line feed, a Ctrl-Z would end the file), IDE and IPL files binary.
enum class FileMode { Text, Binary };

// The text in a random letter case: all small, all capitals, the first a
// capital, or any mix.
std::string randomCase(Random& random, std::string_view text);

// What separates two values: usually a blank; else a tab, a comma, a control
// byte or a byte 0x80-0xFF, which the line reader all turns into blanks.
std::string separator(Random& random, FileMode mode, QuirkLog& log);

// A 32-bit float written as %f reads it: plain, with a sign, an exponent,
// trailing zeros, no leading zero. Values are rounded to `decimals` places first.
std::string floatText(Random& random, double value, int decimals, QuirkLog& log);
// The float that %f reads from the whole of `text`.
float gameFloat(std::string_view text);

// The lines of one data file, with line ends of one of three habits: LF, CR
// LF, or a mix (with CR CR LF now and then).
class DataText {
public:
    DataText(Random& random, FileMode mode, QuirkLog& log);

    // `data` holds no line feed and is shorter than the game's 255 bytes.
    void line(std::string_view data);
    // The file's last bytes, with no line end.
    void lastLine(std::string_view data) { bytes_ += data; }

    // `data` after at least 255 bytes that read as blanks: the game reads the
    // blanks as lines of their own, then `data` whole.
    void afterPadding(std::string_view data);
    // `data` after a '#' comment of exactly 255 bytes on the same line: the
    // comment is one line, `data` the next.
    void afterLongComment(std::string_view data);
    // `data` with blanks before it so that the game's 255th byte is
    // data[at - 1]: data[0, at) and data[at, end) are read as two lines.
    void cutAt(std::string_view data, std::size_t at);
    // A '#' comment that runs on into `data` for 255 bytes, cutting it at
    // `at`: the comment swallows data[0, at); data[at, end) is read alone.
    void commentSwallowing(std::string_view data, std::size_t at);

    std::string& bytes() { return bytes_; }

private:
    std::string lineEnd();
    // `count` bytes that the line reader turns into blanks.
    std::string blanks(std::size_t count);
    // `count` bytes of comment text: no line feed, no zero, no section word.
    std::string commentText(std::size_t count);

    Random& random_;
    FileMode mode_;
    QuirkLog& log_;
    enum class Ends { Lf, CrLf, Mixed } ends_;
    std::string bytes_;
};

} // namespace quelltide::testing::generator
