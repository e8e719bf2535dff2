// How assistive tools read a time field, and when it tells them of its selection.
#include "platform/qt/text_box_accessible.h"

#include "platform/qt/filtering_line_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>

namespace platform::qt {

// The selection and the focus, as Orca hears them. Orca queues the events it is told of and
// asks the program about an element only when it gets to them; what the program posts before
// it answers runs first. And it speaks any selection it is told of, wherever the focus is.
// - Arriving by Tab, a line edit selects its text, as every line edit does, but Qt selects it
//   before it tells assistive tools that the focus came: Orca spoke the selected value first
//   and then the field with its label. The field selects its text once the news of the focus
//   is out instead. Orca then finds it selected when it reads the field ("Hier die Stunde
//   einstellen, Text, 12 ausgewählt"), and the selection itself is nothing new to it.
// - Leaving, by Tab or a click elsewhere, a line edit gives up its selection before the next
//   element has the focus, and Orca said "Text ist nicht mehr ausgewählt" at every Tab out of
//   a field, as if the user had changed the text, before it named where the focus went. The
//   field still gives it up, as every line edit does, but tells assistive tools nothing of it:
//   while it gives it up it is no element for Qt (TextBoxAccessible::isValid), which drops
//   what the widget tells assistive tools then. Orca reads a field's selection afresh each
//   time the field gets the focus.
// tests/ui/accessibility_test.cpp checks both steps, and tests/orca/heard_by_orca.sh what Orca
// says.
void FilteringLineEdit::focusInEvent(QFocusEvent* event) {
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

void installTextBoxAccessibility() {
    QAccessible::installFactory(textBoxFactory);
}

} // namespace platform::qt
