#include "qt_widgets.h"
#include "window_fixture.h"

#include "ui/settings_dialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

QLineEdit* lineEditOf(platform::TextBox& box) {
    return dynamic_cast<platform::qt::QtTextBox&>(box).lineEdit();
}

void type(platform::TextBox& box, Qt::Key key, const QString& text,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(lineEditOf(box), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(lineEditOf(box), &release);
}

} // namespace

class SettingsDialogTest : public UiTest {
protected:
    void SetUp() override {
        folder.write("Harrwerk.INI", "#2006-07-14#\r\n#11:00:00#\r\n");
        clock.set(2004, 3, 1, 8, 30, 15);
        start();
        form->Timer1_Timer();
    }

    ui::frmEinstellen& open() {
        form->cmdSet().click();
        EXPECT_NE(form->settingsDialog(), nullptr);
        return *form->settingsDialog();
    }

    void setTime(ui::frmEinstellen& dialog, const char* hour, const char* minute,
                 const char* second) {
        dialog.txtTime(0).setText(hour);
        dialog.txtTime(1).setText(minute);
        dialog.txtTime(2).setText(second);
    }

    void selectDate(ui::frmEinstellen& dialog, int year, int month, int day) {
        dialog.Calendar1().setYear(static_cast<std::int16_t>(year));
        dialog.Calendar1().setMonth(static_cast<std::int16_t>(month));
        dialog.Calendar1().setDay(static_cast<std::int16_t>(day));
    }
};

TEST_F(SettingsDialogTest, OpensOnTheCurrentTargetWhileTheMainWindowHides) {
    ui::frmEinstellen& dialog = open();
    EXPECT_EQ(dialog.window().caption(), "Einstellungen");
    EXPECT_TRUE(dialog.window().isVisible());
    EXPECT_FALSE(form->window().isVisible());
    EXPECT_EQ(dialog.Calendar1().year(), 2006);
    EXPECT_EQ(dialog.Calendar1().month(), 7);
    EXPECT_EQ(dialog.Calendar1().day(), 14);
    EXPECT_EQ(dialog.txtTime(0).text(), "11");
    EXPECT_EQ(dialog.txtTime(1).text(), "00");
    EXPECT_EQ(dialog.txtTime(2).text(), "00");
    EXPECT_EQ(dialog.lblInfo(0).caption(), "Hier das Zieldatum einstellen");
    EXPECT_EQ(dialog.lblInfo(3).caption(), "Hier die Sekunden einstellen");

    // The hidden main window keeps counting.
    clock.set(2004, 3, 1, 8, 30, 16);
    form->Timer1_Timer();
    EXPECT_EQ(form->lblZeit().caption(), " Jetzt ist es 08:30:16 Uhr ");
}

TEST_F(SettingsDialogTest, OnlyDigitsAndBackspaceCanBeTyped) {
    ui::frmEinstellen& dialog = open();
    platform::TextBox& hour = dialog.txtTime(0);
    struct Case {
        const char* name;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
        int beeps;
    };
    const Case cases[] = {
        {"digit", Qt::Key_7, "7", Qt::NoModifier, "17", 0},
        {"backspace", Qt::Key_Backspace, "\b", Qt::NoModifier, "", 0},
        {"letter", Qt::Key_A, "a", Qt::NoModifier, "1", 1},
        {"space", Qt::Key_Space, " ", Qt::NoModifier, "1", 1},
        {"minus", Qt::Key_Minus, "-", Qt::NoModifier, "1", 1},
        {"colon", Qt::Key_Colon, ":", Qt::NoModifier, "1", 1},
        {"slash just below 0", Qt::Key_Slash, "/", Qt::NoModifier, "1", 1},
        {"Ctrl+C", Qt::Key_C, QString(QChar(3)), Qt::ControlModifier, "1", 1},
        {"Ctrl+V", Qt::Key_V, QString(QChar(22)), Qt::ControlModifier, "1", 1},
        {"above 255, 49 when cut to 8 bits", Qt::Key_unknown, QString(QChar(0x0131)),
         Qt::NoModifier, "1", 1},
        {"umlaut", Qt::Key_Adiaeresis, QString(QChar(0xE4)), Qt::NoModifier, "1", 1},
    };
    for (const Case& c : cases) {
        hour.setText("1");
        lineEditOf(hour)->setCursorPosition(1);
        const int beepsBefore = beeper.beeps;
        type(hour, c.key, c.text, c.modifiers);
        EXPECT_EQ(hour.text(), c.expected) << c.name;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.name;
    }
    // The fields hold two characters at most.
    hour.setText("");
    type(hour, Qt::Key_1, "1");
    type(hour, Qt::Key_2, "2");
    type(hour, Qt::Key_3, "3");
    EXPECT_EQ(hour.text(), "12");
}

