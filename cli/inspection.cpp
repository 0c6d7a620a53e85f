#include "cli/inspection.h"

#include "cli/texts/refusal_texts.h"

namespace quelltide::cli {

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
        problems.push_back(texts::unknownBuildProblem(unknown));
    }
    for (const Field& field : kFields) {
        const SiteCheck& site = inspection.site(field);
        if (site.status != SiteStatus::Unexpected || !among(field)) continue;
        problems.push_back(texts::unexpectedSiteProblem(field, site));
    }
    return problems;
}

} // namespace quelltide::cli
