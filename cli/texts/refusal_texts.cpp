#include "cli/texts/refusal_texts.h"

#include <cstdint>
#include <limits>

#include "cli/texts/safe_text.h"
#include "core/executable/conversions.h"
#include "core/executable/messages.h"

namespace quelltide::cli::texts {

std::string notAnInteger(std::string_view argument) {
    return quoted(argument) + " " + std::string(messages::kNotAnInteger);
}

std::string notValidUtf8(std::string_view argument) {
    return quoted(argument) + " is not valid UTF-8";
}

std::string notInWindows1251(std::string_view argument) {
    return quoted(argument) + " holds a character that Windows-1251 does not have";
}

std::string notHexBytes(std::string_view hex) {
    return quoted(hex) + " is not a text's bytes in hexadecimal";
}

std::string holdsZeroByte(std::string_view hex) {
    return quoted(hex) + " holds a zero byte";
}

std::string fieldLabel(const Field& field) {
    return "field " + std::to_string(field.number) + " (" + std::string(field.key) + ")";
}

std::string unknownBuildProblem(const UnknownBuildError& unknown) {
    if (!unknown.entryPoint()) return "not a PE executable: its header is missing or broken";
    return "unknown build: entry point " + hexNumber(*unknown.entryPoint()) + ", where " +
           std::string(unknown.sameSize().name) + " has " + hexNumber(unknown.sameSize().entryPoint);
}

std::string unexpectedSiteProblem(const Field& field, const SiteCheck& site) {
    return fieldLabel(field) + ": unexpected code around it: found " + toHex(site.found) + ", expected " +
           toHex(site.expected);
}

std::string valueProblemLine(const Field& field, const ValueProblem& problem) {
    return fieldLabel(field) + ": " + valueProblemText(field, problem);
}

std::string valueProblemText(const Field& field, const ValueProblem& problem) {
    if (problem.kind == ValueProblem::Kind::TooLong)
        return std::to_string(problem.length) + " bytes do not fit its " + std::to_string(field.writeWidth) +
               "-byte slot";
    const std::string range = problem.max == std::numeric_limits<std::int32_t>::max()
                                  ? " is below " + decimalText(problem.min)
                                  : " is outside " + decimalText(problem.min) + " to " + decimalText(problem.max);
    return decimalText(problem.value) + range + "; " + std::string(problem.reason);
}

} // namespace quelltide::cli::texts
