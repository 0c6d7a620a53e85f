#include "cli/texts/verdict_texts.h"

#include "cli/texts/count_texts.h"
#include "cli/texts/failure_texts.h"
#include "cli/texts/map_texts.h"
#include "cli/texts/refusal_texts.h"
#include "cli/texts/safe_text.h"

namespace quelltide::cli::texts {

namespace {

std::string crashVerdict(const MapCheck& map) {
    const LoadEvent& first = map.report.crashes.front();
    const std::uint64_t after = map.report.crashCount() - 1;
    return "the game will crash while loading: first at " + loadEventPlace(first, map.folder) + ", on " +
           std::string(loadCauseWords(first.cause)) +
           (after > 0 ? ", and " + counted(after, "more crash follows", "more crashes follow") : std::string()) +
           "; no limit mends a crash: mend the data, then check again";
}

// The first file not read, where it is named and in a few words why: the
// "not checked" line above says it in full.
std::string notCheckedVerdict(const MapCheck& map) {
    const UncheckedFile& first = map.report.unchecked.front();
    const std::uint64_t more = map.report.uncheckedCount() - 1;
    std::string why;
    switch (first.why) {
    case UncheckedFile::Why::NotARegularFile: why = "is " + std::string(fileKindName(first.kind)); break;
    case UncheckedFile::Why::OutsideFolder: why = "leads out of the game's folder"; break;
    case UncheckedFile::Why::Unreadable: why = "cannot be read"; break;
    }
    return "the data was not all checked: " + quoted(first.written) + " (" + uncheckedFilePlace(first, map.folder) +
           ") " + why + (more > 0 ? ", and " + counted(more, "more file", "more files") : std::string()) +
           " not read: the count is incomplete, and no pool can be said to fit";
}

std::string tooLowVerdict(const Verdict& verdict) {
    std::string fields;
    for (const PoolFit& pool : verdict.tooLow)
        fields += (fields.empty() ? "" : ", ") + fieldLabel(*pool.field);
    const bool one = verdict.tooLow.size() == 1;
    return "the game will crash while loading: " +
           std::string(one ? "a pool limit is" : std::to_string(verdict.tooLow.size()) + " pool limits are") +
           " below what the map places (" + fields + "); fit raises " + (one ? "it" : "them") + ", " +
           std::to_string(verdict.fitMargin) + " % to spare" +
           (verdict.raisesForMargin > verdict.tooLow.size()
                ? " (and " + counted(verdict.raisesForMargin - verdict.tooLow.size(), "more limit", "more limits") +
                      " with less room than that)"
                : "") +
           (verdict.fitNeedsForce ? ", but only with --force: the executable is not as the game's (see above)" : "");
}

std::string fitsVerdict(const Verdict& verdict) {
    if (!verdict.tightest) return "the map fits";
    const PoolFit& tightest = *verdict.tightest;
    const auto limit = static_cast<std::uint64_t>(tightest.limit);
    std::string text = "the map fits: the tightest pool is " + std::string(poolName(tightest.pool)) + ", " +
                       groupedNumber(tightest.placed) + " placed of " + groupedNumber(limit) + " (" +
                       (limit == tightest.placed ? std::string("none") : groupedNumber(limit - tightest.placed)) +
                       " to spare)";
    if (verdict.raisesForMargin > 0)
        text += "; fit raises " + counted(verdict.raisesForMargin, "limit", "limits") + " to " +
                std::to_string(verdict.fitMargin) + " % to spare, for what the game adds in play";
    return text;
}

} // namespace

std::string verdictLine(const Verdict& verdict, const Inspection& inspection) {
    std::string text;
    switch (verdict.verdictCase) {
    case VerdictCase::NoLayout: text = "nothing checked: no build of the game has this size"; break;
    case VerdictCase::Crash: text = crashVerdict(*inspection.map); break;
    case VerdictCase::NotAllChecked: text = notCheckedVerdict(*inspection.map); break;
    case VerdictCase::LimitsTooLow: text = tooLowVerdict(verdict); break;
    case VerdictCase::Fits: text = fitsVerdict(verdict); break;
    case VerdictCase::NoMapData: text = "no map data to check beside this executable"; break;
    }
    return "verdict: " + text;
}

} // namespace quelltide::cli::texts
