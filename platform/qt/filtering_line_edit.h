#pragma once

#include "platform/common/typed_text.h"

#include <QClipboard>
#include <QLineEdit>

namespace platform::qt {

// A line edit that lets a handler see, change or discard every character that would be
// typed into it, the way a text box's key-press event does. Keys that edit or move (Delete,
// the cursor keys, Home, End, with Shift or Ctrl) keep their normal function and never reach
// the handler, whatever text the platform sends with them (X11 sends 0x7F with Delete).
// Text arrives by keys, and also by a paste, a drop, an input method (which is also how
// on-screen keyboards and composed characters such as "²" come), on X11 a middle-click paste
// of the selection, and through the accessibility interface, which dictation tools use: all of
// it passes the handler as if typed (qt_text_box.cpp).
class FilteringLineEdit final : public QLineEdit {
public:
    explicit FilteringLineEdit(QWidget* parent);

    common::KeyPressHandler onKeyPress;

    // The program's own text is taken as it is (the field cuts it to its length first).
    void setTextAsIs(const QString& text);

    // What assistive tools need of the field beyond Qt's line edit (text_box_accessible.cpp):
    // where the character at offset is drawn, in the widget's coordinates, and whether the
    // field is giving up its selection as the focus leaves it.
    QRect characterRect(int offset) const;
    bool leaving() const { return m_leaving; }

protected:
    // When the field selects its text and gives the selection up, told as screen readers
    // need it (text_box_accessible.cpp).
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString passed(const QString& text) const;
    // Inserts the clipboard's text (or the selection's) as if it were typed.
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    static bool editsOrMoves(const QKeyEvent& event);
    void takeSetText(const QString& text);

    QString m_text; // as the field held it after the last change
    bool m_leaving{false};
};

} // namespace platform::qt
