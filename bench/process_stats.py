"""What the footprint benchmarks read of a running process, from /proc."""

import os
import signal
from pathlib import Path


def cpu_seconds(pid):
    """CPU time of all threads of the process, from the scheduler's nanosecond counters.
    A process that has gone counts as none."""
    total = 0
    try:
        for task in Path(f"/proc/{pid}/task").iterdir():
            total += int((task / "schedstat").read_text().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total / 1e9


def peak_resident_kb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def stop(pid):
    try:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass


def sleeps(pid):
    """How often the process's main thread, and all its threads together, have gone to sleep
    (voluntary context switches): each time is one wake-up after it. A process that has gone
    counts as none."""
    main = total = 0
    try:
        for task in Path(f"/proc/{pid}/task").iterdir():
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    count = int(line.split()[1])
                    total += count
                    if task.name == str(pid):
                        main = count
    except (FileNotFoundError, ProcessLookupError):
        pass
    return main, total
