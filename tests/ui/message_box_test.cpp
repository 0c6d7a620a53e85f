/*
 * Opens the message box and the error box for real on the test's own thread and checks how they
 * look and close. A show call returns once its box is closed, so the BoxAnswerer holding the
 * answers has to exist before the call; its seen() is read afterwards. The rule for the error text
 * needs no window and is checked through a table of strings.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "driving/window_driving.h"

namespace quelltide::testing {
namespace {

using namespace driving;

// The assertion guards seen[0] and leaves this helper only, not the calling test. Callers must
// open their box with the caption "Caption".
void expectOneBox(const std::vector<SeenBox>& seen, const std::wstring& text, bool hasIcon) {
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"Caption");
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].hasIcon, hasIcon);
}

TEST(MessageBoxDialog, OkEnterEscapeAndTheCloseButtonEachCloseIt) {
    for (const auto kind : {Answer::Kind::Ok, Answer::Kind::Cancel, Answer::Kind::Enter, Answer::Kind::Escape,
                            Answer::Kind::CloseButton}) {
        SCOPED_TRACE(static_cast<int>(kind));
        BoxAnswerer boxes(WindowOwner::thisThread(), {Answer{kind, {}, {}}});
        ui::showMessageBox(nullptr, L"Caption", L"first\r\nsecond");
        expectOneBox(boxes.seen(), L"first\r\nsecond", false);
    }
}

TEST(MessageBoxDialog, WrapsLinesWiderThanHalfTheScreenAndCentresItselfAndItsButton) {
    std::wstring text = L"A short line\r\n";
    for (int i = 0; i < 120; ++i)
        text += L"wrapping ";
    RECT box{}, textPlace{}, okPlace{}, client{};
    std::wstring okCaption;
    Answer look = Answer::ok();
    // The places must be taken while the box is open, since its windows are gone once
    // showMessageBox returns. The captured variables therefore live outside the lambda.
    look.inspect = [&](HWND window) {
        GetWindowRect(window, &box);
        GetClientRect(window, &client);
        const HWND ok = GetDlgItem(window, IDOK);
        okCaption = textOf(ok);
        GetWindowRect(ok, &okPlace);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&okPlace), 2);
        const HWND label = findDescendant(window, [](HWND child) { return classOf(child) == L"Static"; });
        GetWindowRect(label, &textPlace);
    };
    BoxAnswerer boxes(WindowOwner::thisThread(), {look});
    ui::showMessageBox(nullptr, L"Caption", text);
    ASSERT_EQ(boxes.seen().size(), 1u);

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_LE(textPlace.right - textPlace.left, screenWidth / 2);
    EXPECT_GT(textPlace.right - textPlace.left, screenWidth / 3) << "filled to about half the screen";
    EXPECT_GT(textPlace.bottom - textPlace.top, 4 * 13) << "the long line wrapped over several lines";
    EXPECT_EQ(box.left, (screenWidth - (box.right - box.left)) / 2);
    EXPECT_EQ(box.top, (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2);
    EXPECT_EQ(okCaption, L"OK");
    // Left plus right is twice the button's middle, which equals the client width when centred. A
    // client 400 wide with a button from 162 to 237 gives 399, hence the tolerance of 1.
    EXPECT_LE(std::abs((okPlace.left + okPlace.right) - client.right), 1) << "OK centred below the text";
    EXPECT_GT(okPlace.top, textPlace.bottom - box.top - (box.bottom - box.top - client.bottom));
}

TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterSortingAfterIt) {
    // The last character is compared with the full stop, 0x2E. The slash, 0x2F, and digits and
    // letters sort after it; the comma, 0x2C, the bracket and the exclamation mark do not. An
    // empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"File not found", "File not found."},
        {"I/O error 32", "I/O error 32."},
        {"'   ' is not a valid integer value", "'   ' is not a valid integer value."},
        {"Done.", "Done."},
        {"Done!", "Done!"},
        {"(done)", "(done)"},
        {"ends in a slash/", "ends in a slash/."},
        {"ends in a comma,", "ends in a comma,"},
        {"Готово", "Готово."},
        {"", ""},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(ui::errorBoxText(message), text) << message;
}

TEST(ErrorBox, IsTheSystemBoxWithTheStopIcon) {
    BoxAnswerer boxes(WindowOwner::thisThread(), {Answer::ok()});
    ui::showErrorBox(nullptr, L"Caption", "File not found");
    expectOneBox(boxes.seen(), L"File not found.", true);
}

} // namespace
} // namespace quelltide::testing
