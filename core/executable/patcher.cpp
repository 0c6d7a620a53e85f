#include "core/executable/patcher.h"

#include "core/executable/failures.h"
#include "core/executable/field_reading.h"
#include "core/executable/game_builds.h"
#include "core/executable/write_plan.h"

namespace quelltide {

std::optional<Layout> Patcher::layout() const {
    return recordedSize_ ? layoutForSize(*recordedSize_) : std::nullopt;
}

void Patcher::open() {
    const auto chosen = window_.chooseFile(selectedPath_);
    if (!chosen) {
        window_.openCancelled();
        return;
    }
    selectedPath_ = *chosen;
    window_.fileChosen(selectedPath_);

    // From here on the old measurements describe a file that is no longer the
    // working file, and until every field is shown the boxes may hold texts of
    // both: no Save until this Open is through.
    recordedSize_.reset();
    file_.open(fileSystem_.siblingPath(selectedPath_, kExecutableName));
    const std::uint64_t size = file_.size();
    const Layout layout = requireLayout(size);

    window_.fileOpened();
    readFieldTexts(file_, layout,
                   [&](const Field& field, std::string text) { window_.setFieldText(field.number, text); });
    recordedSize_ = size;
    window_.openFinished();
}

void Patcher::save() {
    const FieldGroups groups = window_.groupsToSave();
    if (!recordedSize_) throw OpenUnfinishedError();
    const FieldTextSource shown = [&](const Field& field) {
        return std::optional<std::string>(window_.fieldText(field.number));
    };
    const WritePlan plan = planWrites(*layout(), textsOfGroups(groups, shown));

    file_.reopen();
    if (file_.size() != *recordedSize_) {
        file_.close();
        throw FileChangedError();
    }
    applyPlan(file_, plan, *recordedSize_);
    window_.saved();
    file_.close();
}

} // namespace quelltide
