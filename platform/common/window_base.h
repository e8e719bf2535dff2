#pragma once

#include "platform/common/twips.h"
#include "platform/toolkit.h"

#include <functional>
#include <vector>

namespace platform::common {

class ButtonBase;

// A window with a tool-window border or without a taskbar entry serves the main window: it is a
// dialog of the window it is opened from, which the window system shows no taskbar button for,
// places over that window and keeps above it.
inline bool isDialog(const WindowDesign& design) {
    return design.border == WindowBorder::FixedToolWindow || !design.inTaskbar;
}

// The rules of a window that no toolkit decides: closing through the query, which window a
// message box belongs to, how wide the client area is for an outer width, and lengths in twips
// at the window's resolution. A binding maps the rest onto its toolkit, whose dialog manager
// gives Enter, Esc and the focus their meaning.
class WindowBase : public Window {
public:
    ~WindowBase() override;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // Every way of closing ends here: the program's own, the close box, Alt+F4, the system
    // menu, another program asking, the end of the session. While the question is open, the
    // window is still deciding: another attempt is refused, not asked again.
    bool unload() final;
    // The user logs off or shuts down, and the system lets the program ask: the window asks as
    // for every other close, whatever the reason. Returns whether the session may end, which
    // for a window that asks means that it has closed; a window that asks nothing goes with
    // the program.
    bool endSession();
    // The same for each of the program's windows in turn, for a system that asks the program
    // once; the first that refuses keeps the session.
    static bool endSessionOfEveryWindow();
    // The session ends where the system lets no program ask (it tells the program to end):
    // each window that would ask closes without the question, as after "Ja". Returns whether
    // one did.
    static bool endSessionUnasked();
    void setOnQueryUnload(std::function<CloseAnswer()> handler) final {
        m_onQueryUnload = std::move(handler);
    }
    void setOnUnload(std::function<void()> handler) final { m_onUnload = std::move(handler); }
    void setOnRescale(std::function<void()> handler) final { m_onRescale = std::move(handler); }
    int outerWidth() const final {
        return m_twips.fromPixels(clientPixelWidth() + framePixelWidth());
    }
    // The client area is the outer width less the window system's frame, as long as that frame
    // is no wider than the one the windows were designed in, 3 pixels a side. A wider frame
    // (xfwm4's default theme draws 5 pixels a side, Windows 10 more) would eat into the
    // controls at the right, which the design leaves only that much room: there the client
    // area keeps the width the design gives it, and the window grows by the difference.
    void setOuterWidth(int twips) final;
    double twipsPerPixelX() const final { return m_twips.perPixel(); }

    const Twips& twips() const { return m_twips; }

    // The window a message box or a newly shown window belongs to: the program's window that
    // was active last, while it is shown, or else the first one made of those shown, which is
    // the main window whenever it is shown. Nothing when the program shows no window.
    static WindowBase* owner();

protected:
    explicit WindowBase(Twips twips);
    // The window moved to a screen of another resolution.
    void setTwips(Twips twips) { m_twips = twips; }
    // The window stands as made at its new resolution: its owner lays it out again.
    void rescaled();
    // The window system made this the active window.
    void activated();

    void keepButton(ButtonBase& button) { m_buttons.push_back(&button); }
    const std::vector<ButtonBase*>& buttons() const { return m_buttons; }

    // The client area's width, and how much the window system's frame adds to it, in pixels
    // as they stand now.
    virtual int clientPixelWidth() const = 0;
    virtual int framePixelWidth() const = 0;
    virtual void setClientPixelWidth(int pixels) = 0;

private:
    // Hides the window and tells its owner; the window may be gone afterwards.
    void close();

    Twips m_twips;
    std::vector<ButtonBase*> m_buttons;
    std::function<CloseAnswer()> m_onQueryUnload;
    bool m_asking{false};
    std::function<void()> m_onUnload;
    std::function<void()> m_onRescale;
};

} // namespace platform::common
