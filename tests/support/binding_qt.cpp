#include "binding.h"

#include "platform/qt/qt_calendar.h"
#include "platform/qt/qt_label.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_text_box.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace binding {

namespace {

QWidget* widgetOf(platform::Control& control) {
    return dynamic_cast<platform::qt::WidgetControl&>(control).widget();
}

std::optional<QPalette> paletteBefore;

Qt::Key qtKey(Key key) {
    switch (key) {
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Right:
        return Qt::Key_Right;
    }
    return Qt::Key_unknown;
}

} // namespace

std::unique_ptr<platform::MessageBox> makeMessageBox() {
    return std::make_unique<platform::qt::QtMessageBox>();
}

std::unique_ptr<platform::Toolkit> makeToolkit(double twipsPerPixel) {
    auto toolkit = std::make_unique<platform::qt::QtToolkit>();
    toolkit->setTwipsPerPixelX(twipsPerPixel);
    return toolkit;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAsWindowSystem(platform::Window& window) {
    dynamic_cast<platform::qt::QtWindow&>(window).widget()->close();
}

int runUntilQuit() {
    return QApplication::exec();
}

void activate(platform::Window& window) {
    QWidget* widget = dynamic_cast<platform::qt::QtWindow&>(window).widget();
    widget->activateWindow();
    // A window that never turns active still gets the key, as the focus widget has it. Qt
    // counts a dialog as active while the window it belongs to is; the wait is for the dialog.
    (void)QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget; });
}

void focus(platform::Control& control) {
    widgetOf(control)->setFocus(Qt::TabFocusReason);
}

void press(platform::Window& window, Key key) {
    activate(window);
    QWidget* widget = dynamic_cast<platform::qt::QtWindow&>(window).widget();
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    QTest::keyClick(focused, qtKey(key));
}

void pressInNextBox(Key key, int afterMilliseconds, std::function<void()> whileShown) {
    // The box runs an event loop of its own, in which this comes.
    QTimer::singleShot(afterMilliseconds, [key, whileShown = std::move(whileShown)] {
        if (whileShown) {
            whileShown();
        }
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, qtKey(key));
        }
    });
}

void type(platform::TextBox& box, std::u32string_view characters) {
    QLineEdit* field = dynamic_cast<platform::qt::QtTextBox&>(box).lineEdit();
    field->end(false);
    for (const char32_t character : characters) {
        const QString text = QString::fromUcs4(&character, 1);
        if (character == 8) {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else if (character >= 1 && character <= 26) {
            // The key event Ctrl and a letter make, with the control character as its text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + static_cast<int>(character) - 1,
                            Qt::ControlModifier, text);
            QApplication::sendEvent(field, &press);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(field, &press);
        }
    }
}

void paste(platform::TextBox& box, const std::u32string& text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
    QLineEdit* field = dynamic_cast<platform::qt::QtTextBox&>(box).lineEdit();
    field->end(false);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
}

void setTextFromOutside(platform::TextBox& box, const std::string& text) {
    QLineEdit* field = dynamic_cast<platform::qt::QtTextBox&>(box).lineEdit();
    QAccessible::queryAccessibleInterface(field)->setText(QAccessible::Value,
                                                          QString::fromStdString(text));
}

void announceRegionalSettingsChange() {
    // As Qt reports a change of the system's locale, where the system tells it of one.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    settle();
}

void wait(int milliseconds) {
    QTest::qWait(milliseconds);
}

PixelSize pixelSize(platform::Control& control) {
    const QSize size = widgetOf(control)->size();
    return {size.width(), size.height()};
}

bool shownOnScreen(platform::Control& control) {
    return !widgetOf(control)->isHidden();
}

int textWidth(platform::Label& label, const std::string& text) {
    return widgetOf(label)->fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

int lineHeight(platform::Label& label) {
    return widgetOf(label)->fontMetrics().height();
}

void turnPage(platform::Calendar& calendar, bool forward) {
    // What the arrows in the calendar's header do.
    auto* widget = static_cast<QCalendarWidget*>(widgetOf(calendar));
    if (forward) {
        widget->showNextMonth();
    } else {
        widget->showPreviousMonth();
    }
}

void clickDay(platform::Calendar& calendar, int day) {
    auto* view = widgetOf(calendar)->findChild<QTableView*>("qt_calendar_calendarview");
    // The grid shows the end of the month before and the start of the month after, both in
    // their own rows: a day up to the 14th is the first cell of its number, a later one the
    // last.
    QModelIndex cell;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toString() == QString::number(day) &&
                (!cell.isValid() || day > 14)) {
                cell = index;
            }
        }
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

bool looksLikeDefault(platform::Button& button) {
    return static_cast<QPushButton*>(widgetOf(button))->isDefault();
}

void setColourScheme(platform::Colour face, platform::Colour text) {
    if (!paletteBefore) {
        paletteBefore = QApplication::palette();
    }
    // What the platform's theme hands the application when the user picks another scheme.
    QPalette scheme = *paletteBefore;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        scheme.setColor(role, QColor(face.red, face.green, face.blue));
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        scheme.setColor(role, QColor(text.red, text.green, text.blue));
    }
    QApplication::setPalette(scheme);
    settle();
}

void restoreColourScheme() {
    if (paletteBefore) {
        QApplication::setPalette(*paletteBefore);
        paletteBefore.reset();
    }
}

std::vector<platform::Colour> drawnPixels(platform::Control& control) {
    // What the window's backing store holds, which is what its window shows: the control's
    // part of it, with whatever earlier paints left there.
    settle();
    QWidget* widget = widgetOf(control);
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint());
    const QImage image =
        window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
            .toImage();
    std::vector<platform::Colour> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            pixels.push_back({static_cast<std::uint8_t>(colour.red()),
                              static_cast<std::uint8_t>(colour.green()),
                              static_cast<std::uint8_t>(colour.blue())});
        }
    }
    return pixels;
}

} // namespace binding
