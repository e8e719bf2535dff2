#pragma once

#include "platform/win32/win32_control.h"

namespace platform::win32 {

// The common controls' month calendar. It knows the Gregorian calendar only from the years it
// was in use in the English-speaking world, 1753 on; an earlier year is shown as 1753.
class Win32Calendar final : public Win32Control<Calendar> {
public:
    Win32Calendar(Win32Window& window, const CalendarDesign& design);

    std::int16_t year() const override;
    std::int16_t month() const override;
    std::int16_t day() const override;
    void setYear(std::int16_t year) override;
    void setMonth(std::int16_t month) override;
    void setDay(std::int16_t day) override;
    bool takesFocus() const override { return true; }
    void takeName(const std::wstring& name) override;
    void rescale(double factor) override;

    static constexpr int firstYear = 1753;

private:
    SYSTEMTIME selected() const;
    void select(int year, int month, int day);
};

} // namespace platform::win32
