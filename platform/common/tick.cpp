#include "platform/common/tick.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace platform::common {

namespace {

struct Task {
    const void* owner;
    std::function<void()> run;
};

// The user-interface thread's open ticks, and what they leave to their end.
int openTicks = 0;
std::vector<Task> tasks;

} // namespace

Tick::Tick() {
    ++openTicks;
}

Tick::~Tick() {
    if (openTicks > 1) {
        --openTicks;
        return;
    }
    // Still open while the tasks run, so that what they leave joins them.
    for (std::size_t at = 0; at < tasks.size(); ++at) {
        if (tasks[at].owner) {
            const std::function<void()> run = std::move(tasks[at].run);
            run();
        }
    }
    tasks.clear();
    openTicks = 0;
}

bool Tick::running() {
    return openTicks > 0;
}

void Tick::atEnd(const void* owner, std::function<void()> task) {
    tasks.push_back({owner, std::move(task)});
}

void Tick::forget(const void* owner) {
    for (Task& task : tasks) {
        if (task.owner == owner) {
            task.owner = nullptr;
        }
    }
}

} // namespace platform::common
