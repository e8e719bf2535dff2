#pragma once

#include "core/regional_settings.h"
#include "platform/common/control_base.h"

#include <string>

namespace platform::common {

struct CalendarDate {
    int year{0};
    int month{0};
    int day{0};
};

// A month calendar's selection by its parts, over a binding's calendar that selects and
// reports whole dates.
class CalendarBase : public ControlBase<Calendar> {
public:
    std::int16_t year() const final { return static_cast<std::int16_t>(selected().year); }
    std::int16_t month() const final { return static_cast<std::int16_t>(selected().month); }
    std::int16_t day() const final { return static_cast<std::int16_t>(selected().day); }
    void setYear(std::int16_t year) final;
    void setMonth(std::int16_t month) final;
    void setDay(std::int16_t day) final;
    bool picked() const final { return m_picked; }
    void setRegionalSettings(const core::RegionalSettings& settings) final {
        m_regionalSettings = settings;
    }

    // The selected date as assistive tools read it: the long date, weekday, day, month and
    // year as the regional settings write them.
    std::string spokenDate() const;

protected:
    // The binding saw a day picked. While the program selects one itself, that is no pick.
    void dayPicked() { m_picked = m_picked || !m_selecting; }

    // The calendar shows another month now; the selection moves to the same day of it.
    void pageTurned(int year, int month);

    virtual CalendarDate selected() const = 0;
    // A real date within the years the program handles.
    virtual void select(const CalendarDate& date) = 0;

private:
    // Selects the date, with a day beyond the end of the month shortened to its last day;
    // impossible months, years and days leave the selection as it is.
    void selectClamped(int year, int month, int day);

    bool m_picked{false};
    bool m_selecting{false};
    core::RegionalSettings m_regionalSettings;
};

} // namespace platform::common
