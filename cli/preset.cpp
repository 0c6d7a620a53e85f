#include "cli/preset.h"

#include <optional>

#include "cli/arguments.h"
#include "cli/patching.h"
#include "cli/texts/failure_texts.h"
#include "cli/texts/preset_texts.h"
#include "cli/texts/refusal_texts.h"
#include "cli/texts/safe_text.h"
#include "cli/texts/usage_texts.h"
#include "core/executable/conversions.h"
#include "core/executable/failures.h"
#include "core/executable/nearest_key.h"
#include "core/text/ascii_case.h"
#include "core/text/utf8.h"
#include "core/text/windows1251.h"

namespace quelltide::cli {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For " ab " the first is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view sectionName(FieldGroup group) {
    return group == FieldGroup::Limits ? "limits" : "names";
}

// The bytes of a quoted value, from its opening quote to the end of the line.
// Its characters are UTF-8 turned into Windows-1251 as an argument of set
// is; an escape gives one byte.
std::string unquoted(const Field& field, std::string_view quoted) {
    // Already in Windows-1251. Escaped bytes go straight in, since a byte such as \xE9 alone would
    // be no valid UTF-8.
    std::string text;
    std::string characters; // UTF-8 since the last escape
    // Converts a whole run at once, because one character may span several steps of the loop.
    const auto takeCharacters = [&] {
        text += fieldTextFromArgument(field, characters, false);
        characters.clear();
    };
    for (std::size_t i = 1; i < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"') {
            // Only blanks may follow the closing quote, so a comment after a value is refused.
            if (!trimmed(quoted.substr(i + 1)).empty()) throw ConvertError(std::string(texts::kTextAfterQuote));
            takeCharacters();
            return text;
        }
        if (c != '\\') {
            characters += c;
            continue;
        }
        // What precedes the escape must be added first to keep the order of the bytes.
        takeCharacters();
        const std::size_t escape = i;
        const char escaped = i + 1 < quoted.size() ? quoted[++i] : '\0';
        if (escaped == '\\' || escaped == '"') {
            text += escaped;
        } else if (escaped == 'x' && i + 2 < quoted.size() && hexDigitValue(quoted[i + 1]) &&
                   hexDigitValue(quoted[i + 2])) {
            // For \x41 this is 4 * 16 + 1 = 65, the letter A.
            const int byte = *hexDigitValue(quoted[i + 1]) * 16 + *hexDigitValue(quoted[i + 2]);
            if (byte == 0) throw ConvertError(std::string(texts::kZeroByteInPreset));
            text += static_cast<char>(byte);
            // Stops on the second digit; the loop's own step moves past it.
            i += 2;
        } else {
            // The backslash and the whole character after it, which may take several bytes.
            std::size_t after = escape + 1;
            if (after < quoted.size() && !nextUtf8(quoted, after)) after = escape + 2;
            throw ConvertError(texts::unknownEscape(quoted.substr(escape, after - escape)));
        }
    }
    // Also reached when the last quote is escaped, as in "a\", where it counts as text.
    throw ConvertError(std::string(texts::kQuoteNotClosed));
}

// The field text that a value stands for; a limit's must be an integer.
std::string fieldText(const Field& field, std::string_view value) {
    // Quoted or not: no byte of a value may end the slot's text early.
    if (value.find('\0') != std::string_view::npos) throw ConvertError(texts::holdsZeroByte(value));
    // Only an opening quote turns on quoting: in a"b or a\b the quote and the backslash are
    // ordinary characters.
    const std::string text = !value.empty() && value.front() == '"'
                                 ? unquoted(field, value)
                                 : fieldTextFromArgument(field, std::string(value), false);
    // Called only for its check; the text is returned as typed.
    if (field.group() == FieldGroup::Limits) parseInteger(text);
    return text;
}

// Whether a slot's byte is one that a terminal must not see.
bool isUnsafe(char byte) {
    return texts::isUnsafeOnTerminal(windows1251ToCodePoint(static_cast<unsigned char>(byte)));
}

// A field text as a preset's value: as it is, or quoted where it must be to
// come back exactly (empty, with blanks at an end, with an opening quote) or
// to be safe on a terminal.
std::string valueText(std::string_view text) {
    const bool plain = !text.empty() && trimmed(text).size() == text.size() && text.front() != '"' &&
                       std::none_of(text.begin(), text.end(), isUnsafe);
    if (plain) return windows1251ToUtf8(text);
    std::string quoted = "\"";
    for (const char byte : text) {
        // A quote or backslash needs its escape only inside quotes, so a text with a blank at its
        // start and a quote within, such as  a"b, becomes " a\"b".
        if (byte == '"' || byte == '\\')
            quoted += std::string("\\") + byte;
        else if (isUnsafe(byte))
            quoted += "\\x" + hexText(std::string_view(&byte, 1));
        else
            quoted += windows1251ToUtf8(std::string_view(&byte, 1));
    }
    return quoted + "\"";
}

} // namespace

