#include "inspection.h"

#include "core/value_rules.h"
#include "output.h"

namespace quelltide::cli {

namespace {

std::string buildProblem(const Inspection& inspection) {
    if (!inspection.recognition.header) return "not a PE executable: its header is missing or broken";
    // A supported size belongs to exactly one build, which has another entry point.
    const GameBuild* sameSize = buildWithSize(inspection.size);
    return "unknown build: entry point " + hexNumber(inspection.recognition.header->entryPoint()) + ", where " +
           std::string(sameSize->name) + " has " + hexNumber(sameSize->entryPoint);
}

} // namespace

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
    if (!inspection.recognition.build) problems.push_back(buildProblem(inspection));
    for (const Field& field : kFields) {
        const SiteCheck& site = inspection.site(field);
        if (site.status != SiteStatus::Unexpected || !among(field)) continue;
        problems.push_back(fieldLabel(field) + ": unexpected code around it: found " + toHex(site.found) +
                           ", expected " + toHex(site.expected));
    }
    return problems;
}

} // namespace quelltide::cli
