#pragma once

#include "platform/toolkit.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the window tests need of the binding they are built with, so that the same tests run
// on Qt and on Win32. Each binding has its own implementation (binding_qt.cpp,
// binding_win32.cpp).
namespace binding {

std::unique_ptr<platform::MessageBox> makeMessageBox();

// The binding's toolkit, laying windows out at a fixed resolution whatever the screen's, or at
// the screen's own (and following its changes) for 0.
std::unique_ptr<platform::Toolkit> makeToolkit(double twipsPerPixel);

// Lets the events that are waiting and the deferred work run.
void settle();

// Closes a window the way the window system's close box does.
void closeAsWindowSystem(platform::Window& window);

// Runs the event loop until the program is asked to end; returns its exit status.
int runUntilQuit();

// Makes the window the active one, as a user's click into it would.
void activate(platform::Window& window);

enum class Key { Enter, Escape, Right };

// Gives the control the focus, as a user's Tab would.
void focus(platform::Control& control);

// Presses a key in the window's focused control, along the path a real key takes: the window
// is made the active one first, as a user's click would.
void press(platform::Window& window, Key key);

// Presses a key in the next message box that comes up, once it is up and a while has passed,
// as a user who reads it first would; whileShown runs just before.
void pressInNextBox(Key key, int afterMilliseconds = 0, std::function<void()> whileShown = nullptr);

// Types the characters at the end of the box's text, one by one as the keyboard delivers
// them: 8 as Backspace, the other control characters as Ctrl and a letter (Ctrl+V is 22).
void type(platform::TextBox& box, std::u32string_view characters);

// Pastes the text at the end of the box's text, through the clipboard, with the system's own
// paste.
void paste(platform::TextBox& box, const std::u32string& text);

// Sets the box's whole text from outside the program, as an assistive tool or another program
// does: through the accessibility interface on Qt, by WM_SETTEXT on Win32.
void setTextFromOutside(platform::TextBox& box, const std::string& text);

// Tells the program that the user changed the regional settings, as the system does.
void announceRegionalSettingsChange();

// Runs the event loop for a while, so that timers tick for real.
void wait(int milliseconds);

struct PixelSize {
    int width{0};
    int height{0};
};

// The control as it stands on the screen: its size in pixels, and whether it is shown (as far
// as it goes; its window may be hidden).
PixelSize pixelSize(platform::Control& control);
bool shownOnScreen(platform::Control& control);

// The width of a line of text and the height of a line in the label's own font, in pixels.
int textWidth(platform::Label& label, const std::string& text);
int lineHeight(platform::Label& label);

// Turns the calendar's page by a month, as a click on one of its arrows does.
void turnPage(platform::Calendar& calendar, bool forward);

// Clicks the day of the month the calendar shows, as a user does with the mouse.
void clickDay(platform::Calendar& calendar, int day);

// Whether the button is drawn as the one that Enter presses.
bool looksLikeDefault(platform::Button& button);

// Sets the system's colours for the faces of windows and controls and for their text, as the
// user's colour scheme does, and tells the open windows as the system does when it changes.
// restoreColourScheme() brings back the colours from before.
void setColourScheme(platform::Colour face, platform::Colour text);
void restoreColourScheme();

// The control's pixels as they are drawn on the screen, row by row, once painting is done.
std::vector<platform::Colour> drawnPixels(platform::Control& control);

} // namespace binding
