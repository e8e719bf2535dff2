#pragma once

#include "platform/qt/qt_toolkit.h"
#include "platform/toolkit.h"

#include <deque>
#include <string>
#include <vector>

// Stand-ins for what a test must control: the clock, the answers of message boxes and the beep.
class FakeClock final : public platform::Clock {
public:
    core::DateTime now() override {
        ++reads;
        return current;
    }
    void set(int year, int month, int day, int hour, int minute, int second);
    core::DateTime current;
    int reads{0};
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

// A Qt toolkit at 96 DPI whose program folder is a test's temporary folder, with German
// regional settings, and which records a request to end the program.
class TestToolkit final : public platform::Toolkit {
public:
    explicit TestToolkit(std::optional<std::string> programDirectory);

    std::unique_ptr<platform::Window> createWindow(const platform::WindowDesign& design) override {
        return m_qt.createWindow(design);
    }
    std::unique_ptr<platform::Timer> createTimer(int interval,
                                                 std::function<void()> onTick) override {
        return m_qt.createTimer(interval, std::move(onTick));
    }
    void defer(std::function<void()> task) override { m_qt.defer(std::move(task)); }
    double twipsPerPixelX() const override { return m_qt.twipsPerPixelX(); }
    core::RegionalSettings regionalSettings() const override;
    std::optional<std::string> programDirectory() const override { return m_programDirectory; }
    // Nothing: the system could not tell the program's folder.
    void setProgramDirectory(std::optional<std::string> folder) {
        m_programDirectory = std::move(folder);
    }
    char directorySeparator() const override { return '/'; }
    void quit(int status) override;

    int quitStatus{-1};

private:
    platform::qt::QtToolkit m_qt;
    std::optional<std::string> m_programDirectory;
};
