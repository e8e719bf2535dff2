#include "platform/qt/qt_calendar.h"

#include "core/date_time.h"
#include "platform/qt/calendar_accessible.h"
#include "platform/qt/pixmap_cache_off.h"

#include <QCalendarWidget>
#include <QHash>
#include <QToolButton>

#include <utility>

namespace platform::qt {

namespace {

// Each calendar widget's control, while it has one.
QHash<const QCalendarWidget*, const QtCalendar*>& calendars() {
    static QHash<const QCalendarWidget*, const QtCalendar*> registered;
    return registered;
}

QCalendarWidget* makeCalendar(QWidget* parent) {
    // Before the days' table is first asked for, which can happen as it is made.
    installCalendarAccessibility();
    const CalendarAtWork making;
    auto* calendar = new QCalendarWidget(parent);
    // For as long as the widget lives, which is beyond its control, until its window's
    // deferred deletion.
    pixmapCacheOffWhileAlive(*calendar);
    return calendar;
}

} // namespace

QtCalendar::QtCalendar(QWidget* parent, const Twips& twips, const CalendarDesign& design)
    : QtControl<common::CalendarBase>(makeCalendar(parent), twips) {
    const CalendarAtWork making;
    QCalendarWidget* const widget = calendar();
    calendars().insert(widget, this);
    widget->setDateRange(QDate(core::DateTime::firstYear, 1, 1),
                         QDate(core::DateTime::lastYear, 12, 31));
    widget->setGridVisible(true);
    widget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // No date typed into Qt's small date editor: it starts from today's month, not the one
    // shown, and Enter then takes a date the user never saw. The keys and the mouse pick a
    // day; under Wine the Win32 month calendar takes no typed digits either.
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
    const CalendarAtWork selecting;
    calendar()->setSelectedDate(QDate(date.year, date.month, date.day));
    calendar()->setCurrentPage(date.year, date.month);
}

} // namespace platform::qt
