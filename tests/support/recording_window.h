#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/executable/field_table.h"
#include "core/executable/window_operations.h"

namespace quelltide::testing {

// A stand-in for the main window: it answers the commands as scripted and
// keeps a log of every call, in order.
class RecordingWindow : public WindowOperations {
public:
    // Script.
    std::optional<std::string> choice; // what the file choice returns
    FieldGroups choices{true, false};  // the check boxes as the window starts
    std::array<std::string, kFieldCount> fields{};
    std::function<void(const std::string&)> onNotice; // runs while a notice "is shown", given its name

    // Record.
    std::vector<std::string> log;         // e.g. "chooseFile", "fileOpened", "setFieldText 3"
    std::vector<std::string> presetPaths; // of each file choice
    // The events that the window shows in a box: "openCancelled", "fileOpened", "saved".
    std::vector<std::string> notices;
    std::string pathLabel;    // the last path chosen
    bool saveEnabled = false; // an Open has finished
    bool quitRequested = false;

    std::string& field(int number) { return fields.at(static_cast<std::size_t>(number - 1)); }

    std::optional<std::string> chooseFile(const std::string& presetPath) override;
    void openCancelled() override;
    void fileChosen(const std::string& path) override;
    void fileOpened() override;
    void setFieldText(int field, const std::string& text) override;
    void openFinished() override;
    FieldGroups groupsToSave() override;
    std::string fieldText(int field) override;
    void saved() override;

private:
    void notice(const std::string& name);
};

} // namespace quelltide::testing
