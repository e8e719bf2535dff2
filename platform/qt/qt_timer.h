#pragma once

#include "platform/toolkit.h"

#include <QTimer>

namespace platform::qt {

// A single-shot timer, made stopped, whose tick arrives on the event loop between the other
// events.
class QtTimer final : public Timer {
public:
    explicit QtTimer(std::function<void()> onTick);

    void start(int milliseconds) override;
    void stop() override;

private:
    QTimer m_timer;
};

} // namespace platform::qt
