#pragma once

#include "platform/toolkit.h"

#include <QIcon>

namespace platform::qt {

// The Qt Widgets binding. A QApplication must exist for as long as this does.
class QtToolkit final : public Toolkit {
public:
    QtToolkit();

    std::unique_ptr<Window> createWindow(const WindowDesign& design) override;
    std::unique_ptr<Timer> createTimer(int intervalMilliseconds,
                                       std::function<void()> onTick) override;
    void defer(std::function<void()> task) override;
    core::RegionalSettings regionalSettings() const override;
    void quit(int status) override;

    // Tests lay windows out at a fixed resolution, whatever the screen's.
    void setTwipsPerPixelX(double twipsPerPixel) { m_twipsPerPixelOverride = twipsPerPixel; }

private:
    QIcon m_icon;
    double m_twipsPerPixelOverride{0};
};

} // namespace platform::qt
