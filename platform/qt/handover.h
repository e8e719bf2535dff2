#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace platform::qt {

// A window the program hides while it is the active one leaves the choice of the next active
// window to the window manager. Under X11 that races with the window the program has just shown
// in its place, which asks to be activated as soon as it is mapped: openbox took the focus from
// it and gave it back (the window manager's own fall-back), and a screen reader announced the
// new window twice. So the leaving window stays mapped until the new one has the focus, a moment
// at most; then no window of the program is left without it.
//
// To the program and the user the leaving window is hidden at once: it takes no input while it
// waits, so that keys typed straight after the one that hid it (a fast typist, key repeat, a
// script) do not reach its buttons. Until the window manager moves the focus they go nowhere,
// as they would to an unmapped window.
class Handover final : public QObject {
public:
    // Starts a hand-over from the leaving window, which must be the active one, to the program's
    // window shown in its place but not active yet. Nothing when there is none, or where the
    // window system needs no hand-over (anywhere but X11): then the window hides at once.
    static Handover* begin(QWidget& leaving);

    // The window goes entirely once hidden: its owner is gone already. Hidden already (the
    // arriving window can take the focus before the leaving window's owner goes), it goes now.
    void deleteWindowAfter();
    // Hides the leaving window now; the hand-over then ends.
    void finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handover(QWidget& leaving, QWidget& arriving);

    QWidget* m_leaving;
    bool m_deleteWindow{false};
    bool m_finished{false};
};

} // namespace platform::qt
