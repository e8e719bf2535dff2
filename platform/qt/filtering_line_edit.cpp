#include "platform/qt/filtering_line_edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

FilteringLineEdit::FilteringLineEdit(QWidget* parent) : QLineEdit(parent) {}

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

QString FilteringLineEdit::filtered(const QString& text) {
    QString passed;
    for (const char32_t code : text.toUcs4()) {
        const std::uint32_t result = onKeyPress ? onKeyPress(code) : code;
        if (result != 0) {
            passed += QString::fromUcs4(reinterpret_cast<const char32_t*>(&result), 1);
        }
    }
    return passed;
}

void FilteringLineEdit::keyPressEvent(QKeyEvent* event) {
    if (editsOrMoves(*event)) {
        // Shift+Insert pastes; what it brings is taken as typed.
        if (event->matches(QKeySequence::Paste)) {
            pasteFiltered();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !onKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString passed = filtered(typed);
    if (passed == typed) {
        QLineEdit::keyPressEvent(event);
    } else {
        if (!passed.isEmpty()) {
            insert(passed);
        }
        event->accept();
    }
}

void FilteringLineEdit::pasteFiltered() {
    if (isReadOnly()) {
        return;
    }
    const QString passed = filtered(QGuiApplication::clipboard()->text());
    if (!passed.isEmpty()) {
        insert(passed);
    }
}

bool FilteringLineEdit::clipboardHoldsDigitsOnly() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

void FilteringLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's own menu, in the user's language, except that Paste is offered only for what the
    // field takes: the program's text boxes hold numbers, and a field that would refuse the
    // pasted characters one by one should not offer to paste them.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { pasteFiltered(); });
            action->setEnabled(action->isEnabled() && clipboardHoldsDigitsOnly());
        }
    }
    menu->exec(event->globalPos());
}
