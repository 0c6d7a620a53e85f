#pragma once

#include <string_view>
#include <vector>

#include "ui/form_description.h"

namespace quelltide::ui {

// What a click on a button runs, with what the form binds it to resolved.
struct ButtonBinding {
    ButtonAction action = ButtonAction::None;
    std::vector<int> fields;   // Defaults: the numbers of the fields it fills, in ascending order
    std::string_view infoText; // Info: the text it shows, UTF-8, lines joined by CR LF
};

// What the form binds `button` to. Throws FormError, naming the
// button's line, for an Info text that does not exist or a Default button
// that fills no field.
ButtonBinding bindingOf(const FormDescription& form, const ControlDescription& button);

} // namespace quelltide::ui
