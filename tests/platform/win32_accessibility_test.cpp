// What a screen reader hears: the names Windows' accessibility gives the standard controls.
#include "designs.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_label.h"
#include "platform/win32/win32_text_box.h"
#include "platform/win32/win32_units.h"
#include "platform/win32/win32_window.h"
#include "win32_accessible.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform::win32;
using designs::creditLabel;

namespace {

class Win32AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

// The window's client area as it is on the screen, pixel by pixel.
std::vector<COLORREF> clientPixels(HWND window) {
    UpdateWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(window, &client);
    const WindowDc dc(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            pixels.push_back(GetPixel(dc.get(), x, y));
        }
    }
    return pixels;
}

} // namespace

// Windows' accessibility names a window of its dialog class a dialog (Wine's names every
// window's client area alike, so what is checked here is the class).
TEST(Win32Accessibility, BothWindowsAreOfTheSystemsDialogClass) {
    Win32Window main(designs::testWindow, 15.0);
    Win32Window dialog(designs::dialogWindow, 15.0);
    dialog.addButton(designs::button("&Ok", 100, platform::ButtonRole::Default));
    main.show();
    dialog.show();
    EXPECT_EQ(realClassName(main.handle()), "#32770");
    EXPECT_EQ(realClassName(dialog.handle()), "#32770");
    // Otherwise the dialog reads as Windows reads any window: its name and its controls.
    EXPECT_EQ(accessibleName(dialog.handle()), "Test");
    EXPECT_EQ(shownElements(dialog.handle()), std::vector<std::string>{"Ok"});
}

TEST_F(Win32AccessibilityTest, ADecorativeLabelIsDrawnAsDesignedButListedNowhere) {
    // A credit line with a light copy, twice: once with the copy as an ordinary label. The
    // copy lies far enough off that some of its glyphs lie beyond the dark label.
    Win32Window plain(designs::testWindow, 15.0);
    plain.addLabel(creditLabel(0, {64, 64, 64}, false));
    plain.addLabel(creditLabel(120, {224, 224, 224}, false));
    Win32Window engraved(designs::testWindow, 15.0);
    engraved.addLabel(creditLabel(0, {64, 64, 64}, false));
    engraved.addLabel(creditLabel(120, {224, 224, 224}, true));

    plain.show();
    const std::vector<COLORREF> expected = clientPixels(plain.handle());
    const std::vector<std::string> both = shownElements(plain.handle());
    plain.hide();
    engraved.show();
    EXPECT_EQ(clientPixels(engraved.handle()), expected) << "drawn as before, to the pixel";
    EXPECT_GT(std::count(expected.begin(), expected.end(), RGB(224, 224, 224)), 0);
    EXPECT_EQ(both, (std::vector<std::string>{"Korvendahl 2003", "Korvendahl 2003"}));
    EXPECT_EQ(shownElements(engraved.handle()), std::vector<std::string>{"Korvendahl 2003"});
}

TEST_F(Win32AccessibilityTest, LabelsButtonsAndFieldsAreNamed) {
    Win32Window window({"Einstellungen", 5775, 7320, platform::WindowBorder::FixedToolWindow, false,
                        false, false, platform::Font{"MS Sans Serif", 12}},
                       15.0);
    auto& button = window.addButton(
        {"&Abbrechen", {2880, 6840, 1635, 435}, platform::ButtonRole::Cancel, {"Arial", 12}});
    auto& field = window.addTextBox({{3780, 4980, 615, 435}, platform::Alignment::Right, 2, {}});
    auto& label = dynamic_cast<Win32Label&>(window.addLabel({"Hier die Stunde einstellen",
                                                             {765, 5100, 2880, 270},
                                                             std::nullopt,
                                                             {},
                                                             false,
                                                             platform::Alignment::Right,
                                                             true,
                                                             {"Arial", 12, true, true}}));
    label.setLabelFor(field);
    auto& countdown = dynamic_cast<Win32Label&>(window.addLabel({"",
                                                                 {2393, 1080, 165, 420},
                                                                 platform::Colour{224, 224, 224},
                                                                 {},
                                                                 true,
                                                                 platform::Alignment::Centre,
                                                                 true,
                                                                 {"MS Sans Serif", 13.5}}));
    countdown.setCaption("Es sind noch 9 Tage,\r\nbis zum");
    window.show();

    EXPECT_EQ(accessibleName(dynamic_cast<ChildControl&>(button).handle()), "Abbrechen");
    EXPECT_EQ(accessibleName(label.handle()), "Hier die Stunde einstellen");
    EXPECT_EQ(accessibleName(dynamic_cast<ChildControl&>(field).handle()),
              "Hier die Stunde einstellen");
    EXPECT_EQ(accessibleName(countdown.handle()), "Es sind noch 9 Tage,\r\nbis zum");
}
