#include "designs.h"
#include "platform/qt/qt_beeper.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_text_box.h"
#include "platform/qt/qt_translations.h"
#include "platform/qt/qt_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct SeenBox {
    QStringList buttons;
    int width{0};
    QString title;
    QString text;     // as the box shows it
    QString readText; // as a screen reader reads it
    QSize needed;     // what the text needs, broken where a line may end, within the label
    QSize room;       // what the label has
    QFont font;       // the label's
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
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.text = label->text();
            seen.readText = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            seen.room = label->contentsRect().size();
            seen.font = label->font();
            seen.needed = label->fontMetrics()
                              .boundingRect(label->contentsRect(), Qt::TextWordWrap, seen.text)
                              .size();
        }
        box->buttons().last()->click();
    });
    show();
    return seen;
}

// The lines a box's label shows its text on: broken where a line may end, as Qt breaks a
// label's text, and at each line break.
QStringList shownLines(const SeenBox& seen) {
    QStringList lines;
    for (const QString& paragraph : seen.text.split('\n')) {
        QTextLayout layout(paragraph, seen.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(seen.room.width());
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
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

    // A time field's menu: Qt's words, and no shortcut beside them, since the field refuses
    // Ctrl+V, Ctrl+C and Ctrl+Z with a beep.
    platform::qt::QtWindow window(designs::testWindow, platform::common::Twips(15), QIcon());
    auto& box = dynamic_cast<platform::qt::QtTextBox&>(window.addTextBox(designs::timeField()));
    window.show();
    QStringList items;
    QTimer::singleShot(0, [&items] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    items << action->text();
                }
            }
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            box.lineEdit()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box.lineEdit(), &event);
    EXPECT_EQ(items, (QStringList{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren",
                                  "Einf&ügen", "Löschen", "Alles auswählen"}));
}

