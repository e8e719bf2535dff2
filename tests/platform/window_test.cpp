// What a window promises on every binding: which button Enter and Esc press, and that the one
// Enter presses is the one that looks like it.
#include "binding.h"
#include "designs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ButtonRole;
using Key = binding::Key;

namespace {

// A window with three buttons and a text box, each button noting its presses.
class WindowTest : public ::testing::Test {
protected:
    platform::Button& addButton(const char* caption, int left, ButtonRole role) {
        platform::Button& button = window->addButton(designs::button(caption, left, role));
        button.setOnClick([this, caption] { pressed.emplace_back(caption); });
        return button;
    }

    std::unique_ptr<platform::Toolkit> toolkit = binding::makeToolkit(15);
    std::unique_ptr<platform::Window> window = toolkit->createWindow(designs::testWindow);
    platform::Button& first = addButton("&Fertig", 100, ButtonRole::Normal);
    platform::TextBox& field = window->addTextBox(designs::timeField());
    platform::Button& ok = addButton("&Ok", 1300, ButtonRole::Default);
    platform::Button& cancel = addButton("&Abbrechen", 2500, ButtonRole::Cancel);
    std::vector<std::string> pressed;
};

} // namespace

TEST_F(WindowTest, EnterPressesTheFocusedButtonOrElseTheDefaultAndEscTheCancelButton) {
    window->show();
    binding::activate(*window);
    struct Case {
        const char* name;
        std::function<void()> focus;
        Key key;
        const char* expected;
    };
    const Case cases[] = {
        {"Enter on a button presses it", [this] { first.setFocus(); }, Key::Enter, "&Fertig"},
        {"Enter in a text box presses the default button", [this] { field.setFocus(); }, Key::Enter,
         "&Ok"},
        {"Enter on the cancel button presses it", [this] { cancel.setFocus(); }, Key::Enter,
         "&Abbrechen"},
        {"Esc presses the cancel button", [this] { field.setFocus(); }, Key::Escape, "&Abbrechen"},
        {"Esc on another button too", [this] { ok.setFocus(); }, Key::Escape, "&Abbrechen"},
    };
    for (const Case& c : cases) {
        pressed.clear();
        c.focus();
        binding::press(*window, c.key);
        EXPECT_EQ(pressed, std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST_F(WindowTest, TheButtonThatEnterPressesLooksLikeIt) {
    window->show();
    binding::activate(*window);
    field.setFocus();
    binding::settle();
    EXPECT_TRUE(binding::looksLikeDefault(ok)) << "the default button, from a text box";
    EXPECT_FALSE(binding::looksLikeDefault(first));
    first.setFocus();
    binding::settle();
    EXPECT_TRUE(binding::looksLikeDefault(first)) << "a focused button";
    EXPECT_FALSE(binding::looksLikeDefault(ok));
    EXPECT_FALSE(binding::looksLikeDefault(cancel));
}

TEST(MessageBox, EscAnswersNoAndEnterTheDefaultYes) {
    const auto toolkit = binding::makeToolkit(15);
    const auto owner = toolkit->createWindow(designs::testWindow);
    owner->show();
    binding::activate(*owner);
    const auto box = binding::makeMessageBox();
    binding::pressInNextBox(Key::Escape);
    EXPECT_EQ(box->ask("... jetzt beenden?", "Programm ..."), platform::Answer::No);
    binding::pressInNextBox(Key::Enter);
    EXPECT_EQ(box->ask("... jetzt beenden?", "Programm ..."), platform::Answer::Yes);
}
