/*
 * Turns a parsed button into its action plus the data that action needs: a text looked up by name,
 * or the field numbers gathered from the edit boxes it fills.
 */
#include "ui/button_bindings.h"

#include <algorithm>
#include <string>

#include "ui/texts.h"

namespace quelltide::ui {

namespace {

std::string_view infoText(const ControlDescription& button) {
    for (const auto& named : texts::kInfoTexts)
        if (named.name == button.infoText) return named.text;
    throw FormError(button.line, "no Info text named " + button.infoText);
}

std::vector<int> filledFields(const FormDescription& form, const ControlDescription& button) {
    std::vector<int> fields;
    // An edit box whose field is 0 is bound to none and is skipped, so boxes with the fields 5, 0
    // and 2 give 2, 5.
    for (const ControlDescription* edit : form.editsFilledBy(button))
        if (edit->field) fields.push_back(edit->field);
    if (fields.empty()) throw FormError(button.line, button.name + " fills no field");
    std::sort(fields.begin(), fields.end());
    return fields;
}

} // namespace

ButtonBinding bindingOf(const FormDescription& form, const ControlDescription& button) {
    ButtonBinding binding{button.action, {}, {}};
    if (binding.action == ButtonAction::Defaults) binding.fields = filledFields(form, button);
    if (binding.action == ButtonAction::Info) binding.infoText = infoText(button);
    return binding;
}

} // namespace quelltide::ui
