#include "fakes.h"

#include "binding.h"
#include "regional_written.h"

core::ClockReading FakeClock::read() {
    ++reads;
    last = {current, millisecond};
    if (m_runningSince) {
        const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - *m_runningSince)
                                .count() +
                            millisecond;
        last = {current + std::chrono::seconds{passed / 1000}, static_cast<int>(passed % 1000)};
    }
    return last;
}

void FakeClock::set(int year, int month, int day, int hour, int minute, int second,
                    int millisecondOfSecond) {
    current = *core::DateTime::fromParts(year, month, day, hour, minute, second);
    millisecond = millisecondOfSecond;
    if (m_runningSince) {
        run();
    }
}

void FakeClock::run() {
    m_runningSince = std::chrono::steady_clock::now();
}

namespace {

// The binding's timer, with each start noted by the toolkit that made it.
class NotedTimer final : public platform::Timer {
public:
    NotedTimer(std::unique_ptr<platform::Timer> timer, std::vector<int>& starts)
        : m_timer(std::move(timer)), m_starts(starts) {}

    void start(int milliseconds) override {
        m_starts.push_back(milliseconds);
        m_timer->start(milliseconds);
    }
    void stop() override { m_timer->stop(); }

private:
    std::unique_ptr<platform::Timer> m_timer;
    std::vector<int>& m_starts;
};

} // namespace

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

std::unique_ptr<platform::Timer> TestToolkit::createTimer(std::function<void()> onTick) {
    auto timer = m_toolkit->createTimer([this, onTick = std::move(onTick)] {
        onTick();
        if (afterTick) {
            afterTick();
        }
    });
    return std::make_unique<NotedTimer>(std::move(timer), timerStarts);
}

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
