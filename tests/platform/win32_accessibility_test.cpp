// What a screen reader hears: the names Windows' accessibility gives the standard controls.
#include "platform/win32/win32_label.h"
#include "platform/win32/win32_text_box.h"
#include "platform/win32/win32_units.h"
#include "platform/win32/win32_window.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

using namespace platform::win32;

namespace {

std::string accessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    // As a screen reader asks: the window answers WM_GETOBJECT, or the system's proxy for
    // its kind of control does.
    const HRESULT got =
        AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&accessible));
    if (FAILED(got)) {
        char text[64];
        wsprintfA(text, "(no accessible object %08lx)", static_cast<unsigned long>(got));
        return text;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string result;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        result = fromWide(std::wstring_view(name, SysStringLen(name)));
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

class Win32AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

} // namespace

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
