// What a screen reader sees of both windows, through Qt's accessibility interfaces.
#include "qt_widgets.h"
#include "window_fixture.h"

#include "ui/settings_dialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

QAccessibleInterface* accessibleOf(platform::Label& label) {
    return QAccessible::queryAccessibleInterface(
        dynamic_cast<platform::qt::QtLabel&>(label).widget());
}

QAccessibleInterface* accessibleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The elements a screen reader finds below an element, in order.
std::vector<QAccessibleInterface*> childrenOf(QAccessibleInterface* element) {
    std::vector<QAccessibleInterface*> children;
    for (int index = 0; index < element->childCount(); ++index) {
        QAccessibleInterface* child = element->child(index);
        EXPECT_NE(child, nullptr);
        if (child) {
            EXPECT_EQ(element->indexOfChild(child), index);
            EXPECT_EQ(child->parent(), element);
            children.push_back(child);
        }
    }
    return children;
}

// Every element below an element, depth first.
void collect(QAccessibleInterface* element, std::vector<QAccessibleInterface*>& found) {
    for (QAccessibleInterface* child : childrenOf(element)) {
        found.push_back(child);
        collect(child, found);
    }
}

// The caption as a screen reader gets it: lines broken by LF, spaces as they are.
QString expectedName(const std::string& caption) {
    return QString::fromStdString(caption).replace("\r\n", "\n");
}

// Counts the paints of some widgets.
class PaintCounter : public QObject {
public:
    PaintCounter(const std::vector<QWidget*>& widgets, int& paints) : m_paints(paints) {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        m_paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    int& m_paints;
};

} // namespace

TEST_F(UiTest, EveryLabelOfTheMainWindowReadsAsStaticTextNamedByItsCaptionTheCreditOnce) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->Timer1_Timer();
    QAccessibleInterface* window = accessibleOf(widgetOf(form->window()));
    EXPECT_EQ(window->text(QAccessible::Name), "Frohes Erwarten!");
    // The engraved credit line is two labels on the screen and one text to a screen reader.
    platform::Label* labels[] = {&form->lblDatum(), &form->lblZeit(), &form->lblNochZeit(),
                                 &form->lblId(0)};
    std::vector<QAccessibleInterface*> texts;
    for (QAccessibleInterface* child : childrenOf(window)) {
        if (child->role() == QAccessible::StaticText) {
            texts.push_back(child);
        }
    }
    ASSERT_EQ(texts.size(), std::size(labels));
    for (std::size_t index = 0; index < texts.size(); ++index) {
        EXPECT_EQ(texts[index], accessibleOf(*labels[index])) << labels[index]->caption();
    }
    for (platform::Label* label : labels) {
        QAccessibleInterface* element = accessibleOf(*label);
        ASSERT_NE(element, nullptr);
        const QString name = expectedName(label->caption());
        EXPECT_EQ(element->role(), QAccessible::StaticText) << label->caption();
        EXPECT_EQ(element->text(QAccessible::Name), name);
        EXPECT_FALSE(element->state().invisible);
        EXPECT_EQ(element->rect().size(),
                  dynamic_cast<platform::qt::QtLabel&>(*label).widget()->size());
    }
    EXPECT_EQ(accessibleOf(form->lblDatum())->text(QAccessible::Name),
              " Heute ist Montag, der 1. März 2004 ")
        << "ordinary spaces, also at the ends";
}

// A screen reader reads each label's caption as it is now. A tick within the same second
// changes no label: nothing repainted, and nothing for assistive tools to hear of.
TEST_F(UiTest, ANewSecondRenamesTheTimeLabelAndATickWithinTheSecondChangesNoLabel) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->Timer1_Timer();
    clock.set(2004, 3, 1, 8, 30, 16);
    form->Timer1_Timer();
    EXPECT_EQ(accessibleOf(form->lblZeit())->text(QAccessible::Name),
              " Jetzt ist es 08:30:16 Uhr ");
    settle();

    std::vector<QWidget*> labels;
    for (platform::Label* label : {&form->lblDatum(), &form->lblZeit(), &form->lblNochZeit()}) {
        labels.push_back(dynamic_cast<platform::qt::QtLabel&>(*label).widget());
    }
    int paints = 0;
    PaintCounter counter(labels, paints);
    form->Timer1_Timer(); // the same second
    settle();
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(accessibleOf(form->lblZeit())->text(QAccessible::Name),
              " Jetzt ist es 08:30:16 Uhr ");
}

