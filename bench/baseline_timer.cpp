// Baseline: the least a 100 ms timer can cost, waking, reading the local time and sleeping.
#include <ctime>

int main() {
    const timespec interval{0, 100'000'000};
    for (;;) {
        nanosleep(&interval, nullptr);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        asm volatile("" : : "r"(&local) : "memory");
    }
}
