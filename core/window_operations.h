#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "field_table.h"

namespace quelltide {

struct SaveChoices {
    bool limits = false; // write fields 1..17
    bool names = false;  // write fields 18..38

    bool includes(FieldGroup group) const { return group == FieldGroup::Limits ? limits : names; }
};

struct FileChoiceSettings {
    std::string_view title;
    std::string_view filterName;
    std::string_view filterPattern;
    std::string_view initialFolder;
    std::string presetPath;
};

// What the commands need of the main window. Texts and paths are UTF-8,
// except field texts, which are byte strings (Windows-1251 when shown).
// The modal operations return only once the user has closed their box.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    virtual void setFieldText(int field, const std::string& text) = 0;
    virtual std::string fieldText(int field) = 0;
    virtual void setPathLabel(const std::string& path) = 0;
    virtual void enableSave() = 0;
    virtual SaveChoices saveChoices() = 0;
    virtual void showMessage(const std::string& text) = 0;
    // The full path of the chosen file, or none when the user refused.
    virtual std::optional<std::string> chooseFile(const FileChoiceSettings& settings) = 0;
    // Ends the program once the running command has returned.
    virtual void requestQuit() = 0;
};

} // namespace quelltide
