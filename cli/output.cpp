#include "output.h"

#include <algorithm>
#include <cstdio>

#include "core/windows1251.h"

namespace quelltide::cli {

namespace {

std::string_view trimmed(std::string_view caption) {
    const auto first = caption.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

const std::size_t kGroupWidth = [] {
    std::size_t width = 0;
    for (const Field& field : kFields)
        width = std::max(width, trimmed(field.groupCaption).size());
    return width;
}();

std::string_view kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int32: return "int32";
    case FieldKind::Int8: return "int8";
    case FieldKind::Name: break;
    }
    return "name";
}

std::string readableText(std::string_view fieldText) {
    std::string out;
    for (const char byte : fieldText) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20) {
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + code); // U+2400 + code
        } else if (code == 0x7F) {
            out += "\xE2\x90\xA1"; // U+2421, the picture of DEL
        } else if (code == 0x98) {
            out += "\xEF\xBF\xBD"; // U+FFFD: the byte maps to a C1 control, which terminals act on
        } else {
            out += windows1251ToUtf8(std::string_view(&byte, 1));
        }
    }
    return out;
}

// The members that show and defaults share, without the closing brace.
std::string jsonObjectStart(const Field& field) {
    return "{\"field\": " + std::to_string(field.number) + ", \"group\": " + jsonString(trimmed(field.groupCaption)) +
           ", \"kind\": " + jsonString(kindName(field.kind));
}

// Begins with a comma, so it can only follow other members. "text" is converted for reading, while
// "hex" keeps the field's exact bytes.
std::string jsonTextMembers(std::string_view fieldText) {
    return ", \"text\": " + jsonString(windows1251ToUtf8(fieldText)) + ", \"hex\": " + jsonString(hexText(fieldText));
}

std::string jsonArray(const std::vector<std::string>& objects) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < objects.size(); ++i)
        out += "  " + objects[i] + (i + 1 < objects.size() ? ",\n" : "\n");
    return out + "]\n";
}

std::string hexOffset(std::uint32_t offset) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(offset));
    return text;
}

// `text` with blanks after it up to `width` bytes: a column aligned on the left.
std::string leftAligned(std::string_view text, std::size_t width) {
    // Bytes are counted, not characters, so a column lines up only for ASCII text such as the
    // group names. Longer text is kept whole and pushes the rest of its line to the right.
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// `text` with blanks before it up to `width` bytes: a column aligned on the right.
std::string rightAligned(std::string_view text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

} // namespace

std::string showText(const std::vector<FieldValue>& values) {
    std::string out;
    for (const FieldValue& value : values) {
        out += rightAligned(std::to_string(value.field->number), 2) + "  " +
               leftAligned(trimmed(value.field->groupCaption), kGroupWidth) + "  " + readableText(value.text) + '\n';
    }
    return out;
}

std::string showJson(const std::vector<FieldValue>& values) {
    std::vector<std::string> objects;
    for (const FieldValue& value : values) {
        objects.push_back(jsonObjectStart(*value.field) + ", \"offset\": " + std::to_string(value.offset) +
                          jsonTextMembers(value.text) + "}");
    }
    return jsonArray(objects);
}

std::string defaultsText() {
    std::string out;
    const auto row = [&](std::string_view number, std::string_view group, std::string_view kind,
                         std::string_view offset246000, std::string_view offset245000, std::string_view read,
                         std::string_view write, std::string_view text) {
        out += rightAligned(number, 2) + "  " + leftAligned(group, kGroupWidth) + "  " + leftAligned(kind, 5) + "  " +
               leftAligned(offset246000, 15) + "  " + leftAligned(offset245000, 15) + "  " + rightAligned(read, 4) +
               "  " + rightAligned(write, 5) + "  " + std::string(text) + '\n';
    };
    row("n", "group", "kind", "offset 0x246000", "offset 0x245000", "read", "write", "default text");
    for (const Field& field : kFields) {
        row(std::to_string(field.number), trimmed(field.groupCaption), kindName(field.kind),
            hexOffset(field.offset246000), hexOffset(field.offset245000), std::to_string(field.readWidth),
            std::to_string(field.writeWidth), readableText(field.defaultText));
    }
    return out;
}

std::string defaultsJson() {
    std::vector<std::string> objects;
    for (const Field& field : kFields) {
        objects.push_back(jsonObjectStart(field) + ", \"offset246000\": " + std::to_string(field.offset246000) +
                          ", \"offset245000\": " + std::to_string(field.offset245000) + ", \"readWidth\": " +
                          std::to_string(field.readWidth) + ", \"writeWidth\": " + std::to_string(field.writeWidth) +
                          jsonTextMembers(field.defaultText) + "}");
    }
    return jsonArray(objects);
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[7];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string hexText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        out += kDigits[code >> 4];
        out += kDigits[code & 0x0F];
    }
    return out;
}

} // namespace quelltide::cli
