#pragma once

#include "platform/toolkit.h"

namespace platform::win32 {

// The system's standard sound.
class Win32Beeper final : public Beeper {
public:
    void beep() override;
};

} // namespace platform::win32