TEST_F(UiTest, TheDialogsFieldsAreNamedByTheirLabels) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    EXPECT_EQ(accessibleOf(widgetOf(dialog.window()))->text(QAccessible::Name), "Einstellungen");
    struct Pair {
        int label;
        QWidget* field;
    };
    const Pair pairs[] = {
        {0, dynamic_cast<platform::qt::QtCalendar&>(dialog.Calendar1()).widget()},
        {1, dynamic_cast<platform::qt::QtTextBox&>(dialog.txtTime(0)).widget()},
        {2, dynamic_cast<platform::qt::QtTextBox&>(dialog.txtTime(1)).widget()},
        {3, dynamic_cast<platform::qt::QtTextBox&>(dialog.txtTime(2)).widget()},
    };
    for (const Pair& pair : pairs) {
        QAccessibleInterface* label = accessibleOf(dialog.lblInfo(pair.label));
        QAccessibleInterface* field = accessibleOf(pair.field);
        EXPECT_EQ(label->text(QAccessible::Name).toStdString(),
                  dialog.lblInfo(pair.label).caption());
        EXPECT_EQ(field->text(QAccessible::Name).toStdString(),
                  dialog.lblInfo(pair.label).caption());
        const auto labelledBy = field->relations(QAccessible::Label);
        ASSERT_EQ(labelledBy.size(), 1) << pair.label;
        EXPECT_EQ(labelledBy[0].first, label);
        const auto labelFor = label->relations(QAccessible::Labelled);
        ASSERT_EQ(labelFor.size(), 1) << pair.label;
        EXPECT_EQ(labelFor[0].first, field);
    }
}

TEST_F(UiTest, AHiddenLabelIsNotShowing) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->lblNochZeit().setVisible(false);
    settle();
    EXPECT_TRUE(accessibleOf(form->lblNochZeit())->state().invisible);
    form->lblNochZeit().setVisible(true);
    settle();
    EXPECT_FALSE(accessibleOf(form->lblNochZeit())->state().invisible);
}

TEST_F(UiTest, BothWindowsAreDialogsWhoseTextsAScreenReaderReadsAsTheyAppear) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    // A screen reader reads a dialog's texts when it appears, a frame's title alone; the main
    // window's texts are its date, time and countdown, as on Windows.
    EXPECT_EQ(accessibleOf(widgetOf(form->window()))->role(), QAccessible::Dialog);
    form->cmdSet().click();
    EXPECT_EQ(accessibleOf(widgetOf(form->settingsDialog()->window()))->role(),
              QAccessible::Dialog);
}

// Orca reads a text in runs of one font: a run that ends where it starts cuts the value to
// its first character ("1" for "12").
TEST_F(UiTest, ATimeFieldsValueIsOneRunOfText) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    dialog.txtTime(0).setText("12");
    QAccessibleInterface* field =
        accessibleOf(dynamic_cast<platform::qt::QtTextBox&>(dialog.txtTime(0)).widget());
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Value), "12");
    EXPECT_EQ(text->text(0, text->characterCount()), "12");
    for (const int offset : {0, 1}) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, 2) << offset;
    }
    // Each character where it is drawn, the first left of the second.
    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_LT(first.left(), second.left());
    EXPECT_EQ(text->offsetAtPoint(second.center()), 1);
}

// Arriving by Tab, a field selects its text once the focus has been announced (why:
// platform/qt/text_box_accessible.cpp).
TEST_F(UiTest, ATimeFieldSelectsItsTextAfterTheFocusArrivesByTab) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    binding::activate(dialog.window());
    auto* field = dynamic_cast<platform::qt::QtTextBox&>(dialog.txtTime(1)).lineEdit();
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_FALSE(field->hasSelectedText()) << "not while the focus is being announced";
    settle();
    EXPECT_EQ(field->selectedText(), field->text());
}

