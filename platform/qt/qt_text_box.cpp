#include "platform/qt/qt_text_box.h"

#include "platform/common/typed_text.h"
#include "platform/qt/qt_units.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace platform::qt {

// A line edit that lets a handler see, change or discard every character that would be
// typed into it, the way a text box's key-press event does. Keys that edit or move (Delete,
// the cursor keys, Home, End, with Shift or Ctrl) keep their normal function and never reach
// the handler, whatever text the platform sends with them (X11 sends 0x7F with Delete).
class FilteringLineEdit final : public QLineEdit {
public:
    explicit FilteringLineEdit(QWidget* parent) : QLineEdit(parent) {
        // The user's edits (textEdited) have passed the handlers below already; text set in
        // any other way, as the accessibility interface sets it, is taken as typed here.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_text = text; });
        connect(this, &QLineEdit::textChanged, this, &FilteringLineEdit::takeSetText);
    }

    common::KeyPressHandler onKeyPress;

    // The program's own text is taken as it is (the field cuts it to its length first).
    void setTextAsIs(const QString& text) {
        m_text = text.left(maxLength());
        setText(m_text);
    }

    // Where the character at offset is drawn, in the widget's coordinates: measured from the
    // cursor, the one place whose position the line edit tells.
    QRect characterRect(int offset) const;

    // While the field gives up its selection as the focus leaves it (see focusOutEvent).
    bool leaving() const { return m_leaving; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Text arrives by keys, and also by a paste, a drop, an input method (which is also how
    // on-screen keyboards and composed characters such as "²" come), on X11 a middle-click
    // paste of the selection, and through the accessibility interface, which dictation tools
    // use: all of it passes the handler as if typed.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString passed(const QString& text) const {
        return QString::fromStdU16String(common::passAsTyped(text.toStdU16String(), onKeyPress));
    }
    // Inserts the clipboard's text (or the selection's) as if it were typed.
    void paste(QClipboard::Mode mode = QClipboard::Clipboard) {
        const QString text = passed(QGuiApplication::clipboard()->text(mode));
        if (!isReadOnly() && !text.isEmpty()) {
            insert(text);
        }
    }
    static bool editsOrMoves(const QKeyEvent& event);
    void takeSetText(const QString& text);

    QString m_text; // as the field held it after the last change
    bool m_leaving{false};
};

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

void FilteringLineEdit::focusInEvent(QFocusEvent* event) {
    // Arriving by Tab, the field selects its text, as every line edit does. Qt selects it
    // before it tells assistive tools that the focus came, so a screen reader would speak the
    // selected value first and then the field with its label. The selection follows the news
    // of the focus instead: a screen reader that asks about the field then finds it selected,
    // and the selection itself is nothing new to it.
    const Qt::FocusReason reason = event->reason();
    const bool selectsAll = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                             reason == Qt::ShortcutFocusReason) &&
                            !hasSelectedText();
    if (!selectsAll) {
        QLineEdit::focusInEvent(event);
        return;
    }
    QFocusEvent keepingSelection(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&keepingSelection);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && !hasSelectedText()) {
                selectAll();
            }
        },
        Qt::QueuedConnection);
}

void FilteringLineEdit::focusOutEvent(QFocusEvent* event) {
    // Left by Tab or a click elsewhere, the field gives up its selection, as every line edit
    // does. Assistive tools are not told: Orca would say "Text ist nicht mehr ausgewählt" as
    // the focus leaves, as if the user had changed the text, before it names where the focus
    // went. A tool learns a field's selection when the field next has the focus (Orca reads it
    // afresh then).
    m_leaving = true;
    QLineEdit::focusOutEvent(event);
    m_leaving = false;
}

QRect FilteringLineEdit::characterRect(int offset) const {
    const QString shown = text();
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QFontMetrics metrics(font());
    const QRect cursor = inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int left = cursor.left() + metrics.horizontalAdvance(shown.left(offset)) -
                     metrics.horizontalAdvance(shown.left(cursorPosition()));
    return {left, cursor.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), cursor.height()};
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

// The accessibility interface sets the whole text even to insert a few characters; what it
// inserts is taken as typed, as a paste is.
void FilteringLineEdit::takeSetText(const QString& text) {
    const QString before = std::exchange(m_text, text);
    if (text == before) {
        return;
    }
    // What lies between the start and the end that stayed as they were was inserted.
    const auto head = std::mismatch(before.begin(), before.end(), text.begin(), text.end());
    const auto kept = head.second - text.begin();
    const auto tail =
        std::mismatch(before.rbegin(), before.rend() - kept, text.rbegin(), text.rend() - kept)
            .second -
        text.rbegin();
    const QString inserted = text.mid(kept, text.size() - kept - tail);
    const QString taken = passed(inserted);
    if (taken != inserted) {
        setTextAsIs(taken.isEmpty() ? before : text.left(kept) + taken + text.right(tail));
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

namespace {

// How assistive tools read a time field: Qt's own interface for line edits, but with the text
// as one run of one font. Qt's reports an empty run at each character, and Orca then reads
// the field's value one character long ("1" for "12").
class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(FilteringLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // Qt drops what the field tells assistive tools while it is no element for them.
    bool isValid() const override { return QAccessibleWidget::isValid() && !edit()->leaving(); }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(type);
    }
    // Setting the value is typing it: the field's own filter takes it as typed text.
    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value) {
            edit()->setText(text);
        } else {
            QAccessibleWidget::setText(type, text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const bool selected = selectionIndex == 0 && edit()->hasSelectedText();
        *startOffset = selected ? edit()->selectionStart() : 0;
        *endOffset = selected ? edit()->selectionEnd() : 0;
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return startOffset > endOffset ? QString()
                                       : edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override {
        const QRect local = edit()->characterRect(offset);
        return local.isNull() ? local : QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The editable text interface: each change sets the whole text, which the field takes as
    // typed.
    void deleteText(int startOffset, int endOffset) override {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    FilteringLineEdit* edit() const { return static_cast<FilteringLineEdit*>(widget()); }
};

// The field is a QLineEdit to Qt's meta-object system, so its class name is that of every line
// edit; only the program's own fields get the interface above.
QAccessibleInterface* textBoxFactory(const QString& /*className*/, QObject* object) {
    if (auto* edit = dynamic_cast<FilteringLineEdit*>(object)) {
        return new TextBoxAccessible(edit);
    }
    return nullptr;
}

} // namespace

QtTextBox::QtTextBox(QWidget* parent, const Twips& twips, const TextBoxDesign& design)
    : QtControl<common::ControlBase<TextBox>>(new FilteringLineEdit(parent), twips) {
    // Qt keeps a factory once however often it is installed, and forgets it with its
    // application.
    QAccessible::installFactory(textBoxFactory);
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
