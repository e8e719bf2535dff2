// The system's message box as the program shows it, answered by a timer as a user would.
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_units.h"
#include "platform/win32/win32_window.h"
#include "win32_messages.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::win32;

namespace {

// What the box showed, and the button to press in it.
struct BoxSeen {
    bool found{false};
    HWND owner{nullptr};
    std::string title;
    std::string yes;
    std::string no;
    std::string ok;
    // The one field the test fills in; the others are what findBox read off the box.
    int press{IDNO};
};
// Global because the timer and enumeration callbacks have no other route back to the test.
BoxSeen seen;

// Returning TRUE goes on to the thread's next window, FALSE ends the enumeration once the box is
// answered.
BOOL CALLBACK findBox(HWND window, LPARAM) {
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    // #32770 is the window class of system dialogs. A box not yet visible is passed over and met
    // again at a later tick.
    if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window)) {
        return TRUE;
    }
    seen.found = true;
    seen.owner = GetWindow(window, GW_OWNER);
    seen.title = windowText(window);
    // A button the box lacks reads as an empty string.
    const auto buttonText = [window](int id) {
        HWND button = GetDlgItem(window, id);
        return button ? windowText(button) : std::string();
    };
    seen.yes = buttonText(IDYES);
    seen.no = buttonText(IDNO);
    seen.ok = buttonText(IDOK);
    // Posted, not sent, so the click is handled by the box's own message loop after this callback
    // has returned.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(seen.press, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, seen.press)));
    return FALSE;
}

void CALLBACK answer(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &findBox, 0);
}

class Win32MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        seen = {};
        owner.show();
        win32_input::settle();
        // With no window the timer belongs to the thread, and SetTimer picks the id that KillTimer
        // needs. It repeats every 100 ms, and the box's message loop runs the callback while the
        // test is blocked in ask or warn.
        timer = SetTimer(nullptr, 0, 100, &answer);
    }
    void TearDown() override { KillTimer(nullptr, timer); }

    Win32Window owner{{"Frohes Erwarten!", 4965, 4830, platform::WindowBorder::FixedSingle, true,
                       true, false, std::nullopt},
                      15.0};
    UINT_PTR timer{0};
    Win32MessageBox box;
};

} // namespace

TEST_F(Win32MessageBoxTest, AQuestionHasGermanButtonsAndReportsTheAnswer) {
    for (const int press : {IDNO, IDYES}) {
        // Set before ask, which returns only once a button is pressed.
        seen.press = press;
        const platform::Answer answered = box.ask("... jetzt beenden?", "Programm ...");
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(answered, press == IDYES ? platform::Answer::Yes : platform::Answer::No);
        EXPECT_EQ(seen.title, "Programm ...");
        EXPECT_EQ(seen.yes, "&Ja");
        EXPECT_EQ(seen.no, "&Nein");
        EXPECT_EQ(seen.owner, owner.handle()) << "owned by the active window";
    }
}

TEST_F(Win32MessageBoxTest, AWarningHasAnOkButton) {
    // The default, IDNO, names no button in a box that only has OK.
    seen.press = IDOK;
    box.warn("Die Datei fehlt.", "Einstellungen");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.ok, "OK");
    EXPECT_EQ(seen.title, "Einstellungen");
}