// Leaving by Tab, a field gives up its selection, as every line edit does, and tells assistive
// tools nothing of it (why: platform/qt/text_box_accessible.cpp).
TEST_F(UiTest, LeavingATimeFieldGivesUpItsSelectionUnannounced) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    binding::activate(dialog.window());
    auto* field = dynamic_cast<platform::qt::QtTextBox&>(dialog.txtTime(1)).lineEdit();
    auto* next = dynamic_cast<platform::qt::QtTextBox&>(dialog.txtTime(2)).lineEdit();
    field->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(field->selectedText(), field->text());
    std::vector<bool> validWhileDeselecting;
    QObject::connect(field, &QLineEdit::selectionChanged, field,
                     [&] { validWhileDeselecting.push_back(accessibleOf(field)->isValid()); });
    next->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(field->hasSelectedText()) << "gone from the screen as before";
    EXPECT_EQ(validWhileDeselecting, std::vector<bool>{false});
    EXPECT_TRUE(accessibleOf(field)->isValid()) << "and an element again once it has left";
}

// Qt's table view tells assistive tools of a focus move to a cell at every change of its
// current cell. While the program makes the calendar or sets its date, the days' table is no
// element for them, so that Qt drops those: Orca took such a cell for the focus and read its
// date as the dialog opened. The user's own moves are told.
TEST_F(UiTest, TheProgramsOwnDatesAreNoFocusMoveOfTheCalendar) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    auto* calendar = dynamic_cast<platform::qt::QtCalendar&>(dialog.Calendar1()).calendar();
    auto* days = qobject_cast<QAbstractItemView*>(calendar->focusProxy());
    ASSERT_NE(days, nullptr);
    std::vector<bool> validAtMove;
    QObject::connect(days->selectionModel(), &QItemSelectionModel::currentChanged, days,
                     [&] { validAtMove.push_back(accessibleOf(days)->isValid()); });
    dialog.Calendar1().setYear(2030);
    dialog.Calendar1().setMonth(6);
    dialog.Calendar1().setDay(30);
    ASSERT_FALSE(validAtMove.empty());
    EXPECT_EQ(std::count(validAtMove.begin(), validAtMove.end(), true), 0);
    EXPECT_TRUE(accessibleOf(days)->isValid());

    validAtMove.clear();
    binding::activate(dialog.window());
    days->setFocus(Qt::TabFocusReason);
    QTest::keyClick(days, Qt::Key_Right);
    ASSERT_FALSE(validAtMove.empty());
    EXPECT_EQ(std::count(validAtMove.begin(), validAtMove.end(), false), 0) << "the user's move";
}

// The calendar's days' table, which has the focus while the calendar has it, is labelled by
// the calendar's label, named by what it is and tells its selected date in full, which a
// screen reader reads as the focus enters it; the selected day is its one cell, a new one for
// each date.
TEST_F(UiTest, TheCalendarReadsItsLabelItsKindAndTheSelectedDateInFull) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    ui::frmEinstellen& dialog = *form->settingsDialog();
    dialog.Calendar1().setYear(2030);
    dialog.Calendar1().setMonth(6);
    dialog.Calendar1().setDay(30);
    auto* calendar = dynamic_cast<platform::qt::QtCalendar&>(dialog.Calendar1()).calendar();
    QWidget* days = calendar->focusProxy();
    ASSERT_NE(days, nullptr);
    QAccessibleInterface* table = accessibleOf(days);
    const auto labelledBy = table->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy[0].first, accessibleOf(dialog.lblInfo(0)));
    EXPECT_EQ(table->text(QAccessible::Name), "Kalender");
    EXPECT_EQ(table->text(QAccessible::Description), "Sonntag, 30. Juni 2030");
    EXPECT_EQ(table->tableInterface(), nullptr) << "no rows of bare day numbers";
    ASSERT_EQ(table->childCount(), 1);
    QAccessibleInterface* sunday = table->child(0);
    EXPECT_EQ(sunday->text(QAccessible::Name), "Sonntag, 30. Juni 2030");
    EXPECT_EQ(sunday->parent(), table);
    EXPECT_TRUE(sunday->state().selected);

    // A key moves the selection, as the user moves it.
    binding::activate(dialog.window());
    days->setFocus(Qt::TabFocusReason);
    QTest::keyClick(days, Qt::Key_Right);
    EXPECT_EQ(table->text(QAccessible::Description), "Montag, 1. Juli 2030");
    QAccessibleInterface* monday = table->child(0);
    EXPECT_NE(monday, sunday);
    EXPECT_EQ(monday->text(QAccessible::Name), "Montag, 1. Juli 2030");
    EXPECT_TRUE(monday->state().focused);
    EXPECT_EQ(table->childAt(monday->rect().center().x(), monday->rect().center().y()), monday)
        << "where it is drawn";
    // Qt names any cell of its table for a move; it is the selected day.
    EXPECT_EQ(table->child(17), monday);
    EXPECT_EQ(sunday->text(QAccessible::Name), "Sonntag, 30. Juni 2030") << "still there";
    EXPECT_FALSE(sunday->state().selected);
    EXPECT_FALSE(sunday->state().focused);
}

