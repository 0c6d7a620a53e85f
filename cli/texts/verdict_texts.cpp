#include "cli/texts/verdict_texts.h"

#include "cli/texts/count_texts.h"
#include "cli/texts/map_texts.h"
#include "cli/texts/refusal_texts.h"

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

std::string notCheckedVerdict(const Verdict& verdict, const MapCheck& map) {
    const DataProblem& first = verdict.notChecked.front();
    const std::size_t more = verdict.notChecked.size() - 1;
    return "the data was not all checked: " + dataProblemPlace(first, map.folder) + ": " + dataProblemText(first) +
           (more > 0 ? ", and " + counted(more, "more file", "more files") + " not read" : std::string()) +
           "; the count is of the rest, and no pool can be said to fit";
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
           (verdict.fitNeedsForce ? ", but only with --force: the executable is not as the game's (see above)" : "");
}

std::string fitsVerdict(const Verdict& verdict) {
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
    case VerdictCase::NotAllChecked: text = notCheckedVerdict(verdict, *inspection.map); break;
    case VerdictCase::LimitsTooLow: text = tooLowVerdict(verdict); break;
    case VerdictCase::Fits: text = fitsVerdict(verdict); break;
    case VerdictCase::NoMapData: text = "no map data to check beside this executable"; break;
    }
    return "verdict: " + text;
}

} // namespace quelltide::cli::texts
