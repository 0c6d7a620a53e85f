#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/executable/patcher.h"
#include "core/executable/window_operations.h"
#include "core/platform/file_system.h"
#include "ui/application_window.h"
#include "ui/base_window.h"
#include "ui/button_bindings.h"
#include "ui/form_controls.h"
#include "ui/form_description.h"

namespace quelltide::ui {

// The main window, built from the form description in the resources of
// `instance`, which also says what each control is for: a click runs what the
// form binds the button to; what that raises ends in the error box. The
// taskbar entry is its application window's.
class MainWindow : public BaseWindow<MainWindow>, public WindowOperations {
public:
    // The registered window class, by which outside tools find the window.
    static constexpr wchar_t kClassName[] = L"TForm1";
    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // No taskbar entry of its own: the application window that owns it has that.
    static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

    MainWindow(HINSTANCE instance, std::wstring applicationTitle, FileSystem& fileSystem = platformFileSystem());
    ~MainWindow();

    // Shows the window, which is made centred on the desktop; the first time
    // with the focus on its first control that takes it.
    void show();
    // Handles the keys that move the focus and click buttons; true when `message` is done with.
    bool preTranslateMessage(MSG& message);

    const FormDescription& description() const { return description_; }
    // A control by its name (Edit7, Button1, GroupBox13, PageControl1, ...).
    HWND control(std::string_view name) const { return (*controls_)[name]; }

    std::optional<std::string> chooseFile(const std::string& presetPath) override;
    // Says so, and ends the program.
    void openCancelled() override;
    // The path label shows the path.
    void fileChosen(const std::string& path) override;
    void fileOpened() override;
    void setFieldText(int field, const std::string& text) override;
    // The Save button can be clicked from now on.
    void openFinished() override;
    // What the two save choices choose.
    FieldGroups groupsToSave() override;
    std::string fieldText(int field) override;
    void saved() override;
    // A message box owned by this window; returns once the user has closed it.
    void showMessage(const std::string& text);
    // Ends the program once the running command has returned.
    void quit();

private:
    friend class BaseWindow<MainWindow>;

    std::wstring title_;
    FormDescription description_;
    // Made first and gone last: it owns this window.
    ApplicationWindow application_;
    std::unique_ptr<FormControls> controls_;
    // What each button runs, by its control id, as the form binds it.
    std::map<int, ButtonBinding> bindings_;
    // The edit box of each field, by field number.
    std::map<int, HWND> edits_;
    HWND saveButton_ = nullptr;
    HWND pathLabel_ = nullptr;
    HWND saveLimits_ = nullptr;
    HWND saveNames_ = nullptr;
    HWND firstFocus_ = nullptr;
    HWND focusBeforeDeactivation_ = nullptr;
    bool shown_ = false;
    Patcher patcher_;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Shows a failure that a command raised in the error box.
    void reportFailure(std::string_view message) noexcept;
    void bindControls();
    void run(const ButtonBinding& binding);
    bool isButton(HWND window) const;
    HWND edit(int field) const;
    LRESULT controlColor(HDC dc, HWND control, int background) const;
};

// Runs the message loop of `form` until a quit request.
void runMessageLoop(MainWindow& form);

} // namespace quelltide::ui