// Each opening of the dialog has a calendar of its own. Assistive tools keep what they learnt
// of an element, its parent among it, and Qt tells them of no move: a calendar moved from a
// closed dialog into the next would keep the closed one as its parent for them.
TEST_F(UiTest, EachOpeningOfTheDialogHasACalendarOfItsOwn) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    QPointer<QCalendarWidget> first =
        dynamic_cast<platform::qt::QtCalendar&>(form->settingsDialog()->Calendar1()).calendar();
    form->settingsDialog()->cmdBreak().click();
    settle();
    EXPECT_TRUE(first.isNull()) << "the closed dialog's calendar is gone";
    form->cmdSet().click();
    auto* second =
        dynamic_cast<platform::qt::QtCalendar&>(form->settingsDialog()->Calendar1()).calendar();
    EXPECT_EQ(accessibleOf(second)->parent(),
              accessibleOf(widgetOf(form->settingsDialog()->window())));
}

// A closed dialog's widgets go only once the handler that closed it has returned. Text that
// reaches a time field meanwhile, as the accessibility interface can set it at any time, must
// not call into the dialog that is gone.
TEST_F(UiTest, AClosedDialogsFieldCallsNoHandlerOfTheDialog) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    QPointer<QLineEdit> field =
        dynamic_cast<platform::qt::QtTextBox&>(form->settingsDialog()->txtTime(0)).lineEdit();
    form->settingsDialog()->cmdBreak().click();
    // The dialog itself goes in the deferred task, its widgets after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    ASSERT_EQ(form->settingsDialog(), nullptr);
    ASSERT_FALSE(field.isNull());
    const int beeps = beeper.beeps;
    accessibleOf(field)->editableTextInterface()->insertText(0, "x");
    EXPECT_EQ(beeper.beeps, beeps) << "the closed dialog's key handler ran";
}

// The light copy of the credit is no element to assistive tools: Qt drops whatever an element
// that is not valid tells them, and the window leaves it out of its children, so the credit is
// read once.
TEST_F(UiTest, TheLightCopyOfTheCreditTellsAssistiveToolsNothing) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    EXPECT_TRUE(accessibleOf(form->lblId(0))->isValid()) << "the credit is an element";
    EXPECT_FALSE(accessibleOf(form->lblId(1))->isValid()) << "once";
    // What is drawn stays as designed: both copies, the light one in front.
    EXPECT_TRUE(form->lblId(1).isVisible());
    EXPECT_EQ(form->lblId(1).caption(), "Korvendahl 2003");
}

TEST_F(UiTest, EveryButtonOfTheDialogHasAName) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    form->cmdSet().click();
    std::vector<QAccessibleInterface*> elements;
    collect(accessibleOf(widgetOf(form->settingsDialog()->window())), elements);
    std::vector<QString> buttons;
    for (QAccessibleInterface* element : elements) {
        if (element->role() == QAccessible::Button && !element->state().invisible) {
            buttons.push_back(element->text(QAccessible::Name));
        }
    }
    // The calendar's arrows, its month and year, then Ok and Abbrechen, each once.
    for (const char* name : {"Vorheriger Monat", "Nächster Monat", "Ok", "Abbrechen"}) {
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), QString::fromUtf8(name)), 1) << name;
    }
    for (const QString& name : buttons) {
        EXPECT_FALSE(name.isEmpty()) << "a button without a name";
    }
}
