// The settings dialog on Qt: typing, editing keys, text from elsewhere (pasted, dropped, from an
// input method or the accessibility interface), the context menu, Enter in every control, and
// where the main window comes back.
#include "qt_widgets.h"
#include "settings_dialog_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Reaches the Qt field behind the platform interface, so that tests can send it raw events. The
// cast is to a reference and throws std::bad_cast if the box is not the Qt one.
QLineEdit* lineEditOf(platform::TextBox& box) {
    return dynamic_cast<platform::qt::QtTextBox&>(box).lineEdit();
}

// Sends a press and a release straight to the field, whether or not it has the focus. The text is
// passed separately from the key, because the field has to cope with pairs such as Delete with
// 0x7F, which a helper that derives the text from the key might not produce.
void type(platform::TextBox& box, Qt::Key key, const QString& text,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(lineEditOf(box), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(lineEditOf(box), &release);
}

} // namespace

// Keys as X11 really sends them: Delete comes with the text 0x7F, also with Shift or Ctrl;
// the cursor keys, Home and End come without text; Ctrl+V comes as 0x16.
TEST_F(SettingsDialogTest, KeysThatEditOrMoveKeepTheirFunctionTypedTextIsFiltered) {
    ui::frmEinstellen& dialog = open();
    // The index picks the field: 0 is the hour, 1 the minute, 2 the second.
    platform::TextBox& minute = dialog.txtTime(1);
    // One character that typing takes and one that it refuses, so each paste below should add a 7
    // and beep once.
    QGuiApplication::clipboard()->setText("7x");
    const QString del(QChar(0x7F));
    struct Case {
        const char* name;
        int cursor;
        std::vector<std::tuple<Qt::Key, QString, Qt::KeyboardModifiers>> keys;
        const char* expected;
        int beeps;
    };
    // Each case starts from "34". In the one with Ctrl+Right, the cursor goes to the end,
    // Shift+Left selects the 4, and the typed 1 replaces it: "31". With Shift+Insert, Delete first
    // leaves "4" with the cursor in front, then the 7 goes in, giving "74", and the x beeps.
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
        {"the keyboard's Paste key pastes what typing would take",
         2,
         {{Qt::Key_Home, "", Qt::ShiftModifier}, {Qt::Key_Paste, "", {}}},
         "7",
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
        // Has to follow setText(), which moves the cursor to the end.
        lineEditOf(minute)->setCursorPosition(c.cursor);
        // The counter runs on across the cases, so only the difference belongs to this one.
        const int beepsBefore = beeper.beeps;
        for (const auto& [key, text, modifiers] : c.keys) {
            type(minute, key, text, modifiers);
        }
        EXPECT_EQ(minute.text(), c.expected) << c.name;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.name;
    }
}

