// The Win32 windows: their frames, the keys of a dialog through the real message loop, and
// every way of closing them.
#include "designs.h"
#include "platform/win32/win32_button.h"
#include "platform/win32/win32_label.h"
#include "platform/win32/win32_text_box.h"
#include "platform/win32/win32_toolkit.h"
#include "platform/win32/win32_window.h"
#include "win32_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::win32;
using platform::Button;
using platform::ButtonRole;
using platform::TextBox;

namespace {

// The size is the client area in twips: 4965 by 4830 at 15 twips a pixel gives the 331 by 322
// pixels that the frame tests write out as numbers, so both must change together.
platform::WindowDesign mainDesign() {
    return {"Frohes Erwarten!", 4965, 4830, platform::WindowBorder::FixedSingle, true, true, true,
            std::nullopt};
}

// At 15 twips a pixel 5775 by 7320 twips make a client area of 385 by 488 pixels. That is larger
// than the main window's, which the test of a dialog near the screen's corner relies on.
platform::WindowDesign toolDesign() {
    return {"Einstellungen", 5775,  7320,  platform::WindowBorder::FixedToolWindow,
            false,           false, false, platform::Font{"MS Sans Serif", 12}};
}

// A window with a text box and three buttons, each of which notes its presses.
class Win32WindowTest : public ::testing::Test {
protected:
    // Runs as a member initialiser, so the window must already exist. The cast is to a reference
    // and throws std::bad_cast if the window hands out another kind of button.
    Button& addButton(const char* caption, int left, ButtonRole role) {
        auto& button =
            dynamic_cast<Win32Button&>(window.addButton(designs::button(caption, left, role)));
        // The lambda keeps the caption's pointer, not its text, so callers must pass string
        // literals or something that lives as long. It reaches the list of presses through this,
        // because that member is not yet constructed when the handler is set.
        button.setOnClick([this, caption] { pressed.emplace_back(caption); });
        return button;
    }

    // Members are initialised in the order of their declaration: the window has to come first, and
    // the order of the four controls after it is the Tab order the test expects.
    Win32Window window{mainDesign(), 15.0};
    Button& first = addButton("&Fertig", 100, ButtonRole::Normal);
    TextBox& field = window.addTextBox({{100, 100, 615, 435}, platform::Alignment::Right, 2, {}});
    Button& ok = addButton("&Ok", 1300, ButtonRole::Default);
    Button& cancel = addButton("&Abbrechen", 2500, ButtonRole::Cancel);
    std::vector<std::string> pressed;
};

// A cross-cast from the toolkit's interface to the Win32 side of the same object; a control
// without that side throws std::bad_cast instead of yielding a null handle.
HWND handleOf(platform::Control& control) {
    return dynamic_cast<ChildControl&>(control).handle();
}

} // namespace

