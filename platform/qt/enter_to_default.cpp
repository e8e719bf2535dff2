#include "platform/qt/enter_to_default.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QWidget>

namespace platform::qt {

namespace {

bool isEnter(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Watches the controls' keys, and the dialog's while a control handles an Enter.
class EnterToDefault final : public QObject {
public:
    // The dialog's one, found by its name: it has no meta-object of its own to be found by.
    static QString name() { return QStringLiteral("harrwerk enter to default"); }

    explicit EnterToDefault(QDialog& dialog) : QObject(&dialog), m_dialog(dialog) {
        setObjectName(name());
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isEnter(*event)) {
            return false;
        }
        if (watched == &m_dialog) {
            // An Enter the control left to its window: the dialog is told once, below.
            return m_forwarding;
        }
        const auto* target = qobject_cast<QWidget*>(watched);
        if (m_forwarding || (target && target->window()->windowType() == Qt::Popup)) {
            return false;
        }
        m_forwarding = true;
        QCoreApplication::sendEvent(watched, event);
        m_forwarding = false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent enter(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(&m_dialog, &enter);
        return true;
    }

private:
    QDialog& m_dialog;
    bool m_forwarding{false};
};

} // namespace

void passEnterToDialog(QDialog& dialog, QWidget& control) {
    auto* watcher = dialog.findChild<QObject*>(EnterToDefault::name(), Qt::FindDirectChildrenOnly);
    if (!watcher) {
        watcher = new EnterToDefault(dialog);
    }
    control.installEventFilter(watcher);
    for (QWidget* inner : control.findChildren<QWidget*>()) {
        inner->installEventFilter(watcher);
    }
}

} // namespace platform::qt