TEST_F(SettingsDialogTest, TextThatArrivesOtherThanByKeysIsTakenAsTyped) {
    ui::frmEinstellen& dialog = open();
    platform::TextBox& hour = dialog.txtTime(0);
    QLineEdit* field = lineEditOf(hour);
    // Delivers a drop as a drag from another program would, entering the field first and then
    // releasing over it. Both events only point at the local mime data, which works because
    // sendEvent() returns after the event has been handled.
    const auto drop = [field](const QString& text) {
        QMimeData data;
        data.setText(text);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(QPoint(2, 2), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent dropped(QPointF(2, 2), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &dropped);
    };
    const auto commit = [field](const QString& text) {
        // As an input method, an on-screen keyboard or a dead key followed by 2 delivers it.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    };
    // Puts the text into the X11 selection, which is separate from the clipboard, and pastes it
    // with the middle button.
    const auto middleClick = [field](const QString& text) {
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(field, Qt::MiddleButton, Qt::NoModifier, QPoint(2, 2));
    };
    struct Case {
        const char* name;
        std::function<void(const QString&)> deliver;
        QString text;
        const char* expected;
        int beeps;
    };
    // Refused characters are dropped one by one and the rest is kept: "x9" leaves "9" and beeps
    // once. The superscript two is refused although Unicode gives it the digit value 2; only
    // ordinary digits count.
    std::vector<Case> cases{
        {"dropped digits", drop, "42", "42", 0},
        {"dropped with a letter", drop, "x9", "9", 1},
        {"committed by an input method", commit, "x9", "9", 1},
        {"a superscript two from a dead key", commit, QString(QChar(0xB2)), "", 1},
        {"committed digits", commit, "07", "07", 0},
    };
    // Only a platform with a selection (X11) pastes it with the middle button.
    if (QGuiApplication::clipboard()->supportsSelection()) {
        cases.push_back({"the selection, by the middle button", middleClick, "7a", "7", 1});
    }
    for (const Case& c : cases) {
        // Starts empty, so the expected text comes from this delivery alone.
        hour.setText("");
        const int beepsBefore = beeper.beeps;
        c.deliver(c.text);
        EXPECT_EQ(hour.text(), c.expected) << c.name;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.name;
    }
}

// Dictation tools and some on-screen keyboards set the text through the accessibility
// interface (AT-SPI's SetTextContents arrives as a replacement of the whole text).
TEST_F(SettingsDialogTest, TextSetThroughTheAccessibilityInterfaceIsTakenAsTyped) {
    ui::frmEinstellen& dialog = open();
    platform::TextBox& minute = dialog.txtTime(1);
    // Asks Qt for the same interface that assistive tools use, so the changes below go past the
    // key events entirely.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(lineEditOf(minute));
    ASSERT_NE(accessible, nullptr);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    struct Case {
        const char* name;
        const char* before;
        std::function<void()> change;
        const char* expected;
        int beeps;
    };
    // Replacing the whole text removes the old digits only if something acceptable comes in their
    // place. With "ab" both letters are refused, so "11" stays and there are two beeps; with "4x"
    // the 4 replaces both digits and the x beeps once. Deleting without new text works as usual
    // and is silent.
    const Case cases[] = {
        {"letters for the whole text", "11", [&] { editable->replaceText(0, 2, "ab"); }, "11", 2},
        {"a digit and a letter for the whole text", "11",
         [&] { editable->replaceText(0, 2, "4x"); }, "4", 1},
        {"digits for the whole text", "11", [&] { editable->replaceText(0, 2, "42"); }, "42", 0},
        {"a letter before the digits", "1", [&] { editable->insertText(0, "a"); }, "1", 1},
        {"a letter between the digits", "12", [&] { editable->insertText(1, "a"); }, "12", 1},
        {"a digit and a letter into an empty field", "", [&] { editable->insertText(0, "7a"); },
         "7", 1},
        {"a digit", "1", [&] { editable->insertText(1, "5"); }, "15", 0},
        {"a deleted digit", "12", [&] { editable->deleteText(0, 1); }, "2", 0},
        {"a value with a letter", "11", [&] { accessible->setText(QAccessible::Value, "x5"); }, "5",
         1},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since the positions passed to the calls count from this text.
        minute.setText(c.before);
        const int beepsBefore = beeper.beeps;
        c.change();
        EXPECT_EQ(minute.text(), c.expected) << c.name;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.name;
    }
}

// An input method, and with it an on-screen keyboard, first shows what it composes and then
// commits it. Only the commit is taken, as typed; until then the field and its selection stay.
TEST_F(SettingsDialogTest, AnInputMethodsComposingTextLeavesTheFieldAsItIs) {
    ui::frmEinstellen& dialog = open();
    platform::TextBox& second = dialog.txtTime(2);
    QLineEdit* field = lineEditOf(second);
    // Carries only the text being composed and commits nothing, so the field must ignore it.
    const auto compose = [field](const QString& text) {
        QInputMethodEvent event(text, {});
        QApplication::sendEvent(field, &event);
    };
    // The replacement range counts from the cursor: -2 with length 2 covers the two characters
    // before it. The default of 0 and 0 replaces nothing beyond the current selection.
    const auto commit = [field](const QString& text, int replacementStart = 0,
                                int replacementLength = 0) {
        QInputMethodEvent event;
        event.setCommitString(text, replacementStart, replacementLength);
        QApplication::sendEvent(field, &event);
    };
    struct Case {
        const char* name;
        std::function<void()> compose;
        std::function<void()> commit;
        const char* expected;
        int beeps;
    };
    // The field holds "11", fully selected. A refused letter must not cost the user the selected
    // digits, so "11" stays and one beep sounds, while an accepted digit replaces them. The last
    // two cases name the digits by range instead of composing first.
    const Case cases[] = {
        {"a letter", [&] { compose("a"); }, [&] { commit("a"); }, "11", 1},
        {"a digit", [&] { compose("4"); }, [&] { commit("4"); }, "4", 0},
        {"two digits",
         [&] {
             compose("4");
             compose("42");
         },
         [&] { commit("42"); }, "42", 0},
        {"a letter committed in place of the digits", [] {}, [&] { commit("a", -2, 2); }, "11", 1},
        {"a digit committed in place of the digits", [] {}, [&] { commit("3", -2, 2); }, "3", 0},
    };
    for (const Case& c : cases) {
        second.setText("11");
        // Selects both digits and leaves the cursor behind them, which the range of -2 relies on.
        field->selectAll();
        // Taken before composing, so a beep during the composition would count as well and fail
        // the case.
        const int beepsBefore = beeper.beeps;
        c.compose();
        EXPECT_EQ(field->text(), "11") << c.name << ", while composing";
        // Losing the selection here would make the later commit add to the digits instead of
        // replacing them.
        EXPECT_EQ(field->selectedText(), "11") << c.name << ", while composing";
        c.commit();
        EXPECT_EQ(second.text(), c.expected) << c.name;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.name;
    }
}

TEST_F(SettingsDialogTest, TheContextMenusPasteTakesTheClipboardAsTyped) {
    ui::frmEinstellen& dialog = open();
    QLineEdit* hour = lineEditOf(dialog.txtTime(0));
    struct Case {
        const char* clipboard;
        bool pasteOffered;
        const char* text; // what the field holds afterwards
        int beeps;        // one for each character refused
    };
    // For "1:30" the 1 is taken, the colon is refused with a beep, and the 3 fills the field; the
    // 0 no longer fits and is dropped without a beep, hence "13" and 1. With an empty clipboard,
    // Paste is disabled.
    const Case cases[] = {{"7", true, "7", 0},
                          {"08", true, "08", 0},
                          {"a", true, "", 1},
                          {"1:30", true, "13", 1},
                          {"", false, "", 0}};
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(c.clipboard);
        hour->setText("");
        const int beepsBefore = beeper.beeps;
        // Stays empty if no menu opened or it had no paste entry, which is a different failure
        // from an entry that is disabled.
        std::optional<bool> offered;
        // Queued before the menu is requested: the result is checked as soon as sendEvent()
        // returns, so the menu has to be handled while that call is still running.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            for (QAction* action : menu->actions()) {
                // Found by its object name, since the visible label depends on the language.
                if (action->objectName() == QLatin1String("edit-paste")) {
                    offered = action->isEnabled();
                    if (action->isEnabled()) {
                        action->trigger();
                    }
                }
            }
            // Closes the menu in the cases where Paste is disabled too, so that none is left open
            // for the next one.
            menu->close();
        });
        // The event needs the position twice, in the field's own coordinates and in those of the
        // screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                hour->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(hour, &event);
        // Has to stop the test, because reading an empty optional below would be undefined.
        ASSERT_TRUE(offered.has_value()) << c.clipboard;
        EXPECT_EQ(*offered, c.pasteOffered) << c.clipboard;
        EXPECT_EQ(hour->text().toStdString(), c.text) << c.clipboard;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.clipboard;
    }
}

