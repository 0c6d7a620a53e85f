#include "cli/verdict.h"

#include <algorithm>

#include "cli/arguments.h"
#include "cli/inspection.h"
#include "cli/patching.h"

namespace quelltide::cli {

namespace {

// Whether `pool` has less room for what the map places, for its limit, than `other`.
bool tighter(const PoolFit& pool, const PoolFit& other) {
    const auto room = [](const PoolFit& p) {
        return p.limit <= 0 ? 0.0 : static_cast<double>(p.limit - static_cast<std::int64_t>(p.placed)) / p.limit;
    };
    return room(pool) < room(other);
}

} // namespace

Verdict checkVerdict(const Inspection& inspection) {
    Verdict verdict;
    verdict.fitMargin = kDefaultMargin;
    if (!inspection.layout || !inspection.map) return verdict;
    const MapCheck& map = *inspection.map;
    if (!map.report.holdsDataFiles) {
        verdict.verdictCase = VerdictCase::NoMapData;
        return verdict;
    }
    // A crash that a limit mends (a full texture store) is a limit too low.
    if (map.report.crashCount() > map.report.crashesALimitMends) {
        verdict.verdictCase = VerdictCase::Crash;
        return verdict;
    }
    if (!map.report.allRead()) {
        verdict.verdictCase = VerdictCase::NotAllChecked;
        return verdict;
    }
    const std::vector<Raise> raises = raisesFor(map, kDefaultMargin);
    std::copy_if(map.pools.begin(), map.pools.end(), std::back_inserter(verdict.tooLow),
                 [](const PoolFit& pool) { return !pool.fits(); });
    verdict.raisesForMargin = raises.size();
    if (!verdict.tooLow.empty()) {
        verdict.verdictCase = VerdictCase::LimitsTooLow;
        // fit refuses without --force what set would: an unknown build, or unexpected code around a limit it raises.
        verdict.fitNeedsForce = !gameProblems(inspection, [&](const Field& field) {
                                     return std::any_of(raises.begin(), raises.end(),
                                                        [&](const Raise& raise) { return raise.field == &field; });
                                 }).empty();
        return verdict;
    }
    verdict.verdictCase = VerdictCase::Fits;
    if (!map.pools.empty()) verdict.tightest = *std::min_element(map.pools.begin(), map.pools.end(), tighter);
    return verdict;
}

} // namespace quelltide::cli
