#include "platform/qt/qt_calendar.h"

#include "core/date_time.h"
#include "platform/qt/qt_units.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QHash>
#include <QPixmapCache>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <utility>

namespace platform::qt {

namespace {

// Each calendar widget's control, while it has one.
QHash<const QCalendarWidget*, const QtCalendar*>& calendars() {
    static QHash<const QCalendarWidget*, const QtCalendar*> registered;
    return registered;
}

// Qt's table view tells assistive tools that the focus moved to a cell whenever its current cell
// changes, also when the program moves it and the table has no focus: as a calendar is made and
// as the program sets its date. Orca takes such a cell for the focus. As the dialog opens, the
// focus event of its first button normally comes soon enough for Orca to pass over the cell's;
// on a loaded machine it comes later, and Orca reads the date unasked. So while the program is
// at work on a calendar, its days' table is no element for assistive tools, and Qt drops what
// its view tells them.
class ProgramAtWork {
public:
    ProgramAtWork() { ++s_depth; }
    ~ProgramAtWork() { --s_depth; }
    ProgramAtWork(const ProgramAtWork&) = delete;
    ProgramAtWork& operator=(const ProgramAtWork&) = delete;

    static bool now() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

// The days' table of a calendar widget, which has the focus while the calendar has it. Qt
// shows it to assistive tools as a table of bare day numbers, seven to a row: Orca reads the
// whole week at each move, never the month or the year, and the label names only the widget
// around it. So the table is shown without its rows and columns, named by that label and
// described by the date it has selected, in full ("Sonntag, 30. Juni 2030"); its one cell is
// the selected day. A screen reader hears label and date as the focus comes into the calendar,
// and the date alone at every move, as the focus moves on to the cell of the new date.
class DaysAccessible;

// A day that is or was the selected one. Each date is a cell of its own, so that a screen
// reader hears a move as the focus going to another cell; a cell stays for as long as its
// table, since a screen reader looks back at the cell it comes from.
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

    bool isValid() const override { return QAccessibleWidget::isValid() && !ProgramAtWork::now(); }

    QString text(QAccessible::Text type) const override {
        if (!m_calendar) {
            return QAccessibleWidget::text(type);
        }
        if (type == QAccessible::Name) {
            return m_calendar->accessibleName();
        }
        if (type == QAccessible::Description) {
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
    // Qt reports a move of the focus or of the selection as a cell of its table; whichever
    // cell it names, that is the selected day now.
    QAccessibleInterface* child(int index) const override {
        return index >= 0 ? selectedDay() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child == selectedDay() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* day = selectedDay();
        return day && day->rect().contains(x, y) ? day : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return view()->hasFocus() ? selectedDay() : nullptr;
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

// Qt's pixmap cache takes nothing while a calendar lives. Each calendar draws under keys of its
// own: its month button paints with a palette of its own, its arrows with icons of their own.
// Qt 6.4's cache keeps the key of every pixmap it lets go, by clearing or when full, until that
// key is asked for again, which no later calendar does; a dialog opened every day would grow
// the program by half a kilobyte an opening for as long as it runs (bench/README.md). Drawn
// uncached, the dialog costs a little more at the few times an opening it is painted.
class PixmapCacheOff {
public:
    static void calendarMade() {
        if (s_calendars++ == 0) {
            s_limit = QPixmapCache::cacheLimit();
            QPixmapCache::setCacheLimit(0);
        }
    }
    static void calendarGone() {
        if (--s_calendars == 0) {
            QPixmapCache::setCacheLimit(s_limit);
        }
    }

private:
    static inline int s_calendars = 0;
    static inline int s_limit = 0;
};

QCalendarWidget* makeCalendar(QWidget* parent) {
    // Before the table is first asked for, which can happen as it is made. Qt keeps a factory
    // once however often it is installed, and forgets it with its application.
    QAccessible::installFactory(daysFactory);
    PixmapCacheOff::calendarMade();
    const ProgramAtWork making;
    auto* calendar = new QCalendarWidget(parent);
    // The widget outlives its control until its window's deferred deletion.
    QObject::connect(calendar, &QObject::destroyed, &PixmapCacheOff::calendarGone);
    return calendar;
}

} // namespace

QtCalendar::QtCalendar(QWidget* parent, const Twips& twips, const CalendarDesign& design)
    : QtControl<common::CalendarBase>(makeCalendar(parent), twips) {
    const ProgramAtWork making;
    QCalendarWidget* const widget = calendar();
    calendars().insert(widget, this);
    widget->setDateRange(QDate(core::DateTime::firstYear, 1, 1),
                         QDate(core::DateTime::lastYear, 12, 31));
    widget->setGridVisible(true);
    widget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // No date typed into Qt's small date editor: it starts from today's month, not the one
    // shown, and Enter then takes a date the user never saw. The keys and the mouse pick a
    // day, as in the month calendar of Windows, which takes no typed digits either.
    widget->setDateEditEnabled(false);
    // The arrows that turn the page show only an icon; a screen reader would call them just
    // "button".
    const std::pair<const char*, const char*> arrows[] = {
        {"qt_calendar_prevmonth", "Vorheriger Monat"}, {"qt_calendar_nextmonth", "Nächster Monat"}};
    for (const auto& [objectName, name] : arrows) {
        if (auto* arrow = widget->findChild<QToolButton*>(QLatin1String(objectName))) {
            arrow->setAccessibleName(QString::fromUtf8(name));
        }
    }
    place(design.bounds);
    // A year typed into the header, a month chosen from its menu or a page turned with the
    // arrows shows another month.
    QObject::connect(widget, &QCalendarWidget::currentPageChanged, &m_listener,
                     [this](int year, int month) { pageTurned(year, month); });
    // A click on the selected day changes no selection, but it is a pick all the same.
    QObject::connect(widget, &QCalendarWidget::clicked, &m_listener, [this] { dayPicked(); });
    QObject::connect(widget, &QCalendarWidget::selectionChanged, &m_listener,
                     [this] { dayPicked(); });
}

QtCalendar::~QtCalendar() {
    calendars().remove(calendar());
}

const QtCalendar* QtCalendar::of(const QCalendarWidget* widget) {
    return calendars().value(widget, nullptr);
}

QCalendarWidget* QtCalendar::calendar() const {
    return static_cast<QCalendarWidget*>(widget());
}

common::CalendarDate QtCalendar::selected() const {
    const QDate date = calendar()->selectedDate();
    return {date.year(), date.month(), date.day()};
}

void QtCalendar::select(const common::CalendarDate& date) {
    const ProgramAtWork selecting;
    calendar()->setSelectedDate(QDate(date.year, date.month, date.day));
    calendar()->setCurrentPage(date.year, date.month);
}

} // namespace platform::qt