TEST_F(SettingsDialogTest, TheMainWindowComesBackWhereItWas) {
    QWidget* window = widgetOf(form->window());
    // Where the window system or the user put it.
    window->windowHandle()->setFramePosition(QPoint(311, 207));
    // Read back from the window instead of assuming (311, 207), so the test compares with where Qt
    // says the window is.
    const QPoint placed = window->pos();
    // Both ways out of the dialog bring the main window back, and the second round also shows that
    // no offset builds up.
    for (const bool ok : {false, true}) {
        ui::frmEinstellen& dialog = open();
        if (ok) {
            dialog.cmdOk().click();
        } else {
            dialog.cmdBreak().click();
        }
        settle();
        EXPECT_EQ(window->pos(), placed) << (ok ? "OK" : "Cancel");
        // pos() includes the window frame and geometry() does not. This compares the native
        // window's position with the inner area that the widget reports, so the two must agree
        // after the window has been hidden and shown.
        EXPECT_EQ(window->windowHandle()->position(), window->geometry().topLeft());
    }
}

TEST_F(SettingsDialogTest, EnterAnywhereButOnCancelConfirmsWithWhatIsBeingTyped) {
    struct Case {
        const char* name;
        // A function and not a pointer, because each case opens a dialog of its own and its
        // widgets do not exist yet when the table is built.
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
    // Takes the accessor, such as &ui::frmEinstellen::cmdOk, and calls it later on the dialog of
    // the case.
    const auto button = [](platform::Button& (ui::frmEinstellen::*which)()) {
        return [which](ui::frmEinstellen& dialog) -> QWidget* {
            return dynamic_cast<platform::qt::QtButton&>((dialog.*which)()).button();
        };
    };
    // The calendar passes its focus on to the day grid, so the focus proxy is the widget that
    // receives the keys. The year field is the spin box inside the calendar. For cmdBreak the last
    // column is not used, since nothing is saved.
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
        // A confirmed case has saved 2027 or 2030, so both the file and the form go back to 14
        // July 2006 before the next one.
        folder.write("Harrwerk.INI", "#2006-07-14#\r\n#11:00:00#\r\n");
        form->setTarget(core::defaultTarget);
        ui::frmEinstellen& dialog = open();
        QWidget* window = widgetOf(dialog.window());
        window->activateWindow();
        // Qt counts the dialog as active while the window it belongs to is; the wait is for the
        // dialog itself.
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
        // Differs from the stored target in year, month and day, so a saved file shows clearly
        // that this date was taken.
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
            // Replaces the selected year but does not commit it; Enter alone has to carry it over.
            // The date picked above, 15 January 2027, must then be saved as 2030-01-15.
            QTest::keyClicks(year, c.typedYear);
        }
        target->setFocus();
        // A key sent to a control that could not take the focus would test something else.
        ASSERT_TRUE(target->hasFocus()) << c.name;
        QTest::keyClick(target, Qt::Key_Return);
        if (c.confirms) {
            // The time fields were left alone, so the second line keeps 11:00:00 while the date
            // line changes.
            EXPECT_EQ(folder.read("Harrwerk.INI"),
                      "#" + std::to_string(c.savedYear) + "-01-15#\r\n#11:00:00#\r\n")
                << c.name;
            EXPECT_EQ(form->ZielJahr, c.savedYear) << c.name;
        } else {
            // Cancelling touches neither the file nor the target that the form counts to.
            EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n") << c.name;
            EXPECT_EQ(form->ZielJahr, 2006) << c.name;
        }
        EXPECT_FALSE(dialog.window().isVisible()) << c.name;
        EXPECT_TRUE(form->window().isVisible()) << c.name;
        // The closed dialog goes away during this call, as the next check confirms, so the
        // reference to it must not be used from here on.
        settle();
        ASSERT_EQ(form->settingsDialog(), nullptr) << c.name;
    }
}

