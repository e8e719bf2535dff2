#include "platform/qt/calendar_accessible.h"

#include "platform/qt/qt_calendar.h"
#include "platform/qt/qt_units.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QHash>
#include <QPointer>

#include <utility>

// Qt shows the days' table of a calendar, which has the focus while the calendar has it, to
// assistive tools as a table of bare day numbers, seven to a row: Orca (Debian 12's Orca 43 on
// Qt 6.4) read the whole week at each move, never the month or the year, and the label named
// only the widget around the table. Qt 6.4's bridge to AT-SPI sends a changed name or
// description without the new text, and Orca then says nothing: a change inside the focused
// element is heard only as the focus moving to another element. So here:
//
// - The table shows no rows and columns (no table interface: with one, Orca's "where am I"
//   asks a cell for its row and column and breaks off). The focus comes into the calendar on
//   the table itself, and Orca reads its label, its name and its description there, once: it
//   is labelled by the calendar's label, named by what it is, "Kalender" (the word Orca says for
//   the calendar role, which Qt 6.4 cannot give), and described by the selected date in full
//   ("Sonntag, 30. Juni 2030", CalendarBase::spokenDate, the long date of the regional
//   settings the dialog gives it).
// - Its one cell is the selected day, a cell of its own for each date, named by the date in
//   full: each move of the selection is a move of the focus to a new cell, and Orca reads the
//   date alone. The cells stay while the table lives: Orca works out what to announce from
//   the element it comes from, and one that is gone makes it announce the dialog and the label
//   again. Qt reports a move in its view as a cell index of its own table; any index stands for
//   the selected day.
// - Qt's table view reports a focus move to a cell whenever its current cell changes, also
//   while the program makes a calendar or sets its date and the table has no focus, and Orca
//   takes any such cell for the focus: on a loaded machine, when the dialog's first button
//   announced its focus late, Orca read the calendar's date unasked as the dialog opened. Qt
//   drops what the widget of an element that is not valid tells assistive tools, so the table
//   is not valid while the program is at work on its calendar (CalendarAtWork).
//
// tests/orca/heard_by_orca.sh checks what Orca says.

namespace platform::qt {

namespace {

// A day that is or was the selected one.
class DayAccessible final : public QAccessibleInterface {
public:
    DayAccessible(QCalendarWidget* calendar, QAbstractItemView* view, QDate date, QString name)
        : m_calendar(calendar), m_view(view), m_date(date), m_name(std::move(name)) {}

    bool isValid() const override { return !m_view.isNull() && !m_calendar.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_view);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name ? m_name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The day's cell on the screen, where a magnifier follows the focus.
    QRect rect() const override {
        if (!isSelected()) {
            return {};
        }
        const QRect cell = m_view->visualRect(m_view->currentIndex());
        return {m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        state.selected = isSelected();
        state.focused = isSelected() && m_view->hasFocus();
        state.invisible = !isSelected() || !m_view->isVisible();
        return state;
    }

private:
    bool isSelected() const { return isValid() && m_calendar->selectedDate() == m_date; }

    QPointer<QCalendarWidget> m_calendar;
    QPointer<QAbstractItemView> m_view;
    QDate m_date;
    QString m_name;
};

class DaysAccessible final : public QAccessibleWidget {
public:
    DaysAccessible(QAbstractItemView* view, QCalendarWidget* calendar)
        : QAccessibleWidget(view, QAccessible::Table), m_calendar(calendar) {}
    ~DaysAccessible() override {
        for (const QAccessible::Id id : std::as_const(m_days)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    DaysAccessible(const DaysAccessible&) = delete;
    DaysAccessible& operator=(const DaysAccessible&) = delete;

    bool isValid() const override { return QAccessibleWidget::isValid() && !CalendarAtWork::now(); }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) {
            return QStringLiteral("Kalender");
        }
        if (m_calendar && type == QAccessible::Description) {
            return spokenDate();
        }
        return QAccessibleWidget::text(type);
    }
    // Labelled by the calendar's label.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto result = QAccessibleWidget::relations(match);
        QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(m_calendar);
        if (calendar && (match & QAccessible::Label)) {
            result.append(calendar->relations(QAccessible::Label));
        }
        return result;
    }

    int childCount() const override { return selectedDay() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 ? selectedDay() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child == selectedDay() ? 0 : -1;
    }

private:
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    QString spokenDate() const {
        const QtCalendar* control = QtCalendar::of(m_calendar);
        return control ? toQString(control->spokenDate()) : QString();
    }

    QAccessibleInterface* selectedDay() const {
        if (!m_calendar) {
            return nullptr;
        }
        const QDate date = m_calendar->selectedDate();
        if (const auto found = m_days.constFind(date); found != m_days.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* day = new DayAccessible(m_calendar, view(), date, spokenDate());
        m_days.insert(date, QAccessible::registerAccessibleInterface(day));
        return day;
    }

    QPointer<QCalendarWidget> m_calendar;
    // The cells of the days selected so far, owned by Qt's cache of interfaces.
    mutable QHash<QDate, QAccessible::Id> m_days;
};

QAccessibleInterface* daysFactory(const QString& /*className*/, QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    auto* calendar = view ? qobject_cast<QCalendarWidget*>(view->parentWidget()) : nullptr;
    if (calendar && view->objectName() == QLatin1String("qt_calendar_calendarview")) {
        return new DaysAccessible(view, calendar);
    }
    return nullptr;
}

} // namespace

void installCalendarAccessibility() {
    QAccessible::installFactory(daysFactory);
}

} // namespace platform::qt
