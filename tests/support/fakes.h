#pragma once

#include "platform/toolkit.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Stand-ins for what a test must control: the clock, the answers of message boxes and the beep.
// The clock stands still at the reading a test sets, unless the test lets it run.
class FakeClock final : public platform::Clock {
public:
    core::ClockReading read() override;
    void set(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
    // From now on the clock runs on from its reading as time passes (steadily, whatever the
    // machine's own clock does), until the test sets a reading again; set() while it runs sets
    // it to run on from there.
    void run();

    core::DateTime current;
    int millisecond{0};
    int reads{0};
    core::ClockReading last; // the reading it gave last

private:
    std::optional<std::chrono::steady_clock::time_point> m_runningSince;
};

class FakeMessageBox final : public platform::MessageBox {
public:
    platform::Answer ask(const std::string& text, const std::string& title) override;
    void warn(const std::string& text, const std::string& title) override;

    std::deque<platform::Answer> answers; // the next answers; No when none is left
    struct Shown {
        std::string text;
        std::string title;
        bool question;
    };
    std::vector<Shown> shown;
};

class FakeBeeper final : public platform::Beeper {
public:
    void beep() override { ++beeps; }
    int beeps{0};
};

// Everything a window asks of the system, with the toolkit and program folder given: the clock
// the caller sets, message boxes that answer No, and a beeper that only counts.
struct FakeServices {
    FakeServices(platform::Toolkit& toolkit, platform::ProgramLocation location)
        : services{toolkit, clock, messageBox, beeper, std::move(location)} {}
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeClock clock;
    FakeMessageBox messageBox;
    FakeBeeper beeper;
    platform::Services services;
};

// The binding's toolkit at 96 DPI with the regional settings a test gives it (German unless
// set), which records a request to end the program.
class TestToolkit final : public platform::Toolkit {
public:
    TestToolkit();

    std::unique_ptr<platform::Window> createWindow(const platform::WindowDesign& design) override {
        return m_toolkit->createWindow(design);
    }
    // The binding's timer, which notes how long each start asked it to wait.
    std::unique_ptr<platform::Timer> createTimer(std::function<void()> onTick) override;
    void defer(std::function<void()> task) override { m_toolkit->defer(std::move(task)); }
    core::RegionalSettings regionalSettings() const override { return regional; }
    // The binding tells of a change as the system reports it.
    void setOnRegionalSettingsChanged(std::function<void()> handler) override;
    void quit(int status) override;

    // Lays the windows made from now on out at another resolution (0: the screen's).
    void setTwipsPerPixelX(double twipsPerPixel);

    // What regionalSettings() gives: German unless a test sets others.
    core::RegionalSettings regional;
    int quitStatus{-1};
    // The wait each start of a timer asked for, in milliseconds, in order.
    std::vector<int> timerStarts;
    // Runs after each tick's handler, when a test wants to watch the ticks.
    std::function<void()> afterTick;

private:
    std::unique_ptr<platform::Toolkit> m_toolkit;
    std::function<void()> m_onRegionalSettingsChanged;
};
