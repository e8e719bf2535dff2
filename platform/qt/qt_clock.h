#pragma once

#include "platform/toolkit.h"

#include <cstdint>

namespace platform::qt {

// The local clock. Reading it costs one call for the milliseconds since the epoch; the
// conversion to local time is done only when the second has changed.
class QtClock final : public Clock {
public:
    core::ClockReading read() override;

private:
    std::int64_t m_lastEpochSecond{-1};
    core::DateTime m_lastTime;
};

} // namespace platform::qt
