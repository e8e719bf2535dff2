#pragma once

#include "platform/toolkit.h"

namespace platform::win32 {

// The local clock as Windows keeps it, in whole seconds.
class Win32Clock final : public Clock {
public:
    core::DateTime now() override;

private:
    core::DateTime m_lastReading;
};

} // namespace platform::win32
