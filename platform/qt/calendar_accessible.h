#pragma once

namespace platform::qt {

// What screen readers find of Qt's month calendar, and why (calendar_accessible.cpp): its days'
// table as one table, named by the calendar's label, that reads the selected date in full, and
// whose one cell is the selected day.

// Installs it for every calendar made from now on. Qt keeps it once however often it is
// installed, and forgets it with its application.
void installCalendarAccessibility();

// While one lives, the program itself is at work on a calendar (making it, setting its date),
// and assistive tools are told nothing of the focus moves Qt's table view reports meanwhile.
class CalendarAtWork {
public:
    CalendarAtWork() { ++s_depth; }
    ~CalendarAtWork() { --s_depth; }
    CalendarAtWork(const CalendarAtWork&) = delete;
    CalendarAtWork& operator=(const CalendarAtWork&) = delete;

    static bool now() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

} // namespace platform::qt