// Keys as X11 really sends them: Delete comes with the text 0x7F, also with Shift or Ctrl;
// the cursor keys, Home and End come without text; Ctrl+V comes as 0x16.
TEST_F(SettingsDialogTest, KeysThatEditOrMoveKeepTheirFunctionTypedTextIsFiltered) {
    ui::frmEinstellen& dialog = open();
    platform::TextBox& minute = dialog.txtTime(1);
    QGuiApplication::clipboard()->setText("7x");
    const QString del(QChar(0x7F));
    struct Case {
        const char* name;
        int cursor;
        std::vector<std::tuple<Qt::Key, QString, Qt::KeyboardModifiers>> keys;
        const char* expected;
        int beeps;
    };
    const Case cases[] = {
        {"Delete", 0, {{Qt::Key_Delete, del, Qt::NoModifier}}, "4", 0},
        {"Delete on the keypad", 0, {{Qt::Key_Delete, "", Qt::KeypadModifier}}, "4", 0},
        {"Ctrl+Delete", 0, {{Qt::Key_Delete, del, Qt::ControlModifier}}, "", 0},
        {"Left, then Delete",
         2,
         {{Qt::Key_Left, "", Qt::NoModifier}, {Qt::Key_Delete, del, {}}},
         "3",
         0},
        {"Home, then Delete", 2, {{Qt::Key_Home, "", {}}, {Qt::Key_Delete, del, {}}}, "4", 0},
        {"End, then Backspace", 0, {{Qt::Key_End, "", {}}, {Qt::Key_Backspace, "\b", {}}}, "3", 0},
        {"Shift+Home, then Delete",
         2,
         {{Qt::Key_Home, "", Qt::ShiftModifier}, {Qt::Key_Delete, del, {}}},
         "",
         0},
        {"Ctrl+Right, then Shift+Left, then a digit",
         0,
         {{Qt::Key_Right, "", Qt::ControlModifier},
          {Qt::Key_Left, "", Qt::ShiftModifier},
          {Qt::Key_1, "1", {}}},
         "31",
         0},
        {"Ctrl+V is refused", 2, {{Qt::Key_V, QString(QChar(22)), Qt::ControlModifier}}, "34", 1},
        {"Shift+Insert pastes what typing would take",
         0,
         {{Qt::Key_Delete, del, {}}, {Qt::Key_Insert, "", Qt::ShiftModifier}},
         "74",
         1},
        // Last, since it puts the cut text on the clipboard.
        {"Shift+Delete cuts the selection",
         2,
         {{Qt::Key_Left, "", Qt::ShiftModifier}, {Qt::Key_Delete, del, Qt::ShiftModifier}},
         "3",
         0},
    };
    for (const Case& c : cases) {
        minute.setText("34");
        lineEditOf(minute)->setCursorPosition(c.cursor);
        const int beepsBefore = beeper.beeps;
        for (const auto& [key, text, modifiers] : c.keys) {
            type(minute, key, text, modifiers);
        }
        EXPECT_EQ(minute.text(), c.expected) << c.name;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.name;
    }
}

TEST_F(SettingsDialogTest, TheContextMenuOffersToPasteOnlyWhatTheFieldTakes) {
    ui::frmEinstellen& dialog = open();
    QLineEdit* hour = lineEditOf(dialog.txtTime(0));
    struct Case {
        const char* clipboard;
        bool pasteOffered;
    };
    const Case cases[] = {{"7", true}, {"08", true}, {"a", false}, {"1:30", false}, {"", false}};
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(c.clipboard);
        hour->setText("");
        std::optional<bool> offered;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(paste)) {
                    offered = action->isEnabled();
                    if (action->isEnabled()) {
                        action->trigger();
                    }
                }
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                hour->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(hour, &event);
        ASSERT_TRUE(offered.has_value()) << c.clipboard;
        EXPECT_EQ(*offered, c.pasteOffered) << c.clipboard;
        EXPECT_EQ(hour->text().toStdString(), c.pasteOffered ? c.clipboard : "") << c.clipboard;
    }
    EXPECT_EQ(beeper.beeps, 0);
}

TEST_F(SettingsDialogTest, OkTakesTheChoiceSavesItAndTheDisplayFollows) {
    ui::frmEinstellen& dialog = open();
    selectDate(dialog, 2026, 12, 24);
    setTime(dialog, "18", "30", "5");
    dialog.cmdOk().click();
    EXPECT_EQ(form->target(), (core::Target{2026, 12, 24, 18, 30, 5}));
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2026-12-24#\r\n#18:30:05#\r\n");
    EXPECT_TRUE(form->window().isVisible());
    settle();
    EXPECT_EQ(form->settingsDialog(), nullptr);

    // Not before the next change of the second.
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[3], "Freitag, 14. Juli 2006");
    clock.set(2004, 3, 1, 8, 30, 16);
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[3], "Donnerstag, 24. Dezember 2026");
    EXPECT_EQ(lines(form->lblNochZeit().caption())[4], "18:30:05 Uhr");

    // A single digit shows with its leading zero next time.
    EXPECT_EQ(open().txtTime(2).text(), "05");
}

