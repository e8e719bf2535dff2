#include "platform/qt/qt_text_box.h"

#include "platform/qt/filtering_line_edit.h"
#include "platform/qt/qt_units.h"
#include "platform/qt/text_box_accessible.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <utility>

namespace platform::qt {

FilteringLineEdit::FilteringLineEdit(QWidget* parent) : QLineEdit(parent) {
    // The user's edits (textEdited) have passed the handlers below already; text set in any
    // other way, as the accessibility interface sets it, is taken as typed here.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_text = text; });
    connect(this, &QLineEdit::textChanged, this, &FilteringLineEdit::takeSetText);
}

void FilteringLineEdit::setTextAsIs(const QString& text) {
    m_text = text.left(maxLength());
    setText(m_text);
}

QString FilteringLineEdit::passed(const QString& text) const {
    return QString::fromStdU16String(common::passAsTyped(text.toStdU16String(), onKeyPress));
}

void FilteringLineEdit::paste(QClipboard::Mode mode) {
    const QString text = passed(QGuiApplication::clipboard()->text(mode));
    if (!isReadOnly() && !text.isEmpty()) {
        insert(text);
    }
}

bool FilteringLineEdit::editsOrMoves(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void FilteringLineEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = editsOrMoves(*event) ? QString() : event->text();
    if (typed.isEmpty() || !onKeyPress) {
        // A key without text of its own keeps its function, except that what a paste key
        // brings is taken as typed: the platform's (Shift+Insert; F18 on X11) and the
        // keyboard's own Paste key, which only some desktops bind. Ctrl+V comes as a
        // character and passes the handler.
        if (event->matches(QKeySequence::Paste) || event->key() == Qt::Key_Paste) {
            paste();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = passed(typed);
    if (text == typed) {
        QLineEdit::keyPressEvent(event);
    } else {
        if (!text.isEmpty()) {
            insert(text);
        }
        event->accept();
    }
}

void FilteringLineEdit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const QString text = passed(event->mimeData()->text());
    if (!text.isEmpty()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insert(text);
    }
    // Accepted as a copy even when nothing was taken, so that no drag moves text out of
    // where it came from.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FilteringLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!onKeyPress) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Only the commit is typed. What the input method composes before is not shown, since
    // showing it would replace the selection with text the handler may refuse; a commit of
    // which nothing is taken replaces nothing, as a refused key does.
    QList<QInputMethodEvent::Attribute> selection;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Selection) {
            selection.append(attribute);
        }
    }
    const QString commit = event->commitString();
    const QString text = passed(commit);
    const bool refused = text.isEmpty() && !commit.isEmpty();
    QInputMethodEvent filtered(QString(), selection);
    filtered.setCommitString(text, refused ? 0 : event->replacementStart(),
                             refused ? 0 : event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

// Assistive tools set the whole text even to insert a few characters; what they insert is
// taken as typed, as a paste is (common::takeAsTypedFromOutside).
void FilteringLineEdit::takeSetText(const QString& text) {
    const QString before = std::exchange(m_text, text);
    if (text == before) {
        return;
    }
    const QString taken = QString::fromStdU16String(
        common::takeAsTypedFromOutside(before.toStdU16String(), text.toStdU16String(), onKeyPress,
                                       static_cast<std::size_t>(maxLength())));
    if (taken != text) {
        setTextAsIs(taken);
    }
}

void FilteringLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteringLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's own items in the user's language, as its standard menu has them, but without the
    // shortcuts it lists beside them: the field takes digits and Backspace only, so Ctrl+V and
    // the like are refused with a beep. Paste takes the clipboard's text as typed.
    QMenu menu;
    const auto add = [&menu](const char* name, const char* text, bool enabled, auto&& action) {
        QAction* item = menu.addAction(QCoreApplication::translate("QLineEdit", text));
        item->setObjectName(QLatin1String(name));
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, std::forward<decltype(action)>(action));
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    add("edit-undo", "&Undo", editable && isUndoAvailable(), [this] { undo(); });
    add("edit-redo", "&Redo", editable && isRedoAvailable(), [this] { redo(); });
    menu.addSeparator();
    add("edit-cut", "Cu&t", editable && selected, [this] { cut(); });
    add("edit-copy", "&Copy", selected, [this] { copy(); });
    add("edit-paste", "&Paste", editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add("edit-delete", "Delete", editable && selected, [this] { del(); });
    menu.addSeparator();
    add("select-all", "Select All", !text().isEmpty() && selectedText() != text(),
        [this] { selectAll(); });
    menu.exec(event->globalPos());
}

QtTextBox::QtTextBox(QWidget* parent, const Twips& twips, const TextBoxDesign& design)
    : QtControl<common::ControlBase<TextBox>>(new FilteringLineEdit(parent), twips) {
    installTextBoxAccessibility();
    QLineEdit* const widget = lineEdit();
    widget->setAlignment(toQtAlignment(design.alignment) | Qt::AlignVCenter);
    if (design.maxLength > 0) {
        widget->setMaxLength(design.maxLength);
    }
    widget->setFont(toQFont(design.font));
    place(design.bounds);
}

QtTextBox::~QtTextBox() {
    // The line edit lives on until its window's deferred deletion; text that reaches it
    // meanwhile (the accessibility interface can set it at any time) must not call into the
    // window that owned the handler.
    edit()->onKeyPress = nullptr;
}

FilteringLineEdit* QtTextBox::edit() const {
    return static_cast<FilteringLineEdit*>(widget());
}

QLineEdit* QtTextBox::lineEdit() const {
    return edit();
}

std::string QtTextBox::text() const {
    return lineEdit()->text().toStdString();
}

void QtTextBox::setText(const std::string& text) {
    edit()->setTextAsIs(toQString(text));
}

void QtTextBox::setOnKeyPress(std::function<std::uint32_t(std::uint32_t)> handler) {
    edit()->onKeyPress = std::move(handler);
}

void QtTextBox::setFocus() {
    widget()->setFocus(Qt::OtherFocusReason);
}

bool QtTextBox::hasFocus() const {
    return widget()->hasFocus();
}

} // namespace platform::qt
