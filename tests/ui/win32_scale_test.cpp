// Both windows on Win32 at 96, 120 and 144 DPI: nothing is cut off and nothing overlaps but
// what the design lays over each other on purpose; moved to a screen of another scale, they are
// what a start there shows.
#include "window_fixture.h"

#include "platform/win32/win32_calendar.h"
#include "platform/win32/win32_label.h"
#include "platform/win32/win32_window.h"
#include "ui/settings_dialog.h"

#include <commctrl.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform::win32;

namespace {

HWND handleOf(platform::Control& control) {
    return dynamic_cast<ChildControl&>(control).handle();
}

RECT rectOf(platform::Control& control) {
    RECT rect{};
    HWND handle = handleOf(control);
    GetWindowRect(handle, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE sizeOf(platform::Control& control) {
    const RECT rect = rectOf(control);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool overlap(platform::Control& a, platform::Control& b) {
    const RECT first = rectOf(a);
    const RECT second = rectOf(b);
    RECT common{};
    return IntersectRect(&common, &first, &second) != FALSE;
}

// What each kind of control needs to show its content in full.
void expectShowsAll(platform::Control& control, const std::string& name) {
    HWND handle = handleOf(control);
    const SIZE size = sizeOf(control);
    if (auto* label = dynamic_cast<Win32Label*>(&control)) {
        const SIZE fitted = label->fittedSize();
        EXPECT_GE(size.cx, fitted.cx) << name;
        EXPECT_GE(size.cy, fitted.cy) << name;
    } else if (dynamic_cast<Win32Calendar*>(&control)) {
        RECT needed{};
        SendMessageW(handle, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&needed));
        EXPECT_GE(size.cx, needed.right) << name;
        EXPECT_GE(size.cy, needed.bottom) << name;
    } else if (dynamic_cast<platform::Button*>(&control)) {
        SIZE ideal{};
        SendMessageW(handle, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
        EXPECT_GE(size.cx, ideal.cx) << name;
        EXPECT_GE(size.cy, ideal.cy) << name;
    } else {
        // A text box: its digits fit between its edges, from their tops down to the baseline
        // (digits reach neither into the font's internal leading nor below the baseline).
        RECT text{};
        SendMessageW(handle, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        const HDC dc = GetDC(handle);
        const HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SIZE twoDigits{};
        GetTextExtentPoint32W(dc, L"00", 2, &twoDigits);
        SelectObject(dc, previous);
        ReleaseDC(handle, dc);
        RECT client{};
        GetClientRect(handle, &client);
        EXPECT_GE(client.bottom, text.top + metrics.tmAscent) << name;
        EXPECT_GE(text.right - text.left, twoDigits.cx) << name;
    }
}

void expectInside(platform::Window& window, platform::Control& control, const std::string& name) {
    RECT client{};
    GetClientRect(dynamic_cast<Win32Window&>(window).handle(), &client);
    const RECT rect = rectOf(control);
    EXPECT_GE(rect.left, 0) << name;
    EXPECT_GE(rect.top, 0) << name;
    EXPECT_LE(rect.right, client.right) << name;
    EXPECT_LE(rect.bottom, client.bottom) << name;
}

class Win32ScaleTest : public UiTest, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(Win32ScaleTest, NothingIsCutOffAndNothingOverlaps) {
    const double twipsPerPixel = 1440.0 / GetParam();
    toolkit.setTwipsPerPixelX(twipsPerPixel);
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->Timer1_Timer(); // the first tick lays the window out

    struct Named {
        platform::Control* control;
        const char* name;
    };
    const std::vector<Named> main{{&form->lblDatum(), "lblDatum"},
                                  {&form->lblZeit(), "lblZeit"},
                                  {&form->lblNochZeit(), "lblNochZeit"},
                                  {&form->lblId(0), "lblId(0)"},
                                  {&form->lblId(1), "lblId(1)"},
                                  {&form->cmdEnde(), "cmdEnde"},
                                  {&form->cmdSet(), "cmdSet"}};
    for (const Named& named : main) {
        expectShowsAll(*named.control, named.name);
        expectInside(form->window(), *named.control, named.name);
    }
    EXPECT_FALSE(overlap(form->cmdEnde(), form->cmdSet()));
    EXPECT_FALSE(overlap(form->lblNochZeit(), form->cmdSet()));
    EXPECT_FALSE(overlap(form->lblNochZeit(), form->lblZeit()));
    EXPECT_FALSE(overlap(form->lblZeit(), form->lblDatum()));

    form->cmdSet_Click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    std::vector<Named> settings{{&dialog.Calendar1(), "Calendar1"},
                                {&dialog.cmdOk(), "cmdOk"},
                                {&dialog.cmdBreak(), "cmdBreak"},
                                {&dialog.lblInfo(0), "lblInfo(0)"}};
    const char* fields[] = {"txtTime(0)", "txtTime(1)", "txtTime(2)"};
    const char* infos[] = {"lblInfo(1)", "lblInfo(2)", "lblInfo(3)"};
    for (int index = 0; index < 3; ++index) {
        settings.push_back({&dialog.txtTime(index), fields[index]});
        settings.push_back({&dialog.lblInfo(index + 1), infos[index]});
        EXPECT_FALSE(overlap(dialog.txtTime(index), dialog.lblInfo(index + 1))) << fields[index];
    }
    for (const Named& named : settings) {
        expectShowsAll(*named.control, named.name);
        expectInside(dialog.window(), *named.control, named.name);
    }
    for (std::size_t first = 0; first < settings.size(); ++first) {
        for (std::size_t second = first + 1; second < settings.size(); ++second) {
            EXPECT_FALSE(overlap(*settings[first].control, *settings[second].control))
                << settings[first].name << " and " << settings[second].name;
        }
    }
    dialog.cmdBreak_Click();
    settle();
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Win32ScaleTest, ::testing::Values(96, 120, 144),
                         [](const auto& resolution) {
                             return std::to_string(resolution.param) + "Dpi";
                         });

namespace {

// What a window looks like, in pixels: its size with and without the frame, and each
// control's place, size and font.
struct Shape {
    SIZE client{};
    SIZE outer{};
    std::vector<RECT> controls;
    std::vector<LONG> fontHeights;
};

Shape shapeOf(platform::Window& window, const std::vector<platform::Control*>& controls) {
    HWND handle = dynamic_cast<Win32Window&>(window).handle();
    Shape shape;
    RECT rect{};
    GetClientRect(handle, &rect);
    shape.client = {rect.right, rect.bottom};
    GetWindowRect(handle, &rect);
    shape.outer = {rect.right - rect.left, rect.bottom - rect.top};
    for (platform::Control* control : controls) {
        shape.controls.push_back(rectOf(*control));
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(handleOf(*control), WM_GETFONT, 0, 0)),
                   sizeof(font), &font);
        shape.fontHeights.push_back(font.lfHeight);
    }
    return shape;
}

void expectSameShape(const Shape& moved, const Shape& fresh, const std::string& what) {
    EXPECT_EQ(moved.client.cx, fresh.client.cx) << what;
    EXPECT_EQ(moved.client.cy, fresh.client.cy) << what;
    EXPECT_EQ(moved.outer.cx, fresh.outer.cx) << what;
    EXPECT_EQ(moved.outer.cy, fresh.outer.cy) << what;
    for (std::size_t index = 0; index < fresh.controls.size(); ++index) {
        const RECT& a = moved.controls[index];
        const RECT& b = fresh.controls[index];
        EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right &&
                    a.bottom == b.bottom)
            << what << ", control " << index << ": moved (" << a.left << ", " << a.top << ", "
            << a.right << ", " << a.bottom << "), fresh (" << b.left << ", " << b.top << ", "
            << b.right << ", " << b.bottom << ")";
        EXPECT_EQ(moved.fontHeights[index], fresh.fontHeights[index])
            << what << ", control " << index;
    }
}

std::vector<platform::Control*> controlsOf(ui::frmHarrwerk& form) {
    return {&form.lblDatum(), &form.lblZeit(), &form.lblNochZeit(), &form.lblId(0),
            &form.lblId(1),   &form.cmdEnde(), &form.cmdSet()};
}

std::vector<platform::Control*> controlsOf(ui::frmEinstellen& dialog) {
    std::vector<platform::Control*> controls{&dialog.Calendar1(), &dialog.cmdOk(),
                                             &dialog.cmdBreak()};
    for (int index = 0; index < 3; ++index) {
        controls.push_back(&dialog.txtTime(index));
    }
    for (int index = 0; index < 4; ++index) {
        controls.push_back(&dialog.lblInfo(index));
    }
    return controls;
}

void moveToScreenOf(platform::Window& window, unsigned dpi) {
    HWND handle = dynamic_cast<Win32Window&>(window).handle();
    RECT suggested{};
    GetWindowRect(handle, &suggested);
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

} // namespace

// From 100 % to 125 %, on to 150 % and back to 100 %: each time both windows are what a start
// at that scale shows, to the pixel, with the countdown's widest line in full.
TEST_F(UiTest, Win32MovedToAScreenOfAnotherScaleBothWindowsAreWhatAStartThereShows) {
    toolkit.setTwipsPerPixelX(0); // the screen's own, which a move to another screen changes
    clock.set(2003, 10, 11, 10, 55, 51);
    start();
    form->Timer1_Timer();
    form->cmdSet_Click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    const unsigned screen =
        static_cast<unsigned>(std::lround(1440.0 / form->window().twipsPerPixelX()));
    for (const unsigned dpi : {screen * 5 / 4, screen * 3 / 2, screen}) {
        moveToScreenOf(dialog.window(), dpi);
        moveToScreenOf(form->window(), dpi);
        settle();

        TestToolkit there;
        there.setTwipsPerPixelX(1440.0 / dpi);
        FakeServices freshServices(there, {folder.utf8(), settings::directorySeparator});
        freshServices.clock.current = clock.current;
        ui::frmHarrwerk fresh(freshServices.services);
        fresh.Load();
        fresh.Show();
        fresh.Timer1_Timer();
        const std::string at = std::to_string(dpi) + " DPI";
        EXPECT_EQ(form->lblNochZeit().caption(), fresh.lblNochZeit().caption());
        expectSameShape(shapeOf(form->window(), controlsOf(*form)),
                        shapeOf(fresh.window(), controlsOf(fresh)), "main window at " + at);
        const SIZE fitted = dynamic_cast<Win32Label&>(form->lblNochZeit()).fittedSize();
        EXPECT_GE(sizeOf(form->lblNochZeit()).cx, fitted.cx) << at;
        fresh.cmdSet_Click();
        expectSameShape(
            shapeOf(dialog.window(), controlsOf(dialog)),
            shapeOf(fresh.settingsDialog()->window(), controlsOf(*fresh.settingsDialog())),
            "dialog at " + at);
        fresh.settingsDialog()->cmdBreak_Click();
        settle();
    }
    dialog.cmdBreak_Click();
    settle();
}
