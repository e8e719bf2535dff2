#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

// A line edit that lets a handler see, change or discard every character that would be
// typed into it, the way a text box's key-press event does. Keys that edit or move (Delete,
// the cursor keys, Home, End, with Shift or Ctrl) keep their normal function and never reach
// the handler, whatever text the platform sends with them (X11 sends 0x7F with Delete).
class FilteringLineEdit final : public QLineEdit {
public:
    explicit FilteringLineEdit(QWidget* parent);

    std::function<std::uint32_t(std::uint32_t)> onKeyPress;

    // Inserts the clipboard's text as if it were typed: each character passes the handler.
    void pasteFiltered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The characters of text that the handler passes on, as it changed them.
    QString filtered(const QString& text);
    static bool editsOrMoves(const QKeyEvent& event);
    static bool clipboardHoldsDigitsOnly();
};
