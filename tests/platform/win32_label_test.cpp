// The Win32 labels: fitting to every line, painting a new caption whole in WM_PAINT, labels
// drawn over each other, and what screen readers and other programs read.
#include "binding.h"
#include "designs.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_label.h"
#include "platform/win32/win32_window.h"
#include "win32_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform::win32;
using designs::creditLabel;
using designs::testWindow;

namespace {

platform::LabelDesign framedLabel() {
    return {"",
            {300, 300, 165, 420},
            platform::Colour{224, 224, 224},
            {},
            true,
            platform::Alignment::Centre,
            true,
            {"MS Sans Serif", 13.5}};
}

// The label painted into a bitmap that held something else before, pixel by pixel.
std::vector<COLORREF> printed(HWND label, COLORREF before) {
    RECT client{};
    GetClientRect(label, &client);
    const WindowDc screen(nullptr);
    const UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    const Selection selected(memory.get(), bitmap.get());
    const UniqueBrush fill(CreateSolidBrush(before));
    FillRect(memory.get(), &client, fill.get());
    SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            pixels.push_back(GetPixel(memory.get(), x, y));
        }
    }
    return pixels;
}

RECT updateBox(HWND window) {
    RECT box{};
    GetUpdateRect(window, &box, FALSE);
    return box;
}

} // namespace

TEST(Win32Label, ItalicTextKeepsItsLastGlyphInside) {
    Win32Window window(testWindow, 15.0);
    platform::LabelDesign design = framedLabel();
    design.border = false;
    design.font = {"Arial", 12, true, true};
    auto& label = dynamic_cast<Win32Label&>(window.addLabel(design));
    label.setCaption("Hier die Sekunden einstellen");
    EXPECT_GE(binding::pixelSize(label).width,
              binding::textWidth(label, "Hier die Sekunden einstellen"));
}

// A new caption is painted in WM_PAINT, the whole label at once, also when the countdown hides
// the label around the change and shows it again; the same caption again paints nothing.
TEST(Win32Label, ANewCaptionIsPaintedWholeAndTheSameOneNotAtAll) {
    Win32Window window(testWindow, 15.0);
    auto& label = dynamic_cast<Win32Label&>(window.addLabel(framedLabel()));
    label.setCaption("Es sind noch 9 Tage,\r\n01 Stunden\r\nbis zum");
    window.show();
    UpdateWindow(window.handle());
    UpdateWindow(label.handle());
    RECT client{};
    GetClientRect(label.handle(), &client);
    // Whatever the label paints shows up on this marker; whatever it leaves keeps it.
    const COLORREF marker = RGB(1, 2, 3);
    const auto mark = [&] {
        const WindowDc dc(label.handle());
        const UniqueBrush fill(CreateSolidBrush(marker));
        FillRect(dc.get(), &client, fill.get());
    };
    const auto onScreen = [&] {
        const WindowDc dc(label.handle());
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                pixels.push_back(GetPixel(dc.get(), x, y));
            }
        }
        return pixels;
    };
    const std::vector<COLORREF> untouched(static_cast<std::size_t>(client.right * client.bottom),
                                          marker);

    mark();
    label.setVisible(false);
    label.setCaption("Es sind noch 9 Tage,\r\n00 Stunden\r\nbis zum");
    label.setVisible(true);
    EXPECT_EQ(onScreen(), untouched) << "nothing is drawn before the handler returns";
    RECT box = updateBox(label.handle());
    EXPECT_TRUE(EqualRect(&box, &client)) << "the whole label waits for its paint";
    UpdateWindow(label.handle());
    EXPECT_EQ(onScreen(), printed(label.handle(), marker)) << "then it shows the caption whole";
    EXPECT_TRUE(IsWindowVisible(label.handle()));

    mark();
    label.setCaption("Es sind noch 9 Tage,\r\n00 Stunden\r\nbis zum");
    box = updateBox(label.handle());
    EXPECT_TRUE(IsRectEmpty(&box)) << "the same caption again paints nothing";
    UpdateWindow(label.handle());
    EXPECT_EQ(onScreen(), untouched);
}

