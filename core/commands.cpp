#include "commands.h"

#include "field_texts.h"
#include "texts.h"

namespace quelltide {

void Patcher::open() {
    const auto chosen = window_.chooseFile({texts::kChooseFileTitle, texts::kChooseFileFilterName, kExecutableName,
                                            texts::kChooseFileInitialFolder, selectedPath_});
    if (!chosen) {
        window_.showMessage(std::string(texts::kChoiceRefused));
        window_.requestQuit();
        return;
    }
    selectedPath_ = *chosen;
    window_.setPathLabel(selectedPath_);

    // From here on the old measurements describe a file that is no longer the
    // working file, and until every field is shown the boxes may hold texts of
    // both: no Save until this Open is through.
    recordedSize_.reset();
    file_.open(fileSystem_.siblingPath(selectedPath_, kExecutableName));
    const std::uint64_t size = file_.size();
    const auto layout = layoutForSize(size);
    if (!layout) {
        window_.showMessage(std::string(kUnsupportedSizeMessage));
        window_.requestQuit();
        return;
    }

    window_.showMessage(std::string(texts::kFileOpened));
    readFieldTexts(file_, *layout,
                   [&](const Field& field, std::string text) { window_.setFieldText(field.number, text); });
    recordedSize_ = size;
    window_.enableSave();
}

void Patcher::save() {
    const SaveChoices choices = window_.saveChoices();
    saveFieldTexts(
        file_, recordedSize_,
        [&](const Field& field) -> std::optional<std::string> {
            if (!choices.includes(field.group())) return std::nullopt;
            return window_.fieldText(field.number);
        },
        [&] { window_.showMessage(std::string(texts::kAllSaved)); });
}

} // namespace quelltide
