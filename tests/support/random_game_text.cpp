#include "tests/support/random_game_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace quelltide::testing::generator {

void QuirkLog::note(const char* quirk) {
    if (std::find(known_.begin(), known_.end(), quirk) == known_.end())
        throw std::logic_error(std::string("a quirk the list does not name: ") + quirk);
    if (out_) out_->insert(quirk);
}

namespace {

// Windows-1251 letters: A to Z, Ё, and А to я, whose capitals lie 0x20 below the small letters.
char capitalOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || byte >= 0xE0) return static_cast<char>(byte - 0x20);
    if (byte == 0xB8) return static_cast<char>(0xA8);
    return c;
}

char smallOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte < 0xE0)) return static_cast<char>(byte + 0x20);
    if (byte == 0xA8) return static_cast<char>(0xB8);
    return c;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string scientific(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string randomCase(Random& random, std::string_view text) {
    std::string out(text);
    switch (random.below(4)) {
    case 0: std::transform(out.begin(), out.end(), out.begin(), smallOf); break;
    case 1: std::transform(out.begin(), out.end(), out.begin(), capitalOf); break;
    case 2:
        std::transform(out.begin(), out.end(), out.begin(), smallOf);
        if (!out.empty()) out[0] = capitalOf(out[0]);
        break;
    default:
        for (char& c : out)
            c = random.percent(50) ? capitalOf(c) : smallOf(c);
        break;
    }
    return out;
}

std::string separator(Random& random, FileMode mode, QuirkLog& log) {
    if (random.percent(70)) return " ";
    static const char* const kTabsAndCommas[] = {"\t", ",", ", ", " ,", "  ", "\t\t", " \t"};
    static const char* const kControlBytes[] = {"\x01", "\x0b", "\x0c", "\x1f", " \x02"};
    static const char* const kHighBytes[] = {"\xa0", "\xe9", "\xff", " \x80", "\xc0 "};
    switch (random.below(mode == FileMode::Binary ? 4 : 3)) {
    case 0: log.note("commas and tabs"); return random.pick(kTabsAndCommas);
    case 1: log.note("control bytes as blanks"); return random.pick(kControlBytes);
    case 2: log.note("bytes 0x80-0xFF as blanks"); return random.pick(kHighBytes);
    default: log.note("a lone CR inside a line"); return "\r";
    }
}

std::string floatText(Random& random, double value, int decimals, QuirkLog& log) {
    static const double kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double scale = kScales[std::min(std::max(decimals, 0), 6)];
    value = std::round(value * scale) / scale;
    if (value == 0) value = 0; // no "-0.000"
    std::string text = fixed(value, decimals);
    // Trailing zeros, which most of the game's files do not write.
    if (text.find('.') != std::string::npos && !random.percent(15)) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.' && !random.percent(20)) text.pop_back();
    }
    switch (random.below(20)) {
    case 0:
        if (value >= 0) {
            log.note("numbers with a plus sign");
            text.insert(0, "+");
        }
        break;
    case 1:
        log.note("numbers with an exponent");
        text = scientific(value);
        break;
    case 2:
        if ((text.rfind("0.", 0) == 0 || text.rfind("-0.", 0) == 0) && text.back() != '.') {
            log.note("numbers without a leading zero");
            text.erase(text.find('0'), 1);
        }
        break;
    default: break;
    }
    return text;
}

float gameFloat(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    std::string number(text);
    if (!number.empty() && number[0] == '.') number.insert(0, "0");
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return static_cast<float>(negative ? -value : value);
}

DataText::DataText(Random& random, FileMode mode, QuirkLog& log) : random_(random), mode_(mode), log_(log) {
    const int habit = random.below(3);
    ends_ = habit == 0 ? Ends::Lf : habit == 1 ? Ends::CrLf : Ends::Mixed;
}

std::string DataText::lineEnd() {
    switch (ends_) {
    case Ends::Lf: return "\n";
    case Ends::CrLf: log_.note("CR LF line ends"); return "\r\n";
    case Ends::Mixed:
        log_.note("CR LF line ends");
        if (random_.percent(5)) return "\r\r\n";
        return random_.percent(50) ? "\n" : "\r\n";
    }
    return "\n";
}

std::string DataText::blanks(std::size_t count) {
    // No zero; in a text-mode file no CR (a CR LF would change the count) and no Ctrl-Z (the end of the file).
    static const char kControlBytes[] = {'\x01', '\x07', '\x0b', '\x0c', '\x1b', '\x1f'};
    std::string out;
    while (out.size() < count) {
        const int kind = random_.below(20);
        if (kind == 0)
            out += '\t';
        else if (kind == 4 && mode_ == FileMode::Binary)
            out += random_.percent(50) ? '\r' : '\x1a';
        else if (kind == 1)
            out += static_cast<char>(0x80 + random_.below(0x80));
        else if (kind == 2)
            out += random_.pick(kControlBytes);
        else if (kind == 3)
            out += ',';
        else
            out += ' ';
    }
    return out;
}

std::string DataText::commentText(std::size_t count) {
    static const char* const kWords[] = {"note", "moved", "was",   "here", "old",  "comment", "the", "pier",
                                         "===",  "--",    "fixed", "by",   "hand", "v2",      "see", "below"};
    std::string out;
    while (out.size() < count) {
        out += random_.pick(kWords);
        out += ' ';
    }
    out.resize(count);
    return out;
}

void DataText::line(std::string_view data) {
    bytes_ += data;
    bytes_ += lineEnd();
}

void DataText::afterPadding(std::string_view data) {
    if (data.size() > 200) return line(data);
    log_.note("a line past 255 bytes: blanks, then data");
    // The data must lie within one read of 255 bytes.
    const std::size_t rest = static_cast<std::size_t>(random_.below(static_cast<int>(255 - data.size())));
    bytes_ += blanks(255 * static_cast<std::size_t>(random_.between(1, 2)) + rest);
    line(data);
}

void DataText::afterLongComment(std::string_view data) {
    if (data.size() > 200) return line(data);
    log_.note("a line past 255 bytes: a comment, then data");
    bytes_ += "#" + commentText(254);
    line(data);
}

void DataText::cutAt(std::string_view data, std::size_t at) {
    log_.note("a line cut by the 255-byte rule");
    bytes_ += blanks(255 - at);
    line(data);
}

void DataText::commentSwallowing(std::string_view data, std::size_t at) {
    log_.note("a comment of 255 bytes swallowing the start of data");
    bytes_ += "#" + commentText(254 - at);
    line(data);
}

} // namespace quelltide::testing::generator
