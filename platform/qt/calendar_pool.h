#pragma once

#include <vector>

class QCalendarWidget;
class QWidget;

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
