#!/usr/bin/env python3
"""Measures Harrwerk's footprint side by side with two baselines, under Xvfb:

  start-up   time from start until the window is mapped, measured from outside
             (baseline: a Qt Widgets window with one label)
  memory     peak resident memory (same baseline)
  idle CPU   CPU time used over the idle period, all threads
             (baseline: a bare Qt program with a 100 ms timer, its window shown)

For reference it also shows a C program that wakes every 100 ms and reads the local time (what
the tick costs without Qt), and a Qt window that draws a clock's seconds again each second
(what showing a changing second costs at the least).

With --variant NAME=PATH (as often as wanted), other builds of Harrwerk idle at the same time
beside it, each in a folder of its own: a build with one mechanism taken out shows, in the same
run, what that mechanism saves.

Usage: bench/footprint.py [--runs N] [--starts N] [--idle SECONDS] [--build FOLDER]
                          [--variant NAME=PATH ...]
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

from process_stats import cpu_seconds, peak_resident_kb, stop

ROOT = Path(__file__).resolve().parent.parent
GOALS = {"start-up": 1.2, "memory": 1.15, "idle CPU": 1.5}


def probe(build, title, command):
    output = subprocess.run([str(build / "bench/startup_probe"), title, *command],
                            check=True, capture_output=True, text=True).stdout.split()
    return int(output[0]), float(output[1])


def start_up(build, title, command, starts):
    """Median time to the mapped window over several starts, each program alone."""
    times = []
    for _ in range(starts):
        pid, milliseconds = probe(build, title, command)
        times.append(milliseconds)
        stop(pid)
        time.sleep(0.2)
    return statistics.median(times)


def one_run(build, program_dir, variants, idle, starts):
    harrwerk_ms = start_up(build, "Frohes Erwarten!", [str(program_dir / "harrwerk")], starts)
    window_ms = start_up(build, "Baseline", [str(build / "bench/baseline_window")], starts)
    harrwerk, _ = probe(build, "Frohes Erwarten!", [str(program_dir / "harrwerk")])
    window, _ = probe(build, "Baseline", [str(build / "bench/baseline_window")])
    qt_timer, _ = probe(build, "Qt timer", [str(build / "bench/baseline_qt_timer")])
    qt_clock, _ = probe(build, "Qt clock", [str(build / "bench/baseline_qt_clock")])
    timer = subprocess.Popen([str(build / "bench/baseline_timer")]).pid
    others = {name: probe(build, "Frohes Erwarten!", [str(folder / "harrwerk")])[0]
              for name, folder in variants.items()}
    time.sleep(2)  # let start-up work settle before idling is measured
    pids = (harrwerk, window, qt_timer, qt_clock, timer, *others.values())
    before = {pid: cpu_seconds(pid) for pid in pids}
    time.sleep(idle)
    cpu = {pid: cpu_seconds(pid) - before[pid] for pid in before}
    result = {
        "harrwerk": {"start-up": harrwerk_ms, "memory": peak_resident_kb(harrwerk),
                     "idle CPU": cpu[harrwerk] * 1000},
        "window": {"start-up": window_ms, "memory": peak_resident_kb(window),
                   "idle CPU": cpu[window] * 1000},
        "timer": {"idle CPU": cpu[timer] * 1000, "memory": peak_resident_kb(timer)},
        "qt timer": {"idle CPU": cpu[qt_timer] * 1000},
        "qt clock": {"idle CPU": cpu[qt_clock] * 1000},
    }
    for name, pid in others.items():
        result[name] = {"idle CPU": cpu[pid] * 1000, "memory": peak_resident_kb(pid)}
    for pid in pids:
        stop(pid)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--idle", type=float, default=60)
    parser.add_argument("--build", default="build-rel")
    parser.add_argument("--variant", action="append", default=[], metavar="NAME=PATH",
                        help="another build of harrwerk that idles beside it")
    args = parser.parse_args()
    variants = dict(variant.split("=", 1) for variant in args.variant)
    build = ROOT / args.build

    subprocess.run([str(ROOT / "scripts/install-deps.sh"), "xvfb"], check=True)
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
    finally:
        xvfb.terminate()
        shutil.rmtree(program_dir, ignore_errors=True)

    def median(program, figure):
        return statistics.median(run[program][figure] for run in runs)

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
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
