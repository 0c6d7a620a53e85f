#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelltide::testing {

// A JSON value, as far as the tests need to read one back.
struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string; // UTF-8
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object; // in document order

    // The member `key` of an object; throws std::runtime_error when there is none.
    const JsonValue& at(std::string_view key) const;
    std::vector<std::string> keys() const;
};

// Parses one whole JSON text by the letter of RFC 8259: no control character
// unescaped in a string, no trailing comma, nothing after the value. Throws
// std::runtime_error naming the offset where the text goes wrong.
JsonValue parseJson(std::string_view text);

} // namespace quelltide::testing
