#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/commands.h"
#include "core/file_system.h"
#include "core/window_operations.h"
#include "ui/base_window.h"
#include "ui/button_commands.h"
#include "ui/form_controls.h"
#include "ui/form_description.h"

namespace quelltide::ui {

// Shown once at every start, before the main window exists.
void showWelcomeMessage(const std::wstring& caption);

// The main window, built from the form description TFORM1 in the resources
// of `instance`. Every click of its 38 buttons runs the handler of the same
// name; what a handler raises ends in the error box.
class TForm1 : public BaseWindow<TForm1>, public WindowOperations {
public:
    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // A tool window has no taskbar entry of its own unless it asks for one.
    static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;

    TForm1(HINSTANCE instance, std::wstring applicationTitle, FileSystem& fileSystem = platformFileSystem());
    ~TForm1();

    // Shows the window, which is made centred on the desktop; the first time with the focus on Button1.
    void show();
    // Handles the keys that move the focus and click buttons; true when `message` is done with.
    bool preTranslateMessage(MSG& message);

    const FormDescription& description() const { return description_; }
    // A control by its name (Edit7, Button1, GroupBox13, PageControl1, ...).
    HWND control(std::string_view name) const { return (*controls_)[name]; }

    std::optional<std::string> chooseFile(const std::string& presetPath) override;
    // Label1 shows the path.
    void fileChosen(const std::string& path) override;
    void setFieldText(int field, const std::string& text) override;
    // Save can be clicked from now on.
    void openFinished() override;
    // What the two check boxes choose.
    FieldGroups groupsToSave() override;
    std::string fieldText(int field) override;
    void showMessage(const std::string& text) override;
    void quit() override;

    // One handler per button, named after it; kButtonCommands says what each does.
    void Button1Click() { runButtonCommand(1); }
    void Button2Click() { runButtonCommand(2); }
    void Button3Click() { runButtonCommand(3); }
    void Button4Click() { runButtonCommand(4); }
    void Button5Click() { runButtonCommand(5); }
    void Button6Click() { runButtonCommand(6); }
    void Button7Click() { runButtonCommand(7); }
    void Button8Click() { runButtonCommand(8); }
    void Button9Click() { runButtonCommand(9); }
    void Button10Click() { runButtonCommand(10); }
    void Button11Click() { runButtonCommand(11); }
    void Button12Click() { runButtonCommand(12); }
    void Button13Click() { runButtonCommand(13); }
    void Button14Click() { runButtonCommand(14); }
    void Button15Click() { runButtonCommand(15); }
    void Button16Click() { runButtonCommand(16); }
    void Button17Click() { runButtonCommand(17); }
    void Button18Click() { runButtonCommand(18); }
    void Button19Click() { runButtonCommand(19); }
    void Button20Click() { runButtonCommand(20); }
    void Button21Click() { runButtonCommand(21); }
    void Button22Click() { runButtonCommand(22); }
    void Button23Click() { runButtonCommand(23); }
    void Button24Click() { runButtonCommand(24); }
    void Button25Click() { runButtonCommand(25); }
    void Button26Click() { runButtonCommand(26); }
    void Button27Click() { runButtonCommand(27); }
    void Button28Click() { runButtonCommand(28); }
    void Button29Click() { runButtonCommand(29); }
    void Button30Click() { runButtonCommand(30); }
    void Button31Click() { runButtonCommand(31); }
    void Button32Click() { runButtonCommand(32); }
    void Button33Click() { runButtonCommand(33); }
    void Button34Click() { runButtonCommand(34); }
    void Button35Click() { runButtonCommand(35); }
    void Button36Click() { runButtonCommand(36); }
    void Button37Click() { runButtonCommand(37); }
    void Button38Click() { runButtonCommand(38); }

private:
    friend class BaseWindow<TForm1>;
    using ClickHandler = void (TForm1::*)();
    // Binds each button to its handler, as the form binds a click to a method by name.
    static const std::array<ClickHandler, kButtonCount> kClickHandlers;

    std::wstring title_;
    FormDescription description_;
    std::unique_ptr<FormControls> controls_;
    std::array<HWND, kButtonCount> buttons_{};
    std::array<HWND, kFieldCount> edits_{};
    HWND focusBeforeDeactivation_ = nullptr;
    bool shown_ = false;
    Patcher patcher_;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Shows a failure that a handler raised in the error box.
    void reportFailure(std::string_view message) noexcept;
    void runButtonCommand(int button);
    int buttonNumber(HWND window) const;
    HWND edit(int field) const;
    LRESULT controlColor(HDC dc, HWND control, int background) const;
};

// Runs the message loop of `form` until a quit request.
void runMessageLoop(TForm1& form);

} // namespace quelltide::ui
