#pragma once

#include <functional>

namespace platform::common {

// A timer's tick while its handler runs. The countdown's handler hides a label, changes its
// caption and shows it again; what such a handler leaves to be settled (a label's visibility)
// is done when the handler returns rather than posted to the event loop, which would wake the
// program a second time each second for it.
//
// The Win32 timer opens a Tick around the handler: under Wine a message posted to the label
// is a trip through the Wine server and a second wake-up, which measured costs more than the
// Tick. The Qt timer opens none: there, measured, the posted event costs nothing that shows.
// Ticks nest; the outermost one runs the tasks when it closes, in the order they came.
class Tick {
public:
    Tick();
    ~Tick();
    Tick(const Tick&) = delete;
    Tick& operator=(const Tick&) = delete;

    // Whether a handler of a tick is running.
    static bool running();
    // Runs task when the running tick ends, unless owner is forgotten first. Only while a
    // tick is running.
    static void atEnd(const void* owner, std::function<void()> task);
    // The owner goes: its tasks are dropped.
    static void forget(const void* owner);
};

} // namespace platform::common