TEST(Win32Label, TransparentLabelsOverEachOtherPaintTheSameWhateverWasThere) {
    Win32Window window(testWindow, 15.0);
    auto& dark = dynamic_cast<Win32Label&>(window.addLabel(creditLabel(0, {64, 64, 64})));
    auto& light = dynamic_cast<Win32Label&>(window.addLabel(creditLabel(15, {224, 224, 224})));
    window.show();
    for (Win32Label* label : {&dark, &light}) {
        // Drawn over black or over white, and again over its own earlier picture, a
        // transparent label shows the same pixels: nothing of what was there shines through.
        const std::vector<COLORREF> overBlack = printed(label->handle(), RGB(0, 0, 0));
        const std::vector<COLORREF> overWhite = printed(label->handle(), RGB(255, 255, 255));
        EXPECT_EQ(overBlack, overWhite);
        // Both texts show: the dark one and the light one above it.
        const auto count = [&overBlack](COLORREF colour) {
            return std::count(overBlack.begin(), overBlack.end(), colour);
        };
        EXPECT_GT(count(RGB(64, 64, 64)), 0);
        EXPECT_GT(count(RGB(224, 224, 224)), 0);
    }
}

TEST(Win32Label, NamesWrittenRightToLeftKeepTheGermanReadingOrder) {
    const char* const line = " Heute ist السبت, der 11. أكتوبر 2003 ";
    // A mark after each Arabic name keeps the number after it from joining its run.
    EXPECT_EQ(drawnCaption(line), L" Heute ist السبت\u200E, der 11. أكتوبر\u200E 2003 ");
    EXPECT_EQ(drawnCaption("Es sind noch 9 Tage,\r\nbis zum"), L"Es sind noch 9 Tage,\r\nbis zum");
    Win32Window window(testWindow, 15.0);
    auto& label = dynamic_cast<Win32Label&>(window.addLabel(framedLabel()));
    label.setCaption(line);
    EXPECT_EQ(windowText(label.handle()), line) << "the marks are only drawn";
}

namespace {

std::vector<HWND> renamed;

void CALLBACK noteRenamed(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG /*object*/,
                          LONG /*child*/, DWORD /*thread*/, DWORD /*time*/) {
    renamed.push_back(window);
}

} // namespace

TEST(Win32Label, ScreenReadersHearOfEachNewCaptionAndReadItWhenTheyAsk) {
    Win32Window window(testWindow, 15.0);
    auto& label = dynamic_cast<Win32Label&>(window.addLabel(framedLabel()));
    window.show();
    win32_input::settle();
    renamed.clear();
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &noteRenamed,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    label.setCaption("eins\r\nzwei");
    win32_input::settle();
    UnhookWinEvent(hook);
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), label.handle()), renamed.end());

    EXPECT_EQ(SendMessageW(label.handle(), WM_GETTEXTLENGTH, 0, 0), 10);
    wchar_t text[4]{};
    EXPECT_EQ(SendMessageW(label.handle(), WM_GETTEXT, 4, reinterpret_cast<LPARAM>(text)), 3)
        << "as much as fits, with room for the end";
    EXPECT_STREQ(text, L"ein");
    EXPECT_EQ(windowText(label.handle()), "eins\r\nzwei");
}

TEST(Win32Label, OtherProgramsReadEachCaptionAsTheWindowText) {
    Win32Window window(testWindow, 15.0);
    auto& label = dynamic_cast<Win32Label&>(window.addLabel(framedLabel()));
    window.show();
    // GetWindowText in another process reads the text the window stored, without asking the
    // window; InternalGetWindowText reads it the same way from inside.
    const auto stored = [&label] {
        wchar_t text[64]{};
        const int length = InternalGetWindowText(label.handle(), text, 64);
        return std::wstring(text, static_cast<std::size_t>(length));
    };
    for (const char* caption :
         {" Jetzt ist es 08:30:15 Uhr ", " Jetzt ist es 08:30:16 Uhr ", "eins\r\nzwei", ""}) {
        label.setCaption(caption);
        win32_input::settle();
        EXPECT_EQ(stored(), toWide(caption));
    }
}
