#include "tests/support/recording_window.h"

namespace quelltide::testing {

std::optional<std::string> RecordingWindow::chooseFile(const std::string& presetPath) {
    log.push_back("chooseFile");
    presetPaths.push_back(presetPath);
    return choice;
}

void RecordingWindow::openCancelled() {
    notice("openCancelled");
    quitRequested = true;
}

void RecordingWindow::fileChosen(const std::string& path) {
    log.push_back("fileChosen " + path);
    pathLabel = path;
}

void RecordingWindow::fileOpened() {
    notice("fileOpened");
}

void RecordingWindow::setFieldText(int number, const std::string& text) {
    log.push_back("setFieldText " + std::to_string(number));
    field(number) = text;
}

void RecordingWindow::openFinished() {
    log.push_back("openFinished");
    saveEnabled = true;
}

FieldGroups RecordingWindow::groupsToSave() {
    log.push_back("groupsToSave");
    return choices;
}

std::string RecordingWindow::fieldText(int number) {
    log.push_back("fieldText " + std::to_string(number));
    return field(number);
}

void RecordingWindow::saved() {
    notice("saved");
}

void RecordingWindow::notice(const std::string& name) {
    log.push_back(name);
    notices.push_back(name);
    if (onNotice) onNotice(name);
}

} // namespace quelltide::testing
