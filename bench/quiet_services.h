#pragma once

#include "platform/toolkit.h"

#include <fstream>
#include <unistd.h>

// What the benchmarks that drive the real windows give them besides the toolkit: a clock they
// set, message boxes that answer No at once, a beep that makes no sound.
namespace bench {

class SimulatedClock final : public platform::Clock {
public:
    core::DateTime now() override { return current; }
    core::DateTime current;
};

class SilentMessageBox final : public platform::MessageBox {
public:
    platform::Answer ask(const std::string&, const std::string&) override {
        return platform::Answer::No;
    }
    void warn(const std::string&, const std::string&) override {}
};

class SilentBeeper final : public platform::Beeper {
public:
    void beep() override {}
};

inline long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace bench
