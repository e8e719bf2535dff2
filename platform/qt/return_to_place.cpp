#include "platform/qt/return_to_place.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// How long after the window first shows the window manager may still be placing it.
constexpr int placingMilliseconds = 500;

// Moves the window to its place once, if the window manager puts it elsewhere as it maps it. The
// window manager's own moves come as the window is shown; later ones are the user's.
class PlaceCheck final : public QObject {
public:
    // The check of a window, found by its name: it has no meta-object of its own to be found by.
    static QString name() { return QStringLiteral("harrwerk place check"); }

    PlaceCheck(QWidget& widget, QPoint place) : QObject(&widget), m_widget(widget), m_place(place) {
        setObjectName(name());
        widget.installEventFilter(this);
        widget.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_widget && event->type() == QEvent::Move) {
            if (m_widget.geometry().topLeft() != m_place) {
                m_widget.windowHandle()->setPosition(m_place);
                end();
            }
        } else if (event->type() == QEvent::Expose && m_widget.windowHandle()->isExposed()) {
            QTimer::singleShot(placingMilliseconds, this, &PlaceCheck::end);
        } else if (watched == &m_widget && event->type() == QEvent::Hide) {
            end();
        }
        return false;
    }

private:
    void end() {
        m_widget.removeEventFilter(this);
        m_widget.windowHandle()->removeEventFilter(this);
        deleteLater();
    }

    QWidget& m_widget;
    QPoint m_place;
};

} // namespace

void showAtPlace(QWidget& widget, QPoint clientTopLeft) {
    QWindow* window = widget.windowHandle();
    // Moving the widget to where it already is would change nothing, so the place is given to
    // the window itself, which then asks the window manager for exactly that place rather than
    // letting it place the window anew.
    window->setPosition(clientTopLeft);
    for (QObject* earlier :
         widget.findChildren<QObject*>(PlaceCheck::name(), Qt::FindDirectChildrenOnly)) {
        delete earlier;
    }
    new PlaceCheck(widget, clientTopLeft);
    widget.show();
}

} // namespace platform::qt
