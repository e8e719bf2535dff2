#include "platform/qt/qt_calendar.h"

#include "core/date_time.h"

#include <QCalendarWidget>
#include <QToolButton>

namespace platform::qt {

CalendarPool::~CalendarPool() {
    for (QCalendarWidget* calendar : m_spare) {
        delete calendar;
    }
}

QCalendarWidget* CalendarPool::take(QWidget* parent) {
    if (m_spare.empty()) {
        return new QCalendarWidget(parent);
    }
    QCalendarWidget* calendar = m_spare.back();
    m_spare.pop_back();
    calendar->setParent(parent);
    // A widget that changes its parent is hidden; it shows with its new window.
    calendar->setVisible(true);
    return calendar;
}

void CalendarPool::give(QCalendarWidget* calendar) {
    calendar->hide();
    calendar->setParent(nullptr);
    m_spare.push_back(calendar);
}

QtCalendar::QtCalendar(QWidget* parent, const Twips& twips, const CalendarDesign& design,
                       const std::shared_ptr<CalendarPool>& pool)
    : QtControl<common::CalendarBase>(pool ? pool->take(parent) : new QCalendarWidget(parent),
                                      twips),
      m_pool(pool) {
    QCalendarWidget* const widget = calendar();
    widget->setDateRange(QDate(core::DateTime::firstYear, 1, 1),
                         QDate(core::DateTime::lastYear, 12, 31));
    widget->setGridVisible(true);
    widget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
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
    if (const auto pool = m_pool.lock()) {
        pool->give(calendar());
    }
}

QCalendarWidget* QtCalendar::calendar() const {
    return static_cast<QCalendarWidget*>(widget());
}

common::CalendarDate QtCalendar::selected() const {
    const QDate date = calendar()->selectedDate();
    return {date.year(), date.month(), date.day()};
}

void QtCalendar::select(const common::CalendarDate& date) {
    calendar()->setSelectedDate(QDate(date.year, date.month, date.day));
    calendar()->setCurrentPage(date.year, date.month);
}

} // namespace platform::qt
