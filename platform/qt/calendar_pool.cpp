#include "platform/qt/calendar_pool.h"

#include <QCalendarWidget>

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
