#include "tests/support/recording_window.h"

namespace quelltide::testing {

void RecordingWindow::setFieldText(int number, const std::string& text) {
    log.push_back("setFieldText " + std::to_string(number));
    field(number) = text;
}

std::string RecordingWindow::fieldText(int number) {
    log.push_back("fieldText " + std::to_string(number));
    return field(number);
}

void RecordingWindow::setPathLabel(const std::string& path) {
    log.push_back("setPathLabel " + path);
    pathLabel = path;
}

void RecordingWindow::enableSave() {
    log.push_back("enableSave");
    saveEnabled = true;
}

SaveChoices RecordingWindow::saveChoices() {
    log.push_back("saveChoices");
    return choices;
}

void RecordingWindow::showMessage(const std::string& text) {
    log.push_back("showMessage " + text);
    messages.push_back(text);
    if (onMessage) onMessage(text);
}

std::optional<std::string> RecordingWindow::chooseFile(const FileChoiceSettings& settings) {
    log.push_back("chooseFile");
    fileChoices.push_back(settings);
    return choice;
}

void RecordingWindow::requestQuit() {
    log.push_back("requestQuit");
    quitRequested = true;
}

} // namespace quelltide::testing