TEST(Win32WindowFrame, MainWindowAndToolWindowHaveTheirBordersAndClientAreas) {
    Win32Window main(mainDesign(), 15.0);
    const auto style = GetWindowLongPtrW(main.handle(), GWL_STYLE);
    const auto extended = GetWindowLongPtrW(main.handle(), GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU) << "a close box";
    // The mask is non-zero as soon as one of the three bits is set, so this demands that all of
    // them are absent.
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_FALSE(extended & WS_EX_TOOLWINDOW) << "in the taskbar";
    RECT client{};
    GetClientRect(main.handle(), &client);
    EXPECT_EQ(client.right, 331); // 4965 twips at 15 twips a pixel
    EXPECT_EQ(client.bottom, 322);
    EXPECT_EQ(main.caption(), "Frohes Erwarten!");

    Win32Window tool(toolDesign(), 15.0);
    const auto toolStyle = GetWindowLongPtrW(tool.handle(), GWL_STYLE);
    EXPECT_TRUE(toolStyle & WS_CAPTION);
    EXPECT_FALSE(toolStyle & WS_SYSMENU) << "no close box";
    EXPECT_FALSE(toolStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongPtrW(tool.handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        << "no taskbar entry";
    GetClientRect(tool.handle(), &client);
    EXPECT_EQ(client.right, 385);
    EXPECT_EQ(client.bottom, 488);
}

TEST(Win32WindowFrame, OuterWidthIncludesTheFrame) {
    Win32Window window(mainDesign(), 15.0);
    RECT frame{0, 0, 331, 322};
    // Grows the rectangle in place around the client area, so its left edge turns negative and the
    // width must be taken as right minus left. FALSE stands for no menu, and 96 DPI is the
    // resolution at which a pixel is 15 twips.
    AdjustWindowRectExForDpi(
        &frame, static_cast<DWORD>(GetWindowLongPtrW(window.handle(), GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrW(window.handle(), GWL_EXSTYLE)), 96);
    const int frameWidth = frame.right - frame.left - 331;
    EXPECT_EQ(window.outerWidth(), (331 + frameWidth) * 15);
    window.setOuterWidth(4180);
    RECT client{};
    GetClientRect(window.handle(), &client);
    // The outer width is rounded to whole pixels before the frame is taken off: 4180 / 15 = 278.67
    // becomes 279. Reading it back therefore gives 279 * 15 = 4185 twips, not the 4180 that were
    // set.
    EXPECT_EQ(client.right, 279 - frameWidth); // 4180 twips are 278.7 pixels
    EXPECT_EQ(window.outerWidth(), 279 * 15);
}

TEST_F(Win32WindowTest, TabVisitsTheControlsInTheOrderTheyWereAdded) {
    // The label is added after the fixture's four controls, so in the order of adding it lies
    // between the last button and the first. Tab from the last button has to skip it.
    window.addLabel({"a label between",
                     {100, 700, 2000, 300},
                     std::nullopt,
                     {},
                     false,
                     platform::Alignment::Left,
                     false,
                     designs::buttonFont});
    window.show();
    // The first button stands at the end again, so the last step checks that Tab wraps round.
    const std::vector<HWND> order{handleOf(first), handleOf(field), handleOf(ok), handleOf(cancel),
                                  handleOf(first)};
    for (std::size_t step = 0; step + 1 < order.size(); ++step) {
        // The focus is set anew for each step, so one wrong Tab does not make the steps after it
        // fail too.
        win32_input::focus(order[step]);
        win32_input::pressKey(order[step], VK_TAB);
        EXPECT_EQ(GetFocus(), order[step + 1]) << "Tab from control " << step;
    }
}

TEST_F(Win32WindowTest, AccessKeysPressTheirButtons) {
    window.show();
    win32_input::focus(handleOf(first));
    // The focus is on a third button, so the letter after the ampersand must pick the one to
    // press: a lower-case "a" finds "&Abbrechen". The captions are noted with their ampersands.
    win32_input::pressAltKey(handleOf(first), L'a');
    win32_input::pressAltKey(handleOf(first), L'o');
    EXPECT_EQ(pressed, (std::vector<std::string>{"&Abbrechen", "&Ok"}));
}

TEST(Win32WindowClose, EveryWayOfClosingAsksFirst) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; one with a
        // capture would not convert.
        void (*close)(Win32Window&);
    };
    const Case cases[] = {
        {"the close box",
         [](Win32Window& window) { SendMessageW(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4",
         [](Win32Window& window) {
             // Bit 29 of the last parameter says that Alt is held down, and the 1 is the repeat
             // count. The message is posted, not sent, so that it passes through the message loop
             // like a real key; the counts can only be read after the queue has been worked off.
             PostMessageW(window.handle(), WM_SYSKEYDOWN, VK_F4, 0x20000001);
             win32_input::settle();
         }},
        {"another program asking",
         [](Win32Window& window) {
             PostMessageW(window.handle(), WM_CLOSE, 0, 0);
             win32_input::settle();
         }},
        {"the program itself", [](Win32Window& window) { window.unload(); }},
    };
    for (const Case& c : cases) {
        Win32Window window(mainDesign(), 15.0);
        int asked = 0;
        int unloaded = 0;
        platform::CloseAnswer answer = platform::CloseAnswer::Cancel;
        // The answer is captured by reference, so the same handler refuses the first close and
        // allows the second once the variable is changed.
        window.setOnQueryUnload([&] {
            ++asked;
            return answer;
        });
        window.setOnUnload([&] { ++unloaded; });
        window.show();
        c.close(window);
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(unloaded, 0) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name << ": No keeps the window";
        answer = platform::CloseAnswer::Close;
        c.close(window);
        EXPECT_EQ(asked, 2) << c.name;
        EXPECT_EQ(unloaded, 1) << c.name;
        EXPECT_FALSE(window.isVisible()) << c.name;
    }
}

// Logging off, shutting down, or an installer's restart manager asking the program to end:
// the question is asked as for any close, and "Nein" keeps the session.
TEST(Win32WindowClose, EndingTheSessionAsksAndNoKeepsIt) {
    struct Case {
        const char* name;
        LPARAM reason;
    };
    // The reason arrives as flags in the message's last parameter, and 0 is how Windows reports a
    // shutdown or restart.
    const Case cases[] = {{"shutting down", 0},
                          {"logging off", static_cast<LPARAM>(ENDSESSION_LOGOFF)},
                          {"the restart manager", static_cast<LPARAM>(ENDSESSION_CLOSEAPP)}};
    for (const Case& c : cases) {
        Win32Window window(mainDesign(), 15.0);
        int asked = 0;
        int unloaded = 0;
        platform::CloseAnswer answer = platform::CloseAnswer::Cancel;
        window.setOnQueryUnload([&] {
            ++asked;
            return answer;
        });
        window.setOnUnload([&unloaded] { ++unloaded; });
        window.show();
        // FALSE as the result of this message is what refuses the end of the session.
        EXPECT_EQ(SendMessageW(window.handle(), WM_QUERYENDSESSION, 0, c.reason), FALSE) << c.name;
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(unloaded, 0) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name;
        answer = platform::CloseAnswer::Close;
        // The window closes during the query itself: the unload handler has run by the time TRUE
        // comes back, without a WM_ENDSESSION being sent.
        EXPECT_EQ(SendMessageW(window.handle(), WM_QUERYENDSESSION, 0, c.reason), TRUE) << c.name;
        EXPECT_EQ(asked, 2) << c.name;
        EXPECT_EQ(unloaded, 1) << c.name << ": Yes ends the program";
    }
}

TEST(Win32WindowClose, TheSessionsEndIsNotAskedWhereItCannotBeRefused) {
    // A critical end comes whatever the program answers; a window that asks nothing (the
    // dialog) goes with the program; and while the question is open it stands for the answer.
    Win32Window window(mainDesign(), 15.0);
    Win32Window dialog(toolDesign(), 15.0);
    int asked = 0;
    // Starts at a value that is neither TRUE nor FALSE, so the last check also fails if the
    // question was never asked.
    LRESULT whileAsking = -1;
    // Sends the same message again from inside the question. The inner one must come back FALSE
    // without calling this handler a second time, or the count would pass 1 and the calls would
    // nest without end.
    window.setOnQueryUnload([&] {
        ++asked;
        whileAsking = SendMessageW(window.handle(), WM_QUERYENDSESSION, 0,
                                   static_cast<LPARAM>(ENDSESSION_LOGOFF));
        return platform::CloseAnswer::Cancel;
    });
    int dialogUnloaded = 0;
    dialog.setOnUnload([&dialogUnloaded] { ++dialogUnloaded; });
    window.show();
    dialog.show();
    EXPECT_EQ(SendMessageW(window.handle(), WM_QUERYENDSESSION, 0,
                           static_cast<LPARAM>(ENDSESSION_CRITICAL)),
              TRUE);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(SendMessageW(dialog.handle(), WM_QUERYENDSESSION, 0,
                           static_cast<LPARAM>(ENDSESSION_LOGOFF)),
              TRUE);
    // TRUE here only means no objection: unlike a window that asks and is answered with Close, the
    // dialog stays open and its unload handler does not run.
    EXPECT_EQ(dialogUnloaded, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(SendMessageW(window.handle(), WM_QUERYENDSESSION, 0,
                           static_cast<LPARAM>(ENDSESSION_LOGOFF)),
              FALSE);
    EXPECT_EQ(asked, 1) << "asked once";
    EXPECT_EQ(whileAsking, FALSE);
}

TEST(Win32WindowFrame, AWindowShownAgainIsWhereItWasWhenHidden) {
    Win32Window window(mainDesign(), 15.0);
    window.show();
    // The zeros for the size are ignored because of SWP_NOSIZE; only the position changes.
    SetWindowPos(window.handle(), nullptr, 123, 45, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.hide();
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_TRUE(window.isVisible());
    RECT rect{};
    GetWindowRect(window.handle(), &rect);
    EXPECT_EQ(rect.left, 123);
    EXPECT_EQ(rect.top, 45);
}

TEST(Win32WindowFrame, ADialogOpensOverTheWindowItBelongsToAndWhollyOnItsScreen) {
    HMONITOR monitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO screen{};
    // GetMonitorInfoW needs the structure's size filled in before the call.
    screen.cbSize = sizeof(screen);
    GetMonitorInfoW(monitor, &screen);
    const RECT work = screen.rcWork;
    struct Case {
        const char* name;
        int left;
        int top;
    };
    // The second place leaves 200 by 150 pixels to the corner, while the dialog's client area
    // alone is 385 by 488, so the dialog cannot open at its window's position and has to be moved
    // back onto the screen.
    const Case cases[] = {
        {"the window in the middle of the screen", (work.left + work.right) / 2 - 200,
         (work.top + work.bottom) / 2 - 200},
        {"the window near the screen's bottom right corner", work.right - 200, work.bottom - 150},
    };
    for (const Case& c : cases) {
        Win32Window owner(mainDesign(), 15.0);
        owner.show();
        SetWindowPos(owner.handle(), nullptr, c.left, c.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        win32_input::settle();
        // The dialog is not told whom it belongs to, so the owner must be made and shown before
        // this line for the dialog to find it.
        Win32Window dialog(toolDesign(), 15.0);
        dialog.show();
        win32_input::settle();
        ASSERT_EQ(GetWindow(dialog.handle(), GW_OWNER), owner.handle()) << c.name;
        RECT ownerRect{};
        GetWindowRect(owner.handle(), &ownerRect);
        RECT dialogRect{};
        GetWindowRect(dialog.handle(), &dialogRect);
        RECT overlap{};
        EXPECT_TRUE(IntersectRect(&overlap, &ownerRect, &dialogRect))
            << c.name << ": the dialog lies over its window, not in the corner at "
            << dialogRect.left << "," << dialogRect.top;
        EXPECT_GE(dialogRect.left, work.left) << c.name;
        EXPECT_GE(dialogRect.top, work.top) << c.name;
        EXPECT_LE(dialogRect.right, work.right) << c.name << ": wholly on the screen";
        EXPECT_LE(dialogRect.bottom, work.bottom) << c.name << ": wholly on the screen";
        // A dialog that touches the right or bottom edge of the work area may have been pushed
        // back there, so its position is compared only when it touches neither.
        if (dialogRect.right < work.right && dialogRect.bottom < work.bottom) {
            // Where the screen leaves room, its client area lies on its window's client area.
            POINT ownerClient{0, 0};
            ClientToScreen(owner.handle(), &ownerClient);
            POINT dialogClient{0, 0};
            ClientToScreen(dialog.handle(), &dialogClient);
            // Client areas are compared, not outer rectangles, because the two windows have
            // different borders and their frames differ in thickness.
            EXPECT_EQ(dialogClient.x, ownerClient.x) << c.name;
            EXPECT_EQ(dialogClient.y, ownerClient.y) << c.name;
        }
    }
}

TEST(Win32WindowFrame, MovedToAScreenOfAnotherResolutionEverythingGrowsWithIt) {
    // At the screen's own resolution, which is what WM_DPICHANGED changes.
    Win32Window window(mainDesign(), std::nullopt);
    const unsigned dpi = window.twips().dpi();
    auto& label = dynamic_cast<Win32Label&>(window.addLabel({"Jetzt ist es 08:30:15 Uhr",
                                                             {2393, 570, 165, 420},
                                                             platform::Colour{224, 224, 224},
                                                             {},
                                                             true,
                                                             platform::Alignment::Centre,
                                                             true,
                                                             {"MS Sans Serif", 13.5}}));
    auto& button = window.addButton(designs::button("&Fertig", 4260, ButtonRole::Normal));
    RECT client{};
    GetClientRect(window.handle(), &client);
    const int clientWidth = client.right;
    const int buttonLeft = window.twips().toPixels(button.left());
    const int labelHeight = window.twips().toPixels(label.height());
    // Kept in twips, unlike the three sizes above, since a width in twips should hardly change
    // with the resolution.
    const int labelTwips = label.width();

    // One and a half times the resolution, for example 96 to 144 DPI, which takes a pixel from 15
    // twips to 10.
    const unsigned larger = dpi * 3 / 2;
    // The message must carry a rectangle, but this one is far too small on purpose of the check
    // below: a window that took its size from it could not have a client area 1.5 times as wide.
    RECT suggested{0, 0, 10, 10};
    SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(larger, larger),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window.twips().dpi(), larger);
    GetClientRect(window.handle(), &client);
    // Half pixels make the tolerance necessary: 331 * 1.5 is 496.5, which no whole number of
    // pixels can match.
    EXPECT_NEAR(client.right, clientWidth * 1.5, 1);
    EXPECT_NEAR(window.twips().toPixels(button.left()), buttonLeft * 1.5, 1);
    // The label keeps fitting its text, now in the larger font: about the same in twips.
    EXPECT_NEAR(window.twips().toPixels(label.height()), labelHeight * 1.5, 3);
    EXPECT_NEAR(label.width(), labelTwips, labelTwips / 10);
}

TEST(Win32Toolkit, TimersTickAndDeferredWorkRunsOnTheMessageLoop) {
    Win32Toolkit toolkit;
    int ticks = 0;
    // Declared before the timer is made so that the callback can capture it and restart the timer
    // from within a tick. It is still null while createTimer runs, which is harmless only because
    // the timer starts out stopped.
    std::unique_ptr<platform::Timer> timer;
    timer = toolkit.createTimer([&ticks, &timer] {
        ++ticks;
        timer->start(10);
    });
    Sleep(30);
    win32_input::settle();
    EXPECT_EQ(ticks, 0) << "a timer is made stopped";
    timer->start(10);
    std::vector<int> order;
    toolkit.defer([&order] { order.push_back(1); });
    toolkit.defer([&order] { order.push_back(2); });
    EXPECT_TRUE(order.empty()) << "nothing runs before control is back in the loop";
    const DWORD start = GetTickCount();
    // Gives up after five seconds instead of hanging if no tick comes. The unsigned difference
    // stays right even when the tick count wraps round to 0.
    while (ticks < 3 && GetTickCount() - start < 5000) {
        // With no handles to wait for, this sleeps until a message arrives or 50 milliseconds
        // pass, so the loop does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        win32_input::settle();
    }
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    timer->stop();
    const int stopped = ticks;
    // Five times the timer's interval, so a tick still running on would show in the count.
    Sleep(50);
    win32_input::settle();
    EXPECT_EQ(ticks, stopped);
}

TEST(Win32Toolkit, AChangeOfTheRegionalSettingsIsReportedAndNoOtherSetting) {
    Win32Toolkit toolkit;
    int heard = 0;
    toolkit.setOnRegionalSettingsChanged([&heard] { ++heard; });
    const auto window = toolkit.createWindow(mainDesign());
    HWND handle = dynamic_cast<Win32Window&>(*window).handle();
    // This message carries no area name at all, its last parameter being 0, so the toolkit has to
    // cope with a null string before it compares with "intl".
    SendMessageW(handle, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
    EXPECT_EQ(heard, 0);
    SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(heard, 1);
    toolkit.setOnRegionalSettingsChanged(nullptr);
    SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(heard, 1);
}

TEST(Win32Toolkit, QuitEndsTheLoopWithTheStatus) {
    Win32Toolkit toolkit;
    // Deferred because run does not return until the loop ends: the call to quit has to be waiting
    // before the loop starts. A status of 3 cannot be confused with a default of 0.
    toolkit.defer([&toolkit] { toolkit.quit(3); });
    EXPECT_EQ(toolkit.run(), 3);
}

TEST(Win32Toolkit, WindowsHaveTheScreensResolutionOrTheOneTestsFix) {
    Win32Toolkit toolkit;
    const auto onScreen = toolkit.createWindow(mainDesign());
    // An inch has 1440 twips, so 96 DPI gives 15 twips a pixel and 144 DPI gives 10.
    EXPECT_DOUBLE_EQ(onScreen->twipsPerPixelX(),
                     1440.0 / GetDpiForWindow(dynamic_cast<Win32Window&>(*onScreen).handle()));
    // Set before the next window is made; the check covers that new window, not the one already
    // open.
    toolkit.setTwipsPerPixelX(10);
    EXPECT_DOUBLE_EQ(toolkit.createWindow(mainDesign())->twipsPerPixelX(), 10);
}
