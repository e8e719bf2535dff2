#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QStringList buttons;
    int width{0};
    QString title;
};

// Answers the next modal box with its last button, noting what it showed.
SeenBox answerNextBox(const std::function<void()>& show) {
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        seen.width = box->width();
        seen.title = box->windowTitle();
        box->buttons().last()->click();
    });
    show();
    return seen;
}

} // namespace

TEST(QtTranslations, QtsOwnButtonsAndMenusSpeakTheLocalesLanguage) {
    const platform::qt::QtTranslations german(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(german.loaded()) << "Qt's German catalogue is installed";
    platform::qt::QtMessageBox messageBox;
    const SeenBox seen = answerNextBox([&] {
        EXPECT_EQ(messageBox.ask("... jetzt beenden?", "Programm ..."), platform::Answer::No);
    });
    EXPECT_TRUE(seen.buttons.contains("&Ja")) << seen.buttons.join(",").toStdString();
    EXPECT_TRUE(seen.buttons.contains("&Nein")) << seen.buttons.join(",").toStdString();

    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    EXPECT_TRUE(menu->actions().first()->text().startsWith("&Rückgängig"));
}

TEST(QtTranslations, WindowsStayLeftToRightUnderARightToLeftLanguage) {
    const platform::qt::QtTranslations arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    ASSERT_TRUE(arabic.loaded());
    QCoreApplication::processEvents(); // the language change is announced by an event
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QWidget window;
    EXPECT_EQ(window.layoutDirection(), Qt::LeftToRight);
}

TEST(QtMessageBox, IsWideEnoughForItsTitle) {
    platform::qt::QtMessageBox messageBox;
    const QString title = "Programm ... mit einem Titel, der länger ist als die Frage";
    const SeenBox seen = answerNextBox([&] { messageBox.warn("Kurz.", title.toStdString()); });
    EXPECT_EQ(seen.title, title);
    const QFontMetrics metrics(platform::qt::titleBarFont());
    // The title, the window icon and a close button.
    EXPECT_GE(seen.width, metrics.horizontalAdvance(title) + 2 * metrics.height());
}
