#include "core/map/line_files.h"

#include <algorithm>

#include "core/text/ascii_case.h"

namespace quelltide {

namespace {

constexpr std::string_view kSectionEnd = "end";

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// A line as a problem quotes it: without the blanks at its end, which its line break left.
std::string token(std::string_view text) {
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

} // namespace

bool LineFile::line(const GameLine& line) {
    line_ = line.number;
    ++reads_;
    if (line.split && splitLine_ != line.number) {
        splitLine_ = line.number;
        DataProblem split(DataProblemKind::LineSplit, file_, line_, token(line.text));
        load_.problem(std::move(split));
    }
    return read(line.text);
}

void LineFile::report(DataProblemKind kind, std::string_view text, std::int64_t number) {
    if (reportedRead_ == reads_) return;
    reportedRead_ = reads_;
    DataProblem problem(kind, file_, line_, quelltide::token(text));
    problem.number = number;
    load_.problem(std::move(problem));
}

bool SectionedFile::read(std::string_view text) {
    if (text.empty() || text.front() == '#') return true;
    const SectionWord* end = words_ + wordCount_;
    if (section_ == 0) {
        const auto opening = [&](bool anyCase) {
            return std::find_if(words_, end, [&](const SectionWord& word) {
                return anyCase ? equalIgnoringAsciiCase(text.substr(0, word.word.size()), word.word)
                               : startsWith(text, word.word);
            });
        };
        if (const SectionWord* word = opening(false); word != end) {
            section_ = word->section;
            opened(section_);
        } else {
            report(opening(true) != end ? DataProblemKind::SectionWordCase : DataProblemKind::OutsideSection, text);
        }
    } else if (startsWith(text, kSectionEnd)) {
        section_ = 0;
    } else {
        if (equalIgnoringAsciiCase(text.substr(0, kSectionEnd.size()), kSectionEnd))
            report(DataProblemKind::EndNotLowerCase, text);
        entry(section_, text);
    }
    return true;
}

} // namespace quelltide
