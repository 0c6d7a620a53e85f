#include "commands.h"

#include <utility>
#include <vector>

#include "conversions.h"
#include "errors.h"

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
    // Every text is converted before the file is touched, so a text that is
    // not an integer leaves the file exactly as it was.
    const SaveChoices choices = window_.saveChoices();
    std::vector<std::pair<const Field*, Bytes>> writes;
    for (const Field& field : kFields) {
        const bool chosen = field.group() == FieldGroup::Limits ? choices.limits : choices.names;
        if (chosen) writes.emplace_back(&field, saveBytes(field, window_.fieldText(field.number)));
    }

    file_.reopen();
    // A file whose size differs from the one measured at Open may not fit the
    // recorded layout any more: writing there would corrupt it.
    if (!recordedSize_ || file_.size() != *recordedSize_) {
        file_.close();
        throw FileChangedError();
    }
    const Layout layout = *layoutForSize(*recordedSize_);
    for (const auto& [field, bytes] : writes) {
        file_.position(field->offset(layout));
        file_.write(bytes);
    }
    window_.showMessage(std::string(texts::kAllSaved));
    file_.close();
}

} // namespace quelltide
