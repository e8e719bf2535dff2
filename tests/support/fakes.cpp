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

TestToolkit::TestToolkit() : m_toolkit(binding::makeToolkit(15)) {}

core::RegionalSettings TestToolkit::regionalSettings() const {
    return written::german();
}

void TestToolkit::setTwipsPerPixelX(double twipsPerPixel) {
    m_toolkit = binding::makeToolkit(twipsPerPixel);
}

void TestToolkit::quit(int status) {
    quitStatus = status;
    m_toolkit->quit(status);
}
