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
    TForm1(HINSTANCE instance, std::wstring applicationTitle, FileSystem& fileSystem = platformFileSystem());
    ~TForm1();

    // Shows the window; the first time centred on the desktop, with the focus on Button1.
    void show();
    // Handles the keys that move the focus and click buttons; true when `message` is done with.
    bool preTranslateMessage(MSG& message);

    // A control by its name (Edit7, Button1, GroupBox13, PageControl1, ...).
    HWND control(std::string_view name) const { return (*controls_)[name]; }

    void setFieldText(int field, const std::string& text) override;
    std::string fieldText(int field) override;
    void setPathLabel(const std::string& path) override;
    void enableSave() override;
    SaveChoices saveChoices() override;
    void showMessage(const std::string& text) override;
    std::optional<std::string> chooseFile(const FileChoiceSettings& settings) override;
    void requestQuit() override;

    void Button1Click(); // Open
    void Button2Click(); // Save
    // Default and Info buttons.
    void Button3Click() { runDefaultOrInfo(3); }
    void Button4Click() { runDefaultOrInfo(4); }
    void Button5Click() { runDefaultOrInfo(5); }
    void Button6Click() { runDefaultOrInfo(6); }
    void Button7Click() { runDefaultOrInfo(7); }
    void Button8Click() { runDefaultOrInfo(8); }
    void Button9Click() { runDefaultOrInfo(9); }
    void Button10Click() { runDefaultOrInfo(10); }
    void Button11Click() { runDefaultOrInfo(11); }
    void Button12Click() { runDefaultOrInfo(12); }
    void Button13Click() { runDefaultOrInfo(13); }
    void Button14Click() { runDefaultOrInfo(14); }
    void Button15Click() { runDefaultOrInfo(15); }
    void Button16Click() { runDefaultOrInfo(16); }
    void Button17Click() { runDefaultOrInfo(17); }
    void Button18Click() { runDefaultOrInfo(18); }
    void Button19Click() { runDefaultOrInfo(19); }
    void Button20Click() { runDefaultOrInfo(20); }
    void Button21Click() { runDefaultOrInfo(21); }
    void Button22Click() { runDefaultOrInfo(22); }
    void Button23Click() { runDefaultOrInfo(23); }
    void Button24Click() { runDefaultOrInfo(24); }
    void Button25Click() { runDefaultOrInfo(25); }
    void Button26Click() { runDefaultOrInfo(26); }
    void Button27Click() { runDefaultOrInfo(27); }
    void Button28Click() { runDefaultOrInfo(28); }
    void Button29Click() { runDefaultOrInfo(29); }
    void Button30Click() { runDefaultOrInfo(30); }
    void Button31Click() { runDefaultOrInfo(31); }
    void Button32Click() { runDefaultOrInfo(32); }
    void Button33Click() { runDefaultOrInfo(33); }
    void Button34Click() { runDefaultOrInfo(34); }
    void Button35Click() { runDefaultOrInfo(35); }
    void Button36Click() { runDefaultOrInfo(36); }
    void Button37Click() { runDefaultOrInfo(37); }
    void Button38Click() { runDefaultOrInfo(38); }

private:
    friend class BaseWindow<TForm1>;
    using ClickHandler = void (TForm1::*)();
    static const std::array<ClickHandler, 38> kClickHandlers;

    std::wstring title_;
    FormDescription description_;
    std::unique_ptr<FormControls> controls_;
    std::array<HWND, 38> buttons_{};
    std::array<HWND, kFieldCount> edits_{};
    HWND focusBeforeDeactivation_ = nullptr;
    bool shown_ = false;
    Patcher patcher_;

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    // The one place where a click becomes a command, and a failure the error box.
    void click(int button) noexcept;
    void runDefaultOrInfo(int button);
    int buttonNumber(HWND window) const;
    HWND edit(int field) const;
    LRESULT controlColor(HDC dc, HWND control, int background) const;
};

// Runs the message loop of `form` until a quit request.
void runMessageLoop(TForm1& form);

} // namespace quelltide::ui
