#pragma once

#include "platform/qt/qt_units.h"

namespace platform::qt {

// The system's beep. Where Qt has no sound for it (on Wayland), a refused key is shown
// instead: the focused field flashes, as a desktop's visual bell does.
class QtBeeper final : public Beeper {
public:
    explicit QtBeeper(bool flash = onWayland()) : m_flash(flash) {}

    void beep() override;

private:
    bool m_flash;
};

} // namespace platform::qt
