// What a text box promises on every binding: whatever way text arrives, typed, pasted or set
// from outside the program (an assistive tool, another program), each character passes the
// key-press handler as a typed one does, and the box takes only what the handler passes on.
#include "binding.h"
#include "core/utf16.h"
#include "designs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A time field whose handler takes digits and Backspace and refuses the rest, as the settings
// dialog's does, noting every character it sees.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->show();
        binding::activate(*window);
        box.setOnKeyPress([this](std::uint32_t code) -> std::uint32_t {
            seen.push_back(code);
            return (code >= '0' && code <= '9') || code == 8 ? code : 0;
        });
    }

    // The ways text comes into the box: typed, pasted, and set whole from outside the program.
    enum class Way { Typed, Pasted, FromOutside };
    void deliver(Way way, const std::u32string& text) {
        switch (way) {
        case Way::Typed:
            binding::type(box, text);
            break;
        case Way::Pasted:
            binding::paste(box, text);
            break;
        case Way::FromOutside: {
            std::u16string units;
            for (const char32_t character : text) {
                core::appendUtf16(units, character);
            }
            binding::setTextFromOutside(box, core::toUtf8(units));
            break;
        }
        }
    }

    std::unique_ptr<platform::Toolkit> toolkit = binding::makeToolkit(15);
    std::unique_ptr<platform::Window> window = toolkit->createWindow(designs::testWindow);
    platform::TextBox& box = window->addTextBox(designs::timeField());
    std::vector<std::uint32_t> seen;
};

} // namespace

TEST_F(TextBoxTest, TextFromEveryWayInPassesTheHandlerAsTyped) {
    struct Case {
        const char* name;
        Way way;
        const char* before;
        std::u32string text;
        std::vector<std::uint32_t> seen;
        const char* expected;
    };
    const Case cases[] = {
        {"typed", Way::Typed, "", U"4x2", {'4', 'x', '2'}, "42"},
        {"typed Backspace", Way::Typed, "42", U"\b", {8}, "4"},
        {"pasted", Way::Pasted, "", U"4x2", {'4', 'x', '2'}, "42"},
        {"digits for the whole text", Way::FromOutside, "11", U"42", {'4', '2'}, "42"},
        {"a digit and a letter for the whole text", Way::FromOutside, "11", U"x5", {'x', '5'}, "5"},
        {"letters alone keep the text", Way::FromOutside, "11", U"ab", {'a', 'b'}, "11"},
        {"a letter inserted between the digits", Way::FromOutside, "12", U"1a2", {'a'}, "12"},
        {"a digit deleted, nothing typed", Way::FromOutside, "12", U"2", {}, "2"},
        // A character beyond the first 65536 is seen once, whole.
        {"a character beyond the first 65536", Way::FromOutside, "", U"\U0001F600", {0x1F600}, ""},
        // What does not fit is cut off before the handler sees it, as typing would stop.
        {"no more than the box holds", Way::FromOutside, "", U"123", {'1', '2'}, "12"},
    };
    for (const Case& c : cases) {
        box.setText(c.before);
        seen.clear();
        deliver(c.way, c.text);
        binding::settle();
        EXPECT_EQ(seen, c.seen) << c.name;
        EXPECT_EQ(box.text(), c.expected) << c.name;
    }
}

TEST_F(TextBoxTest, TheProgramsOwnTextIsTakenAsItIs) {
    box.setText("x7");
    EXPECT_EQ(box.text(), "x7");
    EXPECT_TRUE(seen.empty());
}
