#include "commands.h"

#include "conversions.h"
#include "save_fields.h"

namespace quelltide {

void Patcher::open() {
    const auto chosen =
        window_.chooseFile({texts::kChooseFileTitle, texts::kChooseFileFilterName, texts::kChooseFileFilterPattern,
                            texts::kChooseFileInitialFolder, selectedPath_});
    if (!chosen) {
        window_.showMessage(std::string(texts::kChoiceRefused));
        window_.requestQuit();
        return;
    }
    selectedPath_ = *chosen;
    window_.setPathLabel(selectedPath_);

    // From here on the old measurements describe a file that is no longer the working file.
    recordedSize_.reset();
    file_.open(fileSystem_.siblingPath(selectedPath_, kExecutableName));
    const std::uint64_t size = file_.size();
    const auto layout = layoutForSize(size);
    if (!layout) {
        window_.showMessage(std::string(texts::kUnsupportedSize));
        window_.requestQuit();
        return;
    }
    recordedSize_ = size;

    window_.showMessage(std::string(texts::kFileOpened));
    for (const Field& field : kFields) {
        file_.position(field.offset(*layout));
        window_.setFieldText(field.number, displayText(field, file_.read(field.readWidth)));
    }
    window_.enableSave();
}

void Patcher::save() {
    const SaveChoices choices = window_.saveChoices();
    saveFieldTexts(
        file_, recordedSize_,
        [&](const Field& field) -> std::optional<std::string> {
            const bool chosen = field.group() == FieldGroup::Limits ? choices.limits : choices.names;
            if (!chosen) return std::nullopt;
            return window_.fieldText(field.number);
        },
        [&] { window_.showMessage(std::string(texts::kAllSaved)); });
}

} // namespace quelltide