TEST_F(SettingsDialogTest, TheMainWindowComesBackWhereItWas) {
    QWidget* window = widgetOf(form->window());
    // Where the window system or the user put it.
    window->windowHandle()->setFramePosition(QPoint(311, 207));
    const QPoint placed = window->pos();
    for (const bool ok : {false, true}) {
        ui::frmEinstellen& dialog = open();
        if (ok) {
            dialog.cmdOk().click();
        } else {
            dialog.cmdBreak().click();
        }
        settle();
        EXPECT_EQ(window->pos(), placed) << (ok ? "OK" : "Cancel");
        EXPECT_EQ(window->windowHandle()->position(), window->geometry().topLeft());
    }
}

TEST_F(SettingsDialogTest, CancelChangesNothing) {
    const std::string captionBefore = form->lblNochZeit().caption();
    ui::frmEinstellen& dialog = open();
    selectDate(dialog, 2026, 12, 24);
    setTime(dialog, "18", "30", "05");
    dialog.cmdBreak().click();
    EXPECT_EQ(form->target(), core::defaultTarget);
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
    EXPECT_TRUE(form->window().isVisible());
    clock.set(2004, 3, 1, 8, 30, 15);
    form->Timer1_Timer();
    EXPECT_EQ(form->lblNochZeit().caption(), captionBefore);
    settle();
    EXPECT_EQ(form->settingsDialog(), nullptr);
}

TEST_F(SettingsDialogTest, EnterConfirmsUnchangedAndEscCancels) {
    folder.write("Harrwerk.INI", "#2006-07-14#,#11:00:00#\r\n");
    ui::frmEinstellen& dialog = open();
    QWidget* window = widgetOf(dialog.window());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(dialog.cmdOk().hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n")
        << "OK without a change writes the same target";
    settle();

    ui::frmEinstellen& again = open();
    again.txtTime(0).setText("12");
    QWidget* againWindow = widgetOf(again.window());
    againWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(againWindow));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(form->ZielStunde, 11);
    EXPECT_TRUE(form->window().isVisible());
}

TEST_F(SettingsDialogTest, EnterAnywhereButOnCancelConfirmsWithWhatIsBeingTyped) {
    struct Case {
        const char* name;
        std::function<QWidget*(ui::frmEinstellen&)> focus;
        const char* typedYear; // typed into the calendar's year field first, if any
        bool confirms;
        int savedYear;
    };
    const auto calendarOf = [](ui::frmEinstellen& dialog) {
        return dynamic_cast<platform::qt::QtCalendar&>(dialog.Calendar1()).calendar();
    };
    const auto field = [](int index) {
        return [index](ui::frmEinstellen& dialog) -> QWidget* {
            return lineEditOf(dialog.txtTime(index));
        };
    };
    const auto button = [](platform::Button& (ui::frmEinstellen::*which)()) {
        return [which](ui::frmEinstellen& dialog) -> QWidget* {
            return dynamic_cast<platform::qt::QtButton&>((dialog.*which)()).button();
        };
    };
    const Case cases[] = {
        {"day grid", [&](ui::frmEinstellen& d) { return calendarOf(d)->focusProxy(); }, nullptr,
         true, 2027},
        {"year field",
         [&](ui::frmEinstellen& d) -> QWidget* { return calendarOf(d)->findChild<QSpinBox*>(); },
         "2030", true, 2030},
        {"hour field", field(0), nullptr, true, 2027},
        {"minute field", field(1), nullptr, true, 2027},
        {"second field", field(2), nullptr, true, 2027},
        {"cmdOk", button(&ui::frmEinstellen::cmdOk), nullptr, true, 2027},
        {"cmdBreak", button(&ui::frmEinstellen::cmdBreak), nullptr, false, 2027},
    };
    for (const Case& c : cases) {
        folder.write("Harrwerk.INI", "#2006-07-14#\r\n#11:00:00#\r\n");
        form->setTarget(core::defaultTarget);
        ui::frmEinstellen& dialog = open();
        QWidget* window = widgetOf(dialog.window());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        selectDate(dialog, 2027, 1, 15);
        QWidget* target = c.focus(dialog);
        ASSERT_NE(target, nullptr) << c.name;
        if (c.typedYear) {
            // The year field opens when the year in the header is clicked.
            auto* yearButton =
                calendarOf(dialog)->findChild<QToolButton*>("qt_calendar_yearbutton");
            ASSERT_NE(yearButton, nullptr);
            yearButton->click();
            auto* year = static_cast<QSpinBox*>(target);
            ASSERT_TRUE(year->isVisible());
            year->selectAll();
            QTest::keyClicks(year, c.typedYear);
        }
        target->setFocus();
        ASSERT_TRUE(target->hasFocus()) << c.name;
        QTest::keyClick(target, Qt::Key_Return);
        if (c.confirms) {
            EXPECT_EQ(folder.read("Harrwerk.INI"),
                      "#" + std::to_string(c.savedYear) + "-01-15#\r\n#11:00:00#\r\n")
                << c.name;
            EXPECT_EQ(form->ZielJahr, c.savedYear) << c.name;
        } else {
            EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n") << c.name;
            EXPECT_EQ(form->ZielJahr, 2006) << c.name;
        }
        EXPECT_FALSE(dialog.window().isVisible()) << c.name;
        EXPECT_TRUE(form->window().isVisible()) << c.name;
        settle();
        ASSERT_EQ(form->settingsDialog(), nullptr) << c.name;
    }
}

