#pragma once

#include "platform/toolkit.h"

#include <QTimer>

namespace platform::qt {

// A timer made stopped, whose ticks arrive on the event loop between the other events.
class QtTimer final : public Timer {
public:
    QtTimer(int intervalMilliseconds, std::function<void()> onTick);

    void setEnabled(bool enabled) override;

private:
    QTimer m_timer;
};

} // namespace platform::qt
