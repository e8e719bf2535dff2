#pragma once

#include "platform/toolkit.h"

namespace platform::qt {

class QtBeeper final : public Beeper {
public:
    void beep() override;
};

} // namespace platform::qt
