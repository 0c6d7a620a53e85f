/*
 * Reads JSON text into a tree of JsonValue by recursive descent and finds members in that tree.
 * parseJson gives the text to a Parser, whose document reads one value and then demands the end of
 * the text. The method value chooses a branch by the first character and calls itself for what an
 * array or object holds. The steps share one offset, pos_, which only moves forward, so an error
 * names the place where reading stopped.
 */
#include "tests/cli/json.h"

#include <stdexcept>

#include "core/windows1251.h"

namespace quelltide::testing {

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonValue document() {
        JsonValue value = this->value();
        skipBlanks();
        if (pos_ != text_.size()) fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(pos_));
    }

    void skipBlanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // Skips blanks before it looks, and that skip stands even when c is not there. A failed take
    // therefore leaves pos_ on the next character that is not blank.
    bool take(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!take(c)) fail(std::string("expected '") + c + "'");
    }

    // Skips no blanks, unlike take. Near the end of the text substr returns fewer characters, so a
    // cut-off "tru" compares unequal and pos_ stays put. What follows the word is not looked at
    // here: "truex" is taken as true, and the x then fails in whoever reads on.
    bool takeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    JsonValue value() {
        skipBlanks();
        if (pos_ >= text_.size()) fail("no value");
        JsonValue value;
        const char c = text_[pos_];
        if (c == '{') {
            value.type = JsonValue::Type::Object;
            ++pos_;
            if (take('}')) return value;
            // The empty object has already returned, so a member must come first and after each
            // comma. In {"a":1,} string() meets the brace instead of a quote and fails, which is
            // how a trailing comma is refused.
            do {
                skipBlanks();
                std::string key = string();
                expect(':');
                value.object.emplace_back(std::move(key), this->value());
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            value.type = JsonValue::Type::Array;
            ++pos_;
            if (take(']')) return value;
            do {
                value.array.push_back(this->value());
            } while (take(','));
            expect(']');
        } else if (c == '"') {
            value.type = JsonValue::Type::String;
            value.string = string();
        } else if (takeWord("true") || takeWord("false")) {
            value.type = JsonValue::Type::Boolean;
            // The character was saved in c before takeWord moved pos_ past the word, so it still
            // tells true from false.
            value.boolean = c == 't';
        } else if (!takeWord("null")) {
            // Anything that matched no other form is read as a number, so a stray letter, or the
            // bracket after the comma in [1,], ends in "expected a digit".
            value.type = JsonValue::Type::Number;
            value.number = number();
        }
        return value;
    }

    double number() {
        const std::size_t start = pos_;
        const auto digits = [&] {
            const std::size_t first = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                ++pos_;
            if (pos_ == first) fail("expected a digit");
        };
        if (text_[pos_] == '-') ++pos_;
        // A leading zero stands alone. Of 01 only the 0 is read, and the 1 left over makes the
        // caller fail.
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else {
            digits();
        }
        if (pos_ < text_.size() && text_[pos_] == '.') ++pos_, digits();
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            digits();
        }
        return std::stod(std::string(text_.substr(start, pos_ - start)));
    }

    unsigned hex4() {
        if (pos_ + 4 > text_.size()) fail("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) fail("bad \\u escape");
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    }

    std::string string() {
        if (pos_ >= text_.size() || text_[pos_] != '"') fail("expected a string");
        ++pos_;
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) fail("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) fail("unescaped control character");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) fail("unterminated escape");
            const char escape = text_[pos_++];
            switch (escape) {
            case '"':
            case '\\':
            case '/': out += escape; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = hex4();
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (!takeWord("\\u")) fail("lone surrogate");
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("lone surrogate");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    fail("lone surrogate");
                }
                appendUtf8(out, cp);
                break;
            }
            default: fail("unknown escape");
            }
        }
    }

    // A view, so the caller's text must outlive the parser. The values built from it hold strings
    // of their own.
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

// Searches in document order, so the first of two members with the same name wins. On a value that
// is not an object the list is empty and the search throws.
const JsonValue& JsonValue::at(std::string_view key) const {
    for (const auto& [name, value] : object) {
        if (name == key) return value;
    }
    throw std::runtime_error("JSON: no member \"" + std::string(key) + "\"");
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> names;
    for (const auto& member : object)
        names.push_back(member.first);
    return names;
}

JsonValue parseJson(std::string_view text) {
    return Parser(text).document();
}

} // namespace quelltide::testing
