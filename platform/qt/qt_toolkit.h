#pragma once

#include "platform/toolkit.h"

#include <QIcon>

class CalendarPool;

namespace platform::qt {

// The Qt Widgets binding. A QApplication must exist for as long as this does.
class QtToolkit final : public Toolkit {
public:
    QtToolkit();

    std::unique_ptr<Window> createWindow(const WindowDesign& design) override;
    std::unique_ptr<Timer> createTimer(int intervalMilliseconds,
                                       std::function<void()> onTick) override;
    void defer(std::function<void()> task) override;
    double twipsPerPixelX() const override;
    core::RegionalSettings regionalSettings() const override;
    std::optional<std::string> programDirectory() const override;
    char directorySeparator() const override;
    void quit(int status) override;

    // Tests measure layouts at a fixed screen resolution.
    void setTwipsPerPixelX(double twipsPerPixel) { m_twipsPerPixelOverride = twipsPerPixel; }

private:
    QIcon m_icon;
    std::shared_ptr<CalendarPool> m_calendars;
    double m_twipsPerPixelOverride{0};
};

} // namespace platform::qt
