#include "platform/qt/window_accessible.h"

#include "platform/qt/qt_label.h"
#include "platform/qt/qt_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

namespace platform::qt {

namespace {

// A window as assistive tools see it: a dialog, holding its controls but no decorative label.
// (Qt would make every window a plain client area, a "filler" to a screen reader.) Every window
// is a dialog, as on Windows: a screen reader reads a dialog's texts when it appears (Orca
// reads a frame's title alone), and the main window's texts are its date, time and countdown.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = shownChildren();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> shownChildren() const {
        QList<QAccessibleInterface*> children;
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface* child = QAccessibleWidget::child(index);
            if (child && !qobject_cast<const DecorativeLabel*>(child->object())) {
                children.append(child);
            }
        }
        return children;
    }
};

QAccessibleInterface* windowFactory(const QString& /*className*/, QObject* object) {
    if (isProgramWindow(object)) {
        return new WindowAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

void installWindowAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)installed;
}

} // namespace platform::qt
