#pragma once

#include "platform/toolkit.h"

#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>

namespace platform::qt {

// Hears the application's events for those the whole program has to know of.
class ApplicationEvents final : public QObject {
public:
    ApplicationEvents();
    std::function<void()> onLocaleChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The Qt Widgets binding. A QApplication must exist for as long as this does.
class QtToolkit final : public Toolkit {
public:
    QtToolkit();

    std::unique_ptr<Window> createWindow(const WindowDesign& design) override;
    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
    void defer(std::function<void()> task) override;
    core::RegionalSettings regionalSettings() const override;
    void setOnRegionalSettingsChanged(std::function<void()> handler) override;
    void quit(int status) override;

    // Tests lay windows out at a fixed resolution, whatever the screen's.
    void setTwipsPerPixelX(double twipsPerPixel) { m_twipsPerPixelOverride = twipsPerPixel; }

private:
    QIcon m_icon;
    double m_twipsPerPixelOverride{0};
    ApplicationEvents m_events;
};

} // namespace platform::qt