// Qt's calendar can take a date typed in a small editor of its own, which started from today's
// month rather than the one shown: a day typed right after the calendar got the focus picked
// that day in today's month, and Enter saved a date the user never saw. Typed digits do nothing
// (as in the month calendar of Windows); the keys and the mouse pick a day.
TEST_F(SettingsDialogTest, DigitsTypedIntoTheCalendarPickNothingAndEnterKeepsTheShownDate) {
    // One digit, two digits that are both valid days, and a whole date with dots, to cover short
    // and long entries.
    const char* const typed[] = {"7", "17", "24", "1.9.30"};
    for (const char* keys : typed) {
        folder.write("Harrwerk.INI", "#2029-09-14#\r\n#11:00:00#\r\n");
        // The target is read when the form loads, so the old form has to go and a new one has to
        // start after the file is written.
        form.reset();
        start();
        ui::frmEinstellen& dialog = open();
        QWidget* window = widgetOf(dialog.window());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
        // The day grid, which is where the keys go once the calendar has the focus.
        QWidget* days =
            dynamic_cast<platform::qt::QtCalendar&>(dialog.Calendar1()).calendar()->focusProxy();
        ASSERT_NE(days, nullptr);
        // Gives the grid the focus as if the user had tabbed into it, which is how digits could
        // follow without a click.
        days->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(days->hasFocus());
        QTest::keyClicks(days, keys);
        EXPECT_EQ(dialog.Calendar1().year(), 2029) << keys;
        EXPECT_EQ(dialog.Calendar1().month(), 9) << keys;
        EXPECT_EQ(dialog.Calendar1().day(), 14) << keys;
        // The date alone would not reveal everything: typing must not mark the calendar as picked
        // by the user either.
        EXPECT_FALSE(dialog.Calendar1().picked()) << keys;
        // Confirms the dialog from the grid, which writes the shown date, so the file must come
        // out the same as it went in.
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_EQ(folder.read("Harrwerk.INI"), "#2029-09-14#\r\n#11:00:00#\r\n") << keys;
        // Lets the closing finish before the next round destroys the form.
        settle();
    }
}
