#include "inspection.h"

#include <limits>

#include "core/conversions.h"
#include "output.h"

namespace quelltide::cli {

namespace {

std::string buildProblem(const UnknownBuildError& unknown) {
    if (!unknown.entryPoint()) return "not a PE executable: its header is missing or broken";
    return "unknown build: entry point " + hexNumber(*unknown.entryPoint()) + ", where " +
           std::string(unknown.sameSize().name) + " has " + hexNumber(unknown.sameSize().entryPoint);
}

} // namespace

std::string fieldLabel(const Field& field) {
    return "field " + std::to_string(field.number) + " (" + std::string(field.name) + ")";
}

std::string problemLine(const Field& field, const ValueProblem& problem) {
    const std::string label = fieldLabel(field) + ": ";
    if (problem.kind == ValueProblem::Kind::TooLong)
        return label + std::to_string(problem.length) + " bytes do not fit its " + std::to_string(field.writeWidth) +
               "-byte slot";
    const std::string range = problem.max == std::numeric_limits<std::int32_t>::max()
                                  ? " is below " + decimalText(problem.min)
                                  : " is outside " + decimalText(problem.min) + " to " + decimalText(problem.max);
    return label + decimalText(problem.value) + range + "; " + std::string(problem.reason);
}

Inspection inspect(WorkingFile& file, std::uint64_t size) {
    Inspection inspection;
    inspection.size = size;
    inspection.layout = layoutForSize(size);
    inspection.sites.fill({SiteStatus::NotChecked, {}, {}});

    const auto headSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, kPeHeadSize));
    inspection.recognition = recognizeBuild(size, headSize > 0 ? file.read(headSize) : Bytes());
    if (!inspection.layout) return inspection;

    const ByteRange range = poolSiteRange(*inspection.layout);
    file.position(range.offset);
    const Bytes siteBytes = file.read(range.size);
    for (const Field& field : kFields)
        inspection.site(field) = checkSite(field, *inspection.layout, siteBytes);
    return inspection;
}

std::vector<std::string> gameProblems(const Inspection& inspection, const std::function<bool(const Field&)>& among) {
    std::vector<std::string> problems;
    if (!inspection.layout) return problems;
    try {
        requireKnownBuild(inspection.size, inspection.recognition);
    } catch (const UnknownBuildError& unknown) {
        problems.push_back(buildProblem(unknown));
    }
    for (const Field& field : kFields) {
        const SiteCheck& site = inspection.site(field);
        if (site.status != SiteStatus::Unexpected || !among(field)) continue;
        problems.push_back(fieldLabel(field) + ": unexpected code around it: found " + toHex(site.found) +
                           ", expected " + toHex(site.expected));
    }
    return problems;
}

} // namespace quelltide::cli
