#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/executable/field_table.h"
#include "core/platform/win32/unicode.h"
#include "driving/window_driving.h"
#include "ui/main_window.h"
#include "ui/text.h"
#include "ui/texts.h"

namespace quelltide::testing {

using namespace driving;

// The real main window, made and shown in this thread as the program does;
// clicks and keys reach it through its own message handling.
class ShownMainWindow : public ::testing::Test {
protected:
    const std::wstring title = win32::toUtf16(ui::texts::kApplicationTitle);
    ui::MainWindow form{GetModuleHandleW(nullptr), title};

    void SetUp() override {
        form.show();
        pump();
    }
    void TearDown() override { pump(); }

    HWND control(const std::string& name) const { return form.control(name); }
    std::wstring text(const std::string& name) const { return textOf(control(name)); }
    void setText(const std::string& name, const std::wstring& text) { SetWindowTextW(control(name), text.c_str()); }
    bool checked(const std::string& name) const {
        return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void setChecked(const std::string& name, bool checked) {
        SendMessageW(control(name), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    void click(const std::string& name) {
        SendMessageW(control(name), BM_CLICK, 0, 0);
        pump();
    }
    // Clicks, answering the boxes that the click opens as `answers` say; the boxes seen.
    std::vector<SeenBox> clickAnswering(const std::string& name, std::vector<Answer> answers) {
        BoxAnswerer boxes(WindowOwner::thisThread(), std::move(answers));
        click(name);
        return boxes.seen();
    }

    // Handles what is waiting in the queue, as the message loop does.
    void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT || form.preTranslateMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // A key typed at the control with the focus.
    void press(WPARAM key, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        const HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
        pump();
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }

    // The name of the control with the focus, or "?".
    std::string focusName() const {
        const HWND focus = GetFocus();
        for (const auto& described : form.description().controls)
            if (described.kind != ui::ControlKind::Form && control(described.name) == focus) return described.name;
        return "?";
    }

    // The edit box that the form binds to a field.
    HWND fieldBox(int field) const {
        for (const auto& control : form.description().controls)
            if (control.field == field) return form.control(control.name);
        throw std::out_of_range("no edit box for field " + std::to_string(field));
    }
    void setFieldBoxText(int field, const std::wstring& text) { SetWindowTextW(fieldBox(field), text.c_str()); }

    // The texts of the fields' edit boxes, in field order.
    std::vector<std::wstring> fieldTexts() const {
        std::vector<std::wstring> texts;
        for (const Field& field : kFields)
            texts.push_back(textOf(fieldBox(field.number)));
        return texts;
    }
};

} // namespace quelltide::testing