TEST(QtBeeper, WhereThereIsNoSoundTheFocusedFieldFlashes) {
    platform::qt::QtWindow window(designs::testWindow, platform::common::Twips(15), QIcon());
    auto& box = dynamic_cast<platform::qt::QtTextBox&>(window.addTextBox(designs::timeField()));
    window.show();
    QApplication::setActiveWindow(window.widget());
    box.setFocus();
    QLineEdit* field = box.lineEdit();
    const QColor base = field->palette().color(QPalette::Base);
    platform::qt::QtBeeper(true).beep();
    EXPECT_EQ(field->palette().color(QPalette::Base), field->palette().color(QPalette::Highlight));
    QTest::qWait(300);
    EXPECT_EQ(field->palette().color(QPalette::Base), base) << "and only for a moment";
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

TEST(QtMessageBox, ALongFolderNameShowsWholeOnLinesThatFitTheBox) {
    struct Case {
        const char* name;
        std::string folder;
        bool broken; // by the program, where Qt would not break the line
    };
    const Case cases[] = {
        {"a usual folder", "/home/benutzer/.config/harrwerk", false},
        {"a path of many folders, which Qt breaks after a slash",
         "/home/benutzer/Dokumente/Programme/Zähler/Harrwerk/Version 1.00/Einstellungen/Kopie",
         false},
        {"a folder name of 243 characters, broken where it must",
         "/home/benutzer/" + std::string(243, 'a'), true},
    };
    platform::qt::QtMessageBox messageBox;
    for (const Case& c : cases) {
        const std::string text = "Die Einstellungsdatei „" + c.folder +
                                 "/Harrwerk.INI“ konnte nicht gespeichert werden. Keine "
                                 "Berechtigung.\r\nDas neue Ziel gilt bis zum Programmende.";
        const SeenBox seen = answerNextBox([&] { messageBox.warn(text, "Einstellungen"); });
        const QString whole = QString::fromStdString(text).replace("\r\n", "\n");
        // Every character shows, on lines that the label has room for.
        EXPECT_EQ(QString(seen.text).remove('\n'), QString(whole).remove('\n')) << c.name;
        EXPECT_LE(seen.needed.width(), seen.room.width()) << c.name;
        EXPECT_LE(seen.needed.height(), seen.room.height()) << c.name;
        EXPECT_EQ(seen.text.count('\n') > whole.count('\n'), c.broken) << c.name;
        EXPECT_LE(seen.width, QGuiApplication::primaryScreen()->availableGeometry().width())
            << c.name;
        EXPECT_EQ(seen.readText, whole) << c.name << ": a screen reader reads the text whole";
    }
}

TEST(QtMessageBox, ADateLiteralOfTheSettingsFileStaysWholeOnOneLine) {
    // Lines of every length up to a box's width in short words bring a line's end before the
    // literal, into it (after one of its hyphens) and after it.
    platform::qt::QtMessageBox messageBox;
    const QString literal = "#JJJJ-MM-TT#";
    std::string words;
    for (int count = 0; count < 30; ++count) {
        words += "ab ";
        const std::string text = "Die erste Zeile " + words +
                                 "ist kein Datum der Form "
                                 "#JJJJ-MM-TT#.\r\nHarrwerk zählt bis zum 14. Juli 2006.";
        const SeenBox seen = answerNextBox([&] { messageBox.warn(text, "Einstellungen"); });
        const QString whole = QString::fromStdString(text).replace("\r\n", "\n");
        const QStringList lines = shownLines(seen);
        EXPECT_TRUE(std::any_of(
            lines.begin(), lines.end(),
            [&literal](QString line) { return line.remove(QChar(0x2060)).contains(literal); }))
            << count << ": " << lines.join(" | ").toStdString();
        EXPECT_EQ(seen.readText, whole) << count << ": a screen reader reads the text as it is";
    }
}

TEST(QtMessageBox, LeavesTheControlsOfTheWindowItBelongsToWithoutWindowsOfTheirOwn) {
    // A native control draws apart from its window: under Wayland the window then sent the
    // damage of each second in the wrong place, and the countdown stood still on the screen.
    platform::qt::QtWindow window(designs::testWindow, platform::common::Twips(15), QIcon());
    window.addButton(designs::button("&Fertig", 100, platform::ButtonRole::Normal));
    window.addLabel(designs::displayLabel());
    window.show();
    QApplication::setActiveWindow(window.widget());
    platform::qt::QtMessageBox messageBox;
    const SeenBox seen = answerNextBox([&] {
        EXPECT_EQ(messageBox.ask("... jetzt beenden?", "Programm ..."), platform::Answer::No);
    });
    EXPECT_EQ(seen.title, "Programm ...") << "the question was shown";
    for (const QWidget* control : window.widget()->findChildren<QWidget*>()) {
        EXPECT_FALSE(control->internalWinId())
            << control->metaObject()->className() << " has a window of its own";
    }
}

TEST(QtWindow, AWindowMaximisedOrMinimisedWhereNothingBringsItBackComesBackAsItWas) {
    // The offscreen platform stands for X11 here: a window manager and a taskbar.
    struct Case {
        const char* name;
        platform::WindowDesign design;
        Qt::WindowState asked;
        bool ownerMinimised;
        Qt::WindowState expected;
    };
    const Case cases[] = {
        {"a main window maximised", designs::testWindow, Qt::WindowMaximized, false,
         Qt::WindowNoState},
        {"a main window in full screen", designs::testWindow, Qt::WindowFullScreen, false,
         Qt::WindowNoState},
        {"a main window minimised, which its taskbar entry brings back", designs::testWindow,
         Qt::WindowMinimized, false, Qt::WindowMinimized},
        {"a dialog maximised", designs::dialogWindow, Qt::WindowMaximized, false,
         Qt::WindowNoState},
        {"a dialog minimised", designs::dialogWindow, Qt::WindowMinimized, false,
         Qt::WindowNoState},
        {"a dialog minimised with its minimised owner, with which it comes back",
         designs::dialogWindow, Qt::WindowMinimized, true, Qt::WindowMinimized},
    };
    for (const Case& c : cases) {
        platform::qt::QtWindow owner(designs::testWindow, platform::common::Twips(15), QIcon());
        owner.show();
        platform::qt::QtWindow window(c.design, platform::common::Twips(15), QIcon());
        window.show();
        QWidget* widget = window.widget();
        const QSize size = widget->size();
        if (c.ownerMinimised) {
            ASSERT_EQ(widget->windowHandle()->transientParent(), owner.widget()->windowHandle());
            owner.widget()->windowHandle()->setWindowStates(Qt::WindowMinimized);
        }
        // As the window system asks it, through the window rather than the widget. The
        // platform tells of the new state once more as it takes it on, in its own time.
        widget->windowHandle()->setWindowStates(c.asked);
        (void)QTest::qWaitFor([&] { return widget->windowHandle()->windowStates() == c.expected; });
        QTest::qWait(100);
        EXPECT_EQ(widget->windowHandle()->windowStates(), c.expected) << c.name;
        EXPECT_EQ(widget->windowState(), c.expected) << c.name;
        EXPECT_EQ(widget->size(), size) << c.name;
        EXPECT_TRUE(widget->isVisible()) << c.name;
    }
}

TEST(WindowBase, AWindowBelongsToTheActiveWindowOrElseToTheFirstMadeOfThoseShown) {
    using platform::common::WindowBase;
    platform::qt::QtWindow main(designs::testWindow, platform::common::Twips(15), QIcon());
    platform::qt::QtWindow second(designs::testWindow, platform::common::Twips(15), QIcon());
    platform::qt::QtWindow third(designs::testWindow, platform::common::Twips(15), QIcon());
    EXPECT_EQ(WindowBase::owner(), nullptr) << "no window shown";
    second.show();
    main.show();
    third.show();
    QApplication::setActiveWindow(third.widget());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == third.widget(); }));
    EXPECT_EQ(WindowBase::owner(), &third) << "the active window";
    third.hide();
    EXPECT_EQ(WindowBase::owner(), &main) << "the first made, though shown after another";
    main.hide();
    EXPECT_EQ(WindowBase::owner(), &second);
}
