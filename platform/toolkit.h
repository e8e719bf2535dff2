#pragma once

#include "core/clock_reading.h"
#include "core/date_time.h"
#include "core/regional_settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The window toolkit as the program's windows see it. Every length is in twips (1/1440 inch);
// texts are UTF-8, and CR LF in a caption starts a new line. A binding implements these
// classes on a real toolkit; the windows never see which one.
namespace platform {

struct Colour {
    std::uint8_t red{0};
    std::uint8_t green{0};
    std::uint8_t blue{0};
};

struct Font {
    std::string family;
    double points{8.25};
    bool bold{false};
    bool italic{false};
};

enum class Alignment { Left, Centre, Right };

struct Bounds {
    int left{0};
    int top{0};
    int width{0};
    int height{0};
};

class Control {
public:
    virtual ~Control() = default;
    virtual int left() const = 0;
    virtual void setLeft(int twips) = 0;
    virtual int top() const = 0;
    virtual void setTop(int twips) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

struct LabelDesign {
    std::string caption;
    Bounds bounds;
    std::optional<Colour> background; // none: transparent
    std::optional<Colour> foreground; // none: the system's text colour
    bool border{false};
    Alignment alignment{Alignment::Left};
    bool autoSize{false};
    Font font;
    // Only drawn: a transparent copy that gives another label its look. Assistive tools do
    // not see it, so that they read the text once.
    bool decorative{false};
};

// A label shows its caption line by line, each line whole as it stands or clipped at the
// label's edge, never broken. What it promises, whichever toolkit draws it:
// - The window shows the caption set last, all of it at once: a caption is never seen half
//   drawn, and a label hidden while its caption changes and shown again in the same handler
//   shows only the new caption.
// - isVisible() is the visibility set last.
// - Setting the caption it already has changes nothing.
// - While auto-size is on, the label fits its size to the caption at once, keeping its left
//   and top edge, so that a handler can read the new size; turned off, it keeps its current
//   size and clips.
// - Assistive tools read the caption as the label's name, and hear of each change, unless
//   the label is decorative.
// - A colour the design leaves open is the system's, and follows the user's colour scheme
//   when it changes; a designed colour stays whatever the scheme.
class Label : public Control {
public:
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setAutoSize(bool autoSize) = 0;
    // Names the control for assistive tools (a screen reader reads the label with it).
    virtual void setLabelFor(Control& control) = 0;
};

// Enter presses the focused button, or the default button when the focus is elsewhere; that
// button is also the one drawn as the default. Esc presses the cancel button.
enum class ButtonRole { Normal, Default, Cancel, DefaultAndCancel };

struct ButtonDesign {
    std::string caption; // "&" marks the access key
    Bounds bounds;
    ButtonRole role{ButtonRole::Normal};
    Font font;
};

class Button : public Control {
public:
    virtual void setOnClick(std::function<void()> handler) = 0;
    virtual void click() = 0;
    virtual void setFocus() = 0;
    virtual bool hasFocus() const = 0;
};

struct TextBoxDesign {
    Bounds bounds;
    Alignment alignment{Alignment::Left};
    int maxLength{0}; // 0: unlimited
    Font font;
};

class TextBox : public Control {
public:
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    // Receives the code of every typed character and returns the code to pass on; 0
    // discards the key. Keys that edit or move (Delete, the cursor keys, Home, End), Tab,
    // Enter and Esc do not pass through it; pasted text does, character by character. The
    // context menu offers Paste whenever the clipboard holds text.
    virtual void setOnKeyPress(std::function<std::uint32_t(std::uint32_t)> handler) = 0;
    virtual void setFocus() = 0;
    virtual bool hasFocus() const = 0;
};

struct CalendarDesign {
    Bounds bounds;
};

// A month calendar. Setting one part selects that date; a day beyond the end of the month
// is shortened to its last day. Turning the page to another month moves the selection to
// the same day of that month.
class Calendar : public Control {
public:
    virtual std::int16_t year() const = 0;
    virtual std::int16_t month() const = 0;
    virtual std::int16_t day() const = 0;
    virtual void setYear(std::int16_t year) = 0;
    virtual void setMonth(std::int16_t month) = 0;
    virtual void setDay(std::int16_t day) = 0;
    // Whether the user has picked a day since the calendar was made: clicked one, the
    // selected one too, or moved the selection with the keys or by turning the page.
    virtual bool picked() const = 0;
    // Assistive tools read the selected date in full, as the long date of these regional
    // settings reads it. (A system's own calendar may read it as the system's settings do.)
    virtual void setRegionalSettings(const core::RegionalSettings& settings) = 0;
};

// A window's own background is the system's, and follows the user's colour scheme.
enum class WindowBorder { FixedSingle, FixedToolWindow };

struct WindowDesign {
    std::string caption;
    int clientWidth{0};
    int clientHeight{0};
    WindowBorder border{WindowBorder::FixedSingle};
    bool closeBox{true};
    bool inTaskbar{true};
    bool programIcon{true};
    std::optional<Font> font; // the default font of the window's controls
};

enum class CloseAnswer { Close, Cancel };

class Window {
public:
    virtual ~Window() = default;

