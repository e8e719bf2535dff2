// Both windows on Win32 as a user meets them: Enter, Esc and Tab in the dialog, the names a
// screen reader reads, and the system's own message box running its loop while the program
// starts.
#include "settings_dialog_fixture.h"
#include "win32_accessible.h"
#include "win32_messages.h"

#include "platform/win32/win32_control.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_units.h"
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace platform::win32;

namespace {

HWND handleOf(platform::Control& control) {
    return dynamic_cast<ChildControl&>(control).handle();
}

HWND handleOf(platform::Window& window) {
    return dynamic_cast<Win32Window&>(window).handle();
}

} // namespace

TEST_F(SettingsDialogTest, Win32TabFollowsTheDesignAndEnterConfirmsAnywhereButOnCancel) {
    ui::frmEinstellen& dialog = open();
    binding::activate(dialog.window());
    ASSERT_TRUE(dialog.cmdOk().hasFocus());
    const std::vector<HWND> order{handleOf(dialog.cmdOk()),     handleOf(dialog.txtTime(0)),
                                  handleOf(dialog.Calendar1()), handleOf(dialog.txtTime(1)),
                                  handleOf(dialog.txtTime(2)),  handleOf(dialog.cmdBreak()),
                                  handleOf(dialog.cmdOk())};
    for (std::size_t step = 0; step + 1 < order.size(); ++step) {
        win32_input::focus(order[step]);
        win32_input::pressKey(order[step], VK_TAB);
        EXPECT_EQ(GetFocus(), order[step + 1]) << "Tab from stop " << step;
    }
    dialog.cmdBreak_Click();
    settle();

    struct Case {
        const char* name;
        std::function<platform::Control&(ui::frmEinstellen&)> focus;
        bool confirms;
    };
    const Case cases[] = {
        {"calendar", [](ui::frmEinstellen& d) -> platform::Control& { return d.Calendar1(); },
         true},
        {"hour field", [](ui::frmEinstellen& d) -> platform::Control& { return d.txtTime(0); },
         true},
        {"second field", [](ui::frmEinstellen& d) -> platform::Control& { return d.txtTime(2); },
         true},
        {"cmdOk", [](ui::frmEinstellen& d) -> platform::Control& { return d.cmdOk(); }, true},
        {"cmdBreak", [](ui::frmEinstellen& d) -> platform::Control& { return d.cmdBreak(); },
         false},
    };
    for (const Case& c : cases) {
        folder.write("Harrwerk.INI", "#2006-07-14#\r\n#11:00:00#\r\n");
        form->setTarget(core::defaultTarget);
        ui::frmEinstellen& again = open();
        selectDate(again, 2027, 1, 15);
        HWND target = handleOf(c.focus(again));
        win32_input::focus(target);
        win32_input::pressKey(target, VK_RETURN);
        EXPECT_EQ(folder.read("Harrwerk.INI"),
                  c.confirms ? "#2027-01-15#\r\n#11:00:00#\r\n" : "#2006-07-14#\r\n#11:00:00#\r\n")
            << c.name;
        EXPECT_TRUE(form->window().isVisible()) << c.name;
        settle();
        ASSERT_EQ(form->settingsDialog(), nullptr) << c.name;
    }
}

TEST_F(SettingsDialogTest, Win32ScreenReadersNameEveryTextFieldAndButtonAndHearTheDialogs) {
    CoInitialize(nullptr);
    binding::activate(form->window());
    const std::string countdown = form->lblNochZeit().caption();
    struct Case {
        HWND control;
        std::string name;
    };
    const std::vector<Case> main{
        {handleOf(form->cmdEnde()), "Fertig"},
        {handleOf(form->cmdSet()), "Einstellen"},
        {handleOf(form->lblDatum()), form->lblDatum().caption()},
        {handleOf(form->lblZeit()), form->lblZeit().caption()},
        {handleOf(form->lblNochZeit()), countdown},
        {handleOf(form->lblId(0)), "Korvendahl 2003"},
        {handleOf(form->window()), "Frohes Erwarten!"},
    };
    for (const Case& c : main) {
        EXPECT_EQ(accessibleName(c.control), c.name);
    }
    // The engraved credit line is two labels on the screen and one text to a screen reader.
    const std::vector<std::string> shown = shownElements(handleOf(form->window()));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Korvendahl 2003"), 1);
    EXPECT_EQ(shown.size(), 6U) << "two buttons, three display lines and the credit";
    EXPECT_EQ(realClassName(handleOf(form->window())), "#32770");
    ui::frmEinstellen& dialog = open();
    EXPECT_EQ(realClassName(handleOf(dialog.window())), "#32770") << "a dialog to Windows";
    const std::vector<Case> settings{
        {handleOf(dialog.cmdOk()), "Ok"},
        {handleOf(dialog.cmdBreak()), "Abbrechen"},
        {handleOf(dialog.txtTime(0)), "Hier die Stunde einstellen"},
        {handleOf(dialog.txtTime(1)), "Hier die Minuten einstellen"},
        {handleOf(dialog.txtTime(2)), "Hier die Sekunden einstellen"},
        {handleOf(dialog.Calendar1()), "Hier das Zieldatum einstellen"},
        {handleOf(dialog.lblInfo(0)), "Hier das Zieldatum einstellen"},
        {handleOf(dialog.window()), "Einstellungen"},
    };
    for (const Case& c : settings) {
        EXPECT_EQ(accessibleName(c.control), c.name);
    }
    dialog.cmdBreak_Click();
    settle();
    CoUninitialize();
}

// Logging off with the dialog open asks the main window's question once: "Nein" keeps both
// windows as they were, "Ja" ends the program.
TEST_F(SettingsDialogTest, Win32LoggingOffAsksTheQuestionOnceAndNoKeepsTheProgram) {
    ui::frmEinstellen& dialog = open();
    const auto endSession = [&] {
        // As Windows asks each of the program's windows in turn, and stops at a refusal.
        for (HWND window : {handleOf(dialog.window()), handleOf(form->window())}) {
            if (!SendMessageW(window, WM_QUERYENDSESSION, 0,
                              static_cast<LPARAM>(ENDSESSION_LOGOFF))) {
                return false;
            }
        }
        return true;
    };
    messages.answers = {platform::Answer::No};
    EXPECT_FALSE(endSession());
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, "... jetzt beenden?");
    EXPECT_EQ(messages.shown[0].title, "Programm ...");
    EXPECT_TRUE(dialog.window().isVisible());
    EXPECT_EQ(toolkit.quitStatus, -1);

    messages.answers = {platform::Answer::Yes};
    EXPECT_TRUE(endSession());
    EXPECT_EQ(messages.shown.size(), 2U);
    EXPECT_EQ(toolkit.quitStatus, 0);
}
