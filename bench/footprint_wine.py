#!/usr/bin/env python3
"""Measures harrwerk.exe under Wine side by side with a bare Win32 window (one static text and
a 100 ms timer, with the same manifest, built from bench/ with the same toolchain), under Xvfb:

  start-up   time from start until the window is mapped, measured from outside
  memory     peak resident memory of the program's process
  idle CPU   CPU time over the idle period: the program's process, and with it the Wine
             processes of its prefix (the Wine server does much of a window's work)
  wake-ups   how often a second the program's main thread went to sleep over the idle
             period, and so woke again (its voluntary context switches; under Wine each wait
             for an answer of the Wine server counts too), and the same for all its threads

The programs idle at the same time, each in a Wine prefix of its own, so that each has its own
Wine server. For reference it also shows the bare window without a manifest, and a bare clock:
the same window with a push button of the common controls that draws the time each second.

With --variant NAME=PATH (as often as wanted), other builds of harrwerk.exe start in turn with
it and idle at the same time beside it, each in a folder and a prefix of its own: a build with
one mechanism taken out shows, in the same run, what that mechanism saves.

Usage: bench/footprint_wine.py [--runs N] [--starts N] [--idle SECONDS] [--build FOLDER]
                               [--variant NAME=PATH ...]
Builds FOLDER (default build-win-bench, MinSizeRel) first. Prints medians and ratios.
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
GOALS = {"start-up": 1.2, "memory": 1.05, "idle CPU": 1.4}
TITLES = {"harrwerk": "Frohes Erwarten!", "window": "Baseline", "plain": "Baseline",
          "clock": "Baseline"}


def prefix_processes(prefix):
    """The processes that run in a Wine prefix: the Wine server, its helpers and programs."""
    found = []
    wanted = f"WINEPREFIX={prefix}".encode()
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if wanted in (entry / "environ").read_bytes().split(b"\0"):
                found.append(int(entry.name))
        except (PermissionError, FileNotFoundError, ProcessLookupError):
            pass
    return found


def wine_environment(prefix):
    environment = dict(os.environ)
    environment.update(WINEPREFIX=str(prefix), WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    return environment


def make_prefix(prefix):
    environment = wine_environment(prefix)
    if not (prefix / "system.reg").exists():
        subprocess.run(["wineboot", "--init"], env=environment, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # No window manager runs on the bench's display.
        subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                        "/t", "REG_SZ", "/d", "N", "/f"], env=environment,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "--wait"], env=environment)
    # The server stays up between the starts, as it does on a desktop that runs Wine programs.
    subprocess.run(["wineserver", "--persistent=600"], env=environment)


def probe(build, prefix, program):
    title = TITLES.get(program[0], TITLES["harrwerk"])
    output = subprocess.run([str(build / "startup_probe"), title, "wine",
                             str(program[1])],
                            env=wine_environment(prefix), check=True, capture_output=True,
                            text=True).stdout.split()
    return int(output[0]), float(output[1])


def one_run(build, prefixes, programs, variants, idle, starts):
    result = {name: {"start-up": []} for name in {**programs, **variants}}
    # Start-up: the programs take turns in the same prefix, each alone.
    for _ in range(starts):
        for name, path in {**programs, **variants}.items():
            pid, milliseconds = probe(build, prefixes[0], (name, path))
            result[name]["start-up"].append(milliseconds)
            time.sleep(0.3)
            stop(pid)
            time.sleep(0.3)
    for name in result:
        result[name]["start-up"] = statistics.median(result[name]["start-up"])
    # Memory and idle CPU: each program in a prefix of its own, all at the same time.
    running = {}
    for (name, path), prefix in zip({**programs, **variants}.items(), prefixes):
        running[name] = (probe(build, prefix, (name, path))[0], prefix)
    time.sleep(3)  # let start-up work settle before idling is measured
    def sample():
        return {name: (cpu_seconds(pid), sum(cpu_seconds(p) for p in prefix_processes(prefix)),
                       sleeps(pid))
                for name, (pid, prefix) in running.items()}
    before = sample()
    time.sleep(idle)
    after = sample()
    for name, (pid, _) in running.items():
        result.setdefault(name, {})["memory"] = peak_resident_kb(pid)
        result[name]["idle CPU"] = (after[name][0] - before[name][0]) * 1000
        result[name]["idle CPU with Wine"] = (after[name][1] - before[name][1]) * 1000
        result[name]["wake-ups"] = (after[name][2][0] - before[name][2][0]) / idle
        result[name]["wake-ups, all threads"] = (after[name][2][1] - before[name][2][1]) / idle
        stop(pid)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--idle", type=float, default=60)
    parser.add_argument("--build", default="build-win-bench")
    parser.add_argument("--variant", action="append", default=[], metavar="NAME=PATH",
                        help="another build of harrwerk.exe that idles beside it")
    args = parser.parse_args()
    variants = dict(variant.split("=", 1) for variant in args.variant)
    build = ROOT / args.build

    subprocess.run([str(ROOT / "scripts/install-deps.sh"), "g++-mingw-w64-x86-64-posix",
                    "wine", "wine64", "fonts-wine", "xvfb", "libx11-dev"], check=True)
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                    "-DCMAKE_TOOLCHAIN_FILE=" + str(ROOT / "cmake/mingw-w64-x86_64.cmake"),
                    "-DCMAKE_BUILD_TYPE=MinSizeRel", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--target", "harrwerk",
                    "baseline_win32_window", "baseline_win32_plain", "baseline_win32_clock"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["g++", "-O2", "-o", str(build / "startup_probe"),
                    str(ROOT / "bench/startup_probe.cpp"), "-lX11"], check=True)

    display = ":%d" % (60 + os.getpid() % 30)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.update(DISPLAY=display, LANG="de_DE.UTF-8")
    time.sleep(1)
    program_dir = Path(tempfile.mkdtemp(prefix="harrwerk-footprint-"))
    prefixes = [build / f"wine-bench-{chr(ord('a') + number)}"
                for number in range(4 + len(variants))]
    try:
        for prefix in prefixes:
            make_prefix(prefix)
        shutil.copy(build / "app/harrwerk.exe", program_dir)
        (program_dir / "Harrwerk.INI").write_bytes(b"#2027-07-14#\r\n#11:00:00#\r\n")
        programs = {"harrwerk": program_dir / "harrwerk.exe",
                    "window": build / "bench/baseline_win32_window.exe",
                    "plain": build / "bench/baseline_win32_plain.exe",
                    "clock": build / "bench/baseline_win32_clock.exe"}
        variant_paths = {}
        for name, path in variants.items():
            (program_dir / name).mkdir()
            variant_paths[name] = program_dir / name / "harrwerk.exe"
            shutil.copy(path, variant_paths[name])
            shutil.copy(program_dir / "Harrwerk.INI", program_dir / name)
        runs = []
        for number in range(args.runs):
            runs.append(one_run(build, prefixes, programs, variant_paths, args.idle, args.starts))
            print(f"run {number + 1} of {args.runs} done", file=sys.stderr)
    finally:
        for prefix in prefixes:
            subprocess.run(["wineserver", "-k"], env=wine_environment(prefix),
                           stderr=subprocess.DEVNULL)
        xvfb.terminate()
        shutil.rmtree(program_dir, ignore_errors=True)

    def median(program, figure):
        return statistics.median(run[program][figure] for run in runs)

    size = (build / "app/harrwerk.exe").stat().st_size
    print(f"harrwerk.exe: {size} bytes ({size / 1024:.0f} KB)")
    print(f"Footprint under Wine over {args.runs} runs, {args.idle:.0f} s idle each (medians)")
    print(f"{'figure':<19} {'Harrwerk':>12} {'bare window':>12} {'ratio':>7} {'goal':>7}"
          f" {'no manifest':>12} {'clock':>12}")
    rows = [("start-up", "ms", "start-up"), ("memory", "kB", "memory"),
            ("idle CPU", "ms", "idle CPU"), ("idle CPU with Wine", "ms", "idle CPU")]
    failed = False
    for figure, unit, goal in rows:
        ours, theirs = median("harrwerk", figure), median("window", figure)
        ratio = ours / theirs if theirs else float("inf")
        if figure == goal:
            failed |= ratio > GOALS[goal]
        print(f"{figure:<19} {ours:>9.1f} {unit} {theirs:>9.1f} {unit} {ratio:>7.2f} "
              f"{(f'{GOALS[goal]:.2f}x' if figure == goal else ''):>7}"
              f" {median('plain', figure):>9.1f} {unit} {median('clock', figure):>9.1f} {unit}")
    if variants:
        print("Idle CPU beside it, to the bare window (medians; each run's ratio after)")
        for figure in ("idle CPU", "idle CPU with Wine"):
            ours = median("harrwerk", figure) / median("window", figure)
            print(f"{figure:<19} {'':>12} {'ratio':>7} {'difference':>11}  runs")
            for name in ("harrwerk", *variants):
                ratio = median(name, figure) / median("window", figure)
                each = " ".join(f"{run[name][figure] / run['window'][figure]:.2f}"
                                for run in runs)
                print(f"  {name:<17} {median(name, figure):>9.1f} ms {ratio:>7.2f} "
                      f"{ratio - ours:>+11.2f}  {each}")
    print("Wake-ups a second while idle, the program's process (medians): main thread, all "
          "threads")
    for name in ("harrwerk", *variants, "window", "plain", "clock"):
        print(f"  {name:<17} {median(name, 'wake-ups'):>7.1f} "
              f"{median(name, 'wake-ups, all threads'):>7.1f}")
    if variants:
        print("Start-up and memory beside it (medians)")
        for name in ("harrwerk", *variants):
            print(f"  {name:<17} start-up {median(name, 'start-up'):>7.1f} ms, "
                  f"memory {median(name, 'memory') / 1024:>5.1f} MB")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
