#pragma once

#include <optional>
#include <string>

#include "core/executable/field_table.h"

namespace quelltide {

// What the Open and Save commands need of the window, named by what happened
// rather than by what the window shows of it. Texts and paths are UTF-8,
// except field texts, which are byte strings (Windows-1251 when shown).
// The modal operations return only once the user has closed their box.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    // Lets the user choose the executable, starting from `presetPath` (the
    // last choice, empty at first): the full path of the chosen file, or none
    // when the user refused.
    virtual std::optional<std::string> chooseFile(const std::string& presetPath) = 0;
    // The user refused to choose a file: the program ends once Open has returned.
    virtual void openCancelled() = 0;
    // Open took `path` as the file to work on; it may still fail to open it.
    virtual void fileChosen(const std::string& path) = 0;
    // The chosen executable is open and has a supported size; its fields follow.
    virtual void fileOpened() = 0;
    virtual void setFieldText(int field, const std::string& text) = 0;
    // Open has shown every field of the chosen file: it can now be saved.
    virtual void openFinished() = 0;

    // The groups of fields that Save writes.
    virtual FieldGroups groupsToSave() = 0;
    virtual std::string fieldText(int field) = 0;
    // Save has written every chosen field and flushed it to the disk; the
    // file is closed once this returns.
    virtual void saved() = 0;
};

} // namespace quelltide