TEST_F(SettingsDialogTest, AnHourOf25CountsToOneOClockNextDayAlsoAfterARestart) {
    ui::frmEinstellen& dialog = open();
    setTime(dialog, "25", "00", "00");
    dialog.cmdOk().click();
    settle();
    EXPECT_EQ(form->ZielStunde, 25);
    clock.set(2006, 7, 14, 23, 0, 0);
    form->Timer1_Timer();
    auto text = lines(form->lblNochZeit().caption());
    EXPECT_EQ(text[1], "02 Stunden 00 Minuten und 00 Sekunden");
    EXPECT_EQ(text[3], "Samstag, 15. Juli 2006");
    EXPECT_EQ(text[4], "01:00:00 Uhr");
    EXPECT_EQ(open().txtTime(0).text(), "25");
    form->settingsDialog()->cmdBreak_Click();
    settle();

    form.reset();
    settle();
    start();
    EXPECT_EQ(lines(form->lblNochZeit().caption()), text);
    EXPECT_EQ(form->target(), (core::Target{2006, 7, 15, 1, 0, 0}));
}

TEST_F(SettingsDialogTest, BadFieldsKeepTheDialogOpenAndChangeNothing) {
    struct Case {
        const char* hour;
        const char* minute;
        const char* second;
        int field;
        const char* named;
    };
    const Case cases[] = {
        {"", "00", "00", 0, "Stunde"},
        {"12", "a1", "00", 1, "Minuten"},
        {"12", "00", " 5", 2, "Sekunden"},
        {"12", "00", "-1", 2, "Sekunden"},
    };
    for (const Case& c : cases) {
        ui::frmEinstellen& dialog = open();
        QWidget* window = widgetOf(dialog.window());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        selectDate(dialog, 2026, 12, 24);
        setTime(dialog, c.hour, c.minute, c.second);
        messages.shown.clear();
        dialog.cmdOk().click();
        ASSERT_EQ(messages.shown.size(), 1u) << c.named;
        EXPECT_NE(messages.shown[0].text.find(c.named), std::string::npos)
            << messages.shown[0].text;
        EXPECT_TRUE(dialog.txtTime(c.field).hasFocus()) << c.named;
        EXPECT_TRUE(dialog.window().isVisible());
        EXPECT_FALSE(form->window().isVisible());
        EXPECT_EQ(form->target(), core::defaultTarget);
        EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
        dialog.cmdBreak().click();
        settle();
    }
}

TEST_F(SettingsDialogTest, ATargetBeyondTheLastYearIsRefused) {
    ui::frmEinstellen& dialog = open();
    selectDate(dialog, 9999, 12, 31);
    setTime(dialog, "24", "00", "00");
    dialog.cmdOk().click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(form->target(), core::defaultTarget);
    EXPECT_TRUE(dialog.window().isVisible());
}

TEST_F(SettingsDialogTest, AFailedSaveKeepsTheNewTargetAndTheOldFileAndSaysWhy) {
    // Whoever runs the tests, a folder standing where the file belongs cannot be replaced.
    form->Datei = folder.file("Ordner");
    std::filesystem::create_directory(form->Datei);
    ui::frmEinstellen& dialog = open();
    setTime(dialog, "12", "00", "00");
    dialog.cmdOk().click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(form->Datei), std::string::npos);
    EXPECT_EQ(form->ZielStunde, 12);
    EXPECT_TRUE(form->window().isVisible());
    EXPECT_TRUE(std::filesystem::is_directory(form->Datei));
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
}
