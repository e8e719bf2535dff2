#pragma once

#include "platform/common/calendar_base.h"
#include "platform/qt/qt_control.h"

#include <QObject>

#include <memory>
#include <vector>

class QCalendarWidget;

namespace platform::qt {

// Calendars kept from dialogs that have closed, for the next dialog to use. Each new
// QCalendarWidget makes its own arrow icons and gives its header a palette of its own, and
// the pixmaps that Qt's style caches for them stay cached under keys no later calendar uses:
// a dialog opened and closed every day would grow the program for as long as it runs.
class CalendarPool final {
public:
    CalendarPool() = default;
    ~CalendarPool();
    CalendarPool(const CalendarPool&) = delete;
    CalendarPool& operator=(const CalendarPool&) = delete;

    // A kept calendar moved into parent, or a new one.
    QCalendarWidget* take(QWidget* parent);
    // Keeps a calendar whose dialog is closing; it leaves its parent.
    void give(QCalendarWidget* calendar);

private:
    std::vector<QCalendarWidget*> m_spare;
};

class QtCalendar final : public QtControl<common::CalendarBase> {
public:
    // With a pool, the calendar widget comes from it and goes back to it.
    QtCalendar(QWidget* parent, const Twips& twips, const CalendarDesign& design,
               const std::shared_ptr<CalendarPool>& pool = nullptr);
    ~QtCalendar() override;

    QCalendarWidget* calendar() const;

private:
    common::CalendarDate selected() const override;
    void select(const common::CalendarDate& date) override;

    std::weak_ptr<CalendarPool> m_pool;
    // Hears the widget's signals for as long as this control lives; a pooled widget outlives
    // it.
    QObject m_listener;
};

} // namespace platform::qt
