#!/usr/bin/env python3
"""Measures Harrwerk's footprint side by side with two baselines, under Xvfb:

  start-up   time from start until the window is mapped, measured from outside
             (baseline: a Qt Widgets window with one label)
  memory     peak resident memory (same baseline)
  idle CPU   CPU time used over the idle period, all threads
             (baseline: a bare Qt program with a 100 ms timer, its window shown)
  wake-ups   how often a second the main thread went to sleep over the idle period, and so
             woke again (its voluntary context switches), and the same for all threads

For reference it also shows a C program that wakes every 100 ms and reads the local time (what
the tick costs without Qt), and a Qt window that draws a clock's seconds again each second
(what showing a changing second costs at the least).

With --variant NAME=PATH (as often as wanted), other builds of Harrwerk start in turn with it
and idle at the same time beside it, each in a folder of its own: a build with one mechanism
taken out shows, in the same run, what that mechanism saves.

After the runs on X11, the programs built on Qt idle once more on Wayland, as clients of a
headless weston, for their idle CPU, wake-ups and memory (start-up is timed on X11 only).

Usage: bench/footprint.py [--runs N] [--starts N] [--idle SECONDS] [--build FOLDER]
                          [--variant NAME=PATH ...] [--no-wayland]
Builds FOLDER (default build-rel, Release) first. Prints medians and ratios to the baselines.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from process_stats import cpu_seconds, peak_resident_kb, sleeps, stop

ROOT = Path(__file__).resolve().parent.parent
GOALS = {"start-up": 1.2, "memory": 1.15, "idle CPU": 1.5}


def probe(build, title, command):
    output = subprocess.run([str(build / "bench/startup_probe"), title, *command],
                            check=True, capture_output=True, text=True).stdout.split()
    return int(output[0]), float(output[1])


def idle_figures(pids, idle):
    """CPU time (ms) and wake-ups a second of the main thread and of all threads, over the idle
    period, and peak memory, for each process."""
    before = {pid: (cpu_seconds(pid), sleeps(pid)) for pid in pids}
    time.sleep(idle)
    figures = {}
    for pid in pids:
        cpu, (main, total) = cpu_seconds(pid), sleeps(pid)
        figures[pid] = {"idle CPU": (cpu - before[pid][0]) * 1000,
                        "wake-ups": (main - before[pid][1][0]) / idle,
                        "wake-ups, all threads": (total - before[pid][1][1]) / idle,
                        "memory": peak_resident_kb(pid)}
    return figures


def one_run(build, program_dir, variants, idle, starts):
    # Start-up: the programs take turns, each alone, so that a change of load meets them all.
    contenders = {"harrwerk": ("Frohes Erwarten!", [str(program_dir / "harrwerk")]),
                  "window": ("Baseline", [str(build / "bench/baseline_window")])}
    for name, folder in variants.items():
        contenders[name] = ("Frohes Erwarten!", [str(folder / "harrwerk")])
    times = {name: [] for name in contenders}
    for _ in range(starts):
        for name, (title, command) in contenders.items():
            pid, milliseconds = probe(build, title, command)
            times[name].append(milliseconds)
            stop(pid)
            time.sleep(0.2)
    running = {name: probe(build, title, command)[0]
               for name, (title, command) in contenders.items()}
    running["qt timer"] = probe(build, "Qt timer", [str(build / "bench/baseline_qt_timer")])[0]
    running["qt clock"] = probe(build, "Qt clock", [str(build / "bench/baseline_qt_clock")])[0]
    running["timer"] = subprocess.Popen([str(build / "bench/baseline_timer")]).pid
    time.sleep(2)  # let start-up work settle before idling is measured
    figures = idle_figures(list(running.values()), idle)
    result = {name: figures[pid] for name, pid in running.items()}
    for name in contenders:
        result[name]["start-up"] = statistics.median(times[name])
    for pid in running.values():
        stop(pid)
    return result


def wayland_run(build, program_dir, variants, idle, runtime):
    """The Qt programs as clients of a headless weston: idle CPU, wake-ups and memory."""
    socket = f"harrwerk-bench-{os.getpid()}"
    environment = dict(os.environ, XDG_RUNTIME_DIR=str(runtime))
    environment.pop("DISPLAY", None)
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman",
                               f"--socket={socket}", "--idle-time=0", "--no-config",
                               f"--log={runtime}/weston.log"], env=environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if (runtime / socket).exists():
                break
            time.sleep(0.1)
        environment.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland")
        commands = {"harrwerk": [program_dir / "harrwerk"],
                    **{name: [folder / "harrwerk"] for name, folder in variants.items()},
                    "qt timer": [build / "bench/baseline_qt_timer"],
                    "qt clock": [build / "bench/baseline_qt_clock"]}
        running = {name: subprocess.Popen([str(part) for part in command], env=environment,
                                          stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).pid
                   for name, command in commands.items()}
        time.sleep(3)  # let start-up work settle before idling is measured
        figures = idle_figures(list(running.values()), idle)
        for pid in running.values():
            stop(pid)
        return {name: figures[pid] for name, pid in running.items()}
    finally:
        weston.terminate()
        weston.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--idle", type=float, default=60)
    parser.add_argument("--build", default="build-rel")
    parser.add_argument("--variant", action="append", default=[], metavar="NAME=PATH",
                        help="another build of harrwerk that idles beside it")
    parser.add_argument("--no-wayland", action="store_true", help="skip the runs under weston")
    args = parser.parse_args()
    variants = dict(variant.split("=", 1) for variant in args.variant)
    build = ROOT / args.build

    subprocess.run([str(ROOT / "scripts/install-deps.sh"), "xvfb", "weston", "qt6-wayland"],
                   check=True)
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build)], check=True, stdout=subprocess.DEVNULL)

    display = ":%d" % (60 + os.getpid() % 30)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.update(DISPLAY=display, LANG="de_DE.UTF-8", QT_QPA_PLATFORM="xcb")
    time.sleep(1)
    program_dir = Path(tempfile.mkdtemp(prefix="harrwerk-footprint-"))
    try:
        shutil.copy(build / "app/harrwerk", program_dir)
        (program_dir / "Harrwerk.INI").write_bytes(b"#2027-07-14#\r\n#11:00:00#\r\n")
        variant_dirs = {}
        for name, path in variants.items():
            variant_dirs[name] = program_dir / name
            variant_dirs[name].mkdir()
            shutil.copy(path, variant_dirs[name] / "harrwerk")
            shutil.copy(program_dir / "Harrwerk.INI", variant_dirs[name])
        runs = []
        for number in range(args.runs):
            runs.append(one_run(build, program_dir, variant_dirs, args.idle, args.starts))
            print(f"run {number + 1} of {args.runs} done", file=sys.stderr)
        xvfb.terminate()
        wayland_runs = []
        if not args.no_wayland:
            runtime = program_dir / "runtime"
            runtime.mkdir(mode=0o700)
            for number in range(args.runs):
                wayland_runs.append(wayland_run(build, program_dir, variant_dirs, args.idle,
                                                runtime))
                print(f"Wayland run {number + 1} of {args.runs} done", file=sys.stderr)
    finally:
        xvfb.terminate()
        shutil.rmtree(program_dir, ignore_errors=True)

    def median(program, figure, among=None):
        return statistics.median(run[program][figure] for run in (among or runs))

    print(f"Footprint over {args.runs} runs, {args.idle:.0f} s idle each (medians)")
    print(f"{'figure':<10} {'Harrwerk':>12} {'baseline':>12} {'ratio':>7} {'goal':>7}")
    rows = [("start-up", "window", "ms"), ("memory", "window", "kB"), ("idle CPU", "qt timer", "ms")]
    failed = False
    for figure, baseline, unit in rows:
        ours, theirs = median("harrwerk", figure), median(baseline, figure)
        ratio = ours / theirs if theirs else float("inf")
        failed |= ratio > GOALS[figure]
        print(f"{figure:<10} {ours:>9.1f} {unit} {theirs:>9.1f} {unit} {ratio:>7.2f} "
              f"{GOALS[figure]:>6.2f}x")
    qt_floor = median("qt timer", "idle CPU")
    print(f"(for reference: a C program waking every 100 ms idles at "
          f"{median('timer', 'idle CPU'):.1f} ms; a Qt window drawing a clock's seconds at "
          f"{median('qt clock', 'idle CPU'):.1f} ms, "
          f"{median('qt clock', 'idle CPU') / qt_floor:.2f}x the bare Qt timer)")
    if variants:
        ours = median("harrwerk", "idle CPU") / qt_floor
        print(f"Idle CPU beside it, to the bare Qt timer (medians; each run's ratio after)")
        print(f"{'program':<16} {'idle CPU':>12} {'ratio':>7} {'difference':>11}  runs")
        for name in ("harrwerk", *variants):
            ratio = median(name, "idle CPU") / qt_floor
            each = " ".join(f"{run[name]['idle CPU'] / run['qt timer']['idle CPU']:.2f}"
                            for run in runs)
            print(f"{name:<16} {median(name, 'idle CPU'):>9.1f} ms {ratio:>7.2f} "
                  f"{ratio - ours:>+11.2f}  {each}")
    print("Wake-ups a second while idle, main thread (all threads), medians; idle CPU to the "
          "bare Qt timer's")
    print(f"{'program':<16} {'X11':>16} {'ratio':>6} {'Wayland':>16} {'ratio':>6}")
    others = [name for name in ("qt timer", "qt clock", "timer", "window") if name in runs[0]]
    for name in ("harrwerk", *variants, *others):
        row = f"{name:<16}"
        for among in (runs, wayland_runs):
            if among and name in among[0]:
                wakeups = (f"{median(name, 'wake-ups', among):.1f} "
                           f"({median(name, 'wake-ups, all threads', among):.1f})")
                ratio = median(name, "idle CPU", among) / median("qt timer", "idle CPU", among)
                row += f" {wakeups:>16} {ratio:>6.2f}"
            else:
                row += f" {'':>16} {'':>6}"
        print(row)
    if wayland_runs:
        print("On Wayland (medians):")
        for name in wayland_runs[0]:
            print(f"  {name:<16} idle CPU {median(name, 'idle CPU', wayland_runs):>7.1f} ms, "
                  f"memory {median(name, 'memory', wayland_runs) / 1024:>5.1f} MB")
    if variants:
        print("Start-up and memory beside it on X11 (medians)")
        for name in ("harrwerk", *variants):
            print(f"  {name:<16} start-up {median(name, 'start-up'):>7.1f} ms, "
                  f"memory {median(name, 'memory') / 1024:>5.1f} MB")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
