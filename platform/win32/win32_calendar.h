#pragma once

#include "platform/common/calendar_base.h"
#include "platform/win32/win32_control.h"

namespace platform::win32 {

// The common controls' month calendar. It knows the Gregorian calendar only from the years it
// was in use in the English-speaking world, 1753 on; an earlier year is shown as 1753.
class Win32Calendar final : public Win32Control<common::CalendarBase> {
public:
    Win32Calendar(Win32Window& window, const CalendarDesign& design);

    bool takesFocus() const override { return true; }
    void takeName(const std::wstring& name) override;
    void rescale() override;
    void notified(UINT code) override;

    static constexpr int firstYear = 1753;

private:
    common::CalendarDate selected() const override;
    void select(const common::CalendarDate& date) override;
};

} // namespace platform::win32
