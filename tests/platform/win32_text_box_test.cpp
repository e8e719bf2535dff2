// The Win32 text boxes: every typed character passes the key handler first, whole, and
// pasted text passes it too.
#include "designs.h"
#include "platform/win32/win32_text_box.h"
#include "platform/win32/win32_window.h"
#include "win32_messages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::win32;
using designs::testWindow;

namespace {

const platform::TextBoxDesign timeField{
    {3780, 4980, 615, 435}, platform::Alignment::Right, 2, {"Arial", 18, true}};

// Digits and Backspace pass; anything else is refused, and a letter "a" becomes "1" to show
// that the handler can change what is typed.
struct KeyLog {
    std::vector<std::uint32_t> seen;
    std::uint32_t operator()(std::uint32_t code) {
        seen.push_back(code);
        if (code == 'a') {
            return '1';
        }
        return (code >= '0' && code <= '9') || code == 8 ? code : 0;
    }
};

class Win32TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        box.setOnKeyPress([this](std::uint32_t code) { return keys(code); });
        box.setFocus();
    }

    Win32Window window{testWindow, 15.0};
    Win32TextBox& box = dynamic_cast<Win32TextBox&>(window.addTextBox(timeField));
    KeyLog keys;
};

} // namespace

TEST_F(Win32TextBoxTest, TheHandlerSeesEveryTypedCharacterAndDecides) {
    struct Case {
        const char* name;
        std::wstring typed; // code units as they arrive
        std::vector<std::uint32_t> seen;
        std::string text;
    };
    const std::vector<Case> cases{
        {"digits pass", L"42", {'4', '2'}, "42"},
        {"a letter is refused", L"4x", {'4', 'x'}, "4"},
        {"the handler may change a character", L"a", {'a'}, "1"},
        {"Backspace passes and deletes", L"42\b", {'4', '2', 8}, "4"},
        {"at most two characters", L"123", {'1', '2', '3'}, "12"},
        {"Ctrl+V arrives as 22 and is refused", L"\x16", {22}, ""},
        {"a code unit beyond 255", L"\x0663", {0x0663}, ""},
        // A surrogate pair is one character, seen once, whole.
        {"a character beyond the first 65536", L"\xD83D\xDE00", {0x1F600}, ""},
        {"an unpaired surrogate",
         L"\xD83D"
         L"5",
         {0xD83D, '5'},
         "5"},
    };
    for (const Case& c : cases) {
        box.setText("");
        keys.seen.clear();
        for (const wchar_t unit : c.typed) {
            win32_input::typeUnit(box.handle(), unit);
        }
        EXPECT_EQ(keys.seen, c.seen) << c.name;
        EXPECT_EQ(box.text(), c.text) << c.name;
    }
}

TEST_F(Win32TextBoxTest, TabEnterAndEscDoNotReachTheHandler) {
    for (const UINT key : {VK_TAB, VK_RETURN, VK_ESCAPE}) {
        win32_input::pressKey(box.handle(), key);
    }
    EXPECT_TRUE(keys.seen.empty());
}

TEST_F(Win32TextBoxTest, PastedTextPassesTheHandlerCharacterByCharacter) {
    ASSERT_TRUE(win32_input::setClipboard(box.handle(), L"1x2"));
    SendMessageW(box.handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(keys.seen, (std::vector<std::uint32_t>{'1', 'x', '2'}));
    EXPECT_EQ(box.text(), "12");
}

TEST_F(Win32TextBoxTest, TextIsUtf8BothWays) {
    box.setText("ä7");
    EXPECT_EQ(box.text(), "ä7");
}
