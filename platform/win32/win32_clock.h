#pragma once

#include "platform/toolkit.h"

namespace platform::win32 {

// The local clock as Windows keeps it, to the millisecond.
class Win32Clock final : public Clock {
public:
    core::ClockReading read() override;

private:
    core::DateTime m_lastTime;
};

} // namespace platform::win32
