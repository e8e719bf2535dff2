#pragma once

#include "platform/toolkit.h"

#include <cstdint>

namespace platform::qt {

// The local clock. Reading it costs one call for the seconds since the epoch; the conversion
// to local time is done only when that second has changed.
class QtClock final : public Clock {
public:
    core::DateTime now() override;

private:
    std::int64_t m_lastEpochSecond{-1};
    core::DateTime m_lastReading;
};

} // namespace platform::qt
