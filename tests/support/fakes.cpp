#include "fakes.h"

#include "binding.h"
#include "regional_written.h"

void FakeClock::set(int year, int month, int day, int hour, int minute, int second) {
    current = *core::DateTime::fromParts(year, month, day, hour, minute, second);
}

platform::Answer FakeMessageBox::ask(const std::string& text, const std::string& title) {
    shown.push_back({text, title, true});
    if (answers.empty()) {
        return platform::Answer::No;
    }
    const platform::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeMessageBox::warn(const std::string& text, const std::string& title) {
    shown.push_back({text, title, false});
}

TestToolkit::TestToolkit() : regional(written::german()), m_toolkit(binding::makeToolkit(15)) {}

void TestToolkit::setOnRegionalSettingsChanged(std::function<void()> handler) {
    m_onRegionalSettingsChanged = handler;
    m_toolkit->setOnRegionalSettingsChanged(std::move(handler));
}

void TestToolkit::setTwipsPerPixelX(double twipsPerPixel) {
    m_toolkit = binding::makeToolkit(twipsPerPixel);
    m_toolkit->setOnRegionalSettingsChanged(m_onRegionalSettingsChanged);
}

void TestToolkit::quit(int status) {
    quitStatus = status;
    m_toolkit->quit(status);
}
