#include "platform/qt/qt_message_box.h"

#include "platform/qt/qt_units.h"
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace platform::qt {

namespace {

// Qt sizes a message box by its contents alone, and a window manager shortens a title that
// does not fit the title bar ("Prog...mm ..."). An empty item as wide as the title bar needs,
// below the contents, keeps the box at least that wide.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) {
        return;
    }
    const QFontMetrics metrics(titleBarFont());
    // Besides the title, the bar holds the window icon, up to three buttons and padding:
    // under openbox, for one, about eight lines' height in all.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QFont titleBarFont() {
    // Window managers draw titles in a bold variant of the desktop's font; Qt's own title bars
    // use this font too.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

Answer QtMessageBox::ask(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, toQString(title), toQString(text),
                    QMessageBox::Yes | QMessageBox::No, windowToBelongTo());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    makeRoomForTitle(box);
    keepNormalState(box, false);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtMessageBox::warn(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Warning, toQString(title), captionText(text), QMessageBox::Ok,
                    windowToBelongTo());
    makeRoomForTitle(box);
    keepNormalState(box, false);
    box.exec();
}

} // namespace platform::qt