std::map<int, std::string> readPreset(std::string_view text) {
    // Left in place, the mark would become part of the first line and hide a comment sign or
    // bracket there.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::map<int, std::string> texts;
    std::map<int, int> lineOf; // where each field was given
    std::optional<FieldGroup> section;
    int lineNumber = 0;
    // With <= a last line without a line break is read too; a break at the very end just adds an
    // empty line, which is skipped. For "a\nb" start goes 0, 2, 4 and the loop ends, as 4 is past
    // the size 3.
    for (std::size_t start = 0; start <= text.size(); ++lineNumber) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Must come before trimming: '\r' is not among the blanks and would shield those before
        // it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmed(line);
        const int at = lineNumber + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A line with both brackets has at least two characters, so size - 2 cannot wrap.
            // Blanks inside the brackets are allowed.
            const std::string_view name = line.back() == ']' ? trimmed(line.substr(1, line.size() - 2)) : "";
            if (equalIgnoringAsciiCase(name, sectionName(FieldGroup::Limits)))
                section = FieldGroup::Limits;
            else if (equalIgnoringAsciiCase(name, sectionName(FieldGroup::Names)))
                section = FieldGroup::Names;
            else
                throw PresetError(at, texts::unknownSection(line));
            continue;
        }
        // The first '=' divides the line, so a value may hold more of them.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) throw PresetError(at, texts::notKeyValue(line));
        const std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty()) throw PresetError(at, texts::noKey(line));
        const Field* field = namedField(key);
        if (!field && !mayBeAKey(key)) throw PresetError(at, texts::notAFieldName(key));
        if (!field) throw PresetError(at, texts::unknownField(key, fieldWithNearestKey(key).key));
        // Before the first section line a key of either group is accepted.
        if (section && *section != field->group())
            throw PresetError(at,
                              texts::underWrongSection(field->key, sectionName(field->group()), sectionName(*section)));
        // Looked up by field number, so a key and the number of the same field count as a repeat.
        if (const auto earlier = lineOf.find(field->number); earlier != lineOf.end())
            throw PresetError(at, texts::keyGivenTwice(field->key, earlier->second));
        try {
            texts[field->number] = fieldText(*field, trimmed(line.substr(equals + 1)));
        } catch (const ConvertError& error) {
            // Adds the line number, which the conversion does not know.
            throw PresetError(at, texts::failureText(error, false));
        }
        lineOf[field->number] = at;
    }
    // A preset of comments and sections alone is refused here, before a caller goes on to write
    // nothing.
    if (texts.empty()) throw PresetError(0, std::string(texts::kPresetNamesNoField));
    return texts;
}

// The comment must be a single line, as only its start gets the ';'. Values should come grouped,
// since a section line is written at each change of group.
std::string presetText(const std::vector<FieldValue>& values, std::string_view comment) {
    std::string out = "; " + std::string(comment) + '\n';
    std::optional<FieldGroup> section;
    for (const FieldValue& value : values) {
        const Field& field = *value.field;
        if (section != field.group()) {
            section = field.group();
            out += "[" + std::string(sectionName(*section)) + "]\n";
        }
        out += std::string(field.key) + " = " + valueText(value.text) + '\n';
    }
    return out;
}

std::string readPresetFile(FileSystem& fileSystem, const std::string& path, std::size_t most) {
    const auto file = fileSystem.openReadOnly(path);
    // The minimum is taken in 64 bits before narrowing, so a huge size cannot wrap. A caller that
    // passes one byte more than it accepts can tell a file that is too large.
    std::string text(static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), most)), '\0');
    std::size_t done = 0;
    // One read may give fewer bytes than asked for, so reading goes on until the text is full.
    while (done < text.size()) {
        const std::size_t read = file->read(reinterpret_cast<std::uint8_t*>(&text[done]), text.size() - done);
        if (read == 0) break; // the file was cut meanwhile
        done += read;
    }
    // Drops the zero bytes that were never filled, which would otherwise pass for content.
    text.resize(done);
    file->close();
    return text;
}

} // namespace quelltide::cli