    // Controls belong to the window. Focusable controls are visited by Tab in the order in
    // which they are added.
    virtual Label& addLabel(const LabelDesign& design) = 0;
    virtual Button& addButton(const ButtonDesign& design) = 0;
    virtual TextBox& addTextBox(const TextBoxDesign& design) = 0;
    virtual Calendar& addCalendar(const CalendarDesign& design) = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // Asks the query handler first; closes when it answers Close (or there is none) and then
    // calls the unload handler. Returns whether the window closed.
    virtual bool unload() = 0;
    // Asked on every attempt to close: the close box, the system, or unload().
    virtual void setOnQueryUnload(std::function<CloseAnswer()> handler) = 0;
    virtual void setOnUnload(std::function<void()> handler) = 0;

    virtual std::string caption() const = 0;
    // The outer width includes the frame the window system draws around the client area.
    virtual int outerWidth() const = 0;
    virtual void setOuterWidth(int twips) = 0;
    // The resolution of the screen the window is on.
    virtual double twipsPerPixelX() const = 0;
    // The window moved to a screen of another resolution, and now stands as if it had been
    // made there: its size and its controls' places as designed, each label that fits its
    // caption fitted anew. The handler lays the window out again, as after it was made.
    virtual void setOnRescale(std::function<void()> handler) = 0;
};

// A timer calls its handler once each time it is started, on the user-interface thread between
// the other events. It is created stopped, so that nothing ticks before its owner is ready for it.
class Timer {
public:
    virtual ~Timer() = default;
    // The handler runs once, no sooner than this many milliseconds from now and as soon after as
    // the system allows; a tick still due is dropped. The handler may start the timer again.
    virtual void start(int milliseconds) = 0;
    // Drops the tick still due, if any.
    virtual void stop() = 0;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;
    virtual std::unique_ptr<Window> createWindow(const WindowDesign& design) = 0;
    virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTick) = 0;
    // Runs the task once control is back in the event loop, after the current handler.
    virtual void defer(std::function<void()> task) = 0;
    virtual core::RegionalSettings regionalSettings() const = 0;
    // The handler hears of each change of the user's regional settings while the program runs;
    // regionalSettings() then gives the new ones. One handler at a time; an empty one ends it.
    virtual void setOnRegionalSettingsChanged(std::function<void()> handler) = 0;
    // Ends the program with this exit status once the current handler returns.
    virtual void quit(int status) = 0;
};

// The local clock: the second it shows, and how far into that second it is.
class Clock {
public:
    virtual ~Clock() = default;
    virtual core::ClockReading read() = 0;
};

enum class Answer { Yes, No };

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Modal, with a question icon and the buttons Yes and No; Esc answers No.
    virtual Answer ask(const std::string& text, const std::string& title) = 0;
    // Modal, with a warning icon and an OK button.
    virtual void warn(const std::string& text, const std::string& title) = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// Where the program is, a fact of the file system.
struct ProgramLocation {
    // The folder that holds the program's executable file, as the exact bytes the system names
    // it by (UTF-8 on Windows). Nothing when the system cannot tell.
    std::optional<std::string> directory;
    char separator{'/'};
    // The user's own folder for the settings file, for a program whose folder takes none.
    // Nothing when it is unknown: then the file stays beside the program.
    std::optional<std::string> userDirectory{};
};

// What the windows are given: the toolkit and the services that tests replace.
struct Services {
    Toolkit& toolkit;
    Clock& clock;
    MessageBox& messageBox;
    Beeper& beeper;
    ProgramLocation location;
};

} // namespace platform
