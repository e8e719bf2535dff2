#include "platform/qt/qt_dialogs.h"

#include "platform/qt/qt_units.h"

#include <QApplication>
#include <QMessageBox>

namespace platform::qt {

Answer QtMessageBox::ask(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, toQString(title), toQString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtMessageBox::warn(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Warning, toQString(title), captionText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtBeeper::beep() {
    QApplication::beep();
}

} // namespace platform::qt
