#!/usr/bin/python3
"""Opens and cancels the settings dialog of the real program through its accessibility
interface, as a screen reader's user or a test tool does, and reports how the program's
resident memory grows.

An AT-SPI client (pyatspi) finds the program's windows, presses "Einstellen", waits until the
dialog is there, reads it, presses "Abbrechen", and waits until the main window is back. It
listens to the events a screen reader listens to (focus, windows, children, names and states),
so that Qt's bridge sends them. Run through dialog_cycles_atspi.sh, which gives it a private X
server, a D-Bus session and an accessibility bus of its own:
    dialog_cycles_atspi.py PROGRAM [CYCLES] [--settle N] [--quiet-client]
CYCLES is 300 by default, after 20 that settle caches. With --quiet-client the client listens
to no events, as a test tool that only presses buttons.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 30  # seconds for a window to come or go; a loaded machine is slow, not wrong

# What Orca listens to, in short: with a listener registered, Qt's bridge sends these events.
EVENTS = (
    "focus:",
    "window:activate",
    "window:deactivate",
    "object:state-changed",
    "object:children-changed",
    "object:property-change",
    "object:text-changed",
    "object:selection-changed",
    "object:active-descendant-changed",
)


def resident_kb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def pump():
    """Lets the client take the events that arrived, as a screen reader's main loop does."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, what):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        pump()
        result = condition()
        if result:
            return result
        time.sleep(0.02)
    sys.exit(f"FAILED: {what} within {DEADLINE} s")


def find_application(name):
    def found():
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        return None
    return wait_for(found, f"the application {name!r} on the accessibility bus")


def showing_window(application, title):
    for window in application:
        if (window is not None and window.name == title
                and window.getState().contains(pyatspi.STATE_SHOWING)):
            return window
    return None


def find(element, role, name):
    """The first element below this one with this role and name, depth first."""
    for child in element:
        if child is None:
            continue
        if child.getRole() == role and child.name == name:
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def read(element, depth=0):
    """Reads every element below this one as a screen reader that looks the window over."""
    count = 1
    _ = (element.name, element.getRole(), element.getState(), element.description)
    for child in element:
        if child is not None and depth < 12:
            count += read(child, depth + 1)
    return count


def press(element):
    element.queryAction().doAction(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("cycles", nargs="?", type=int, default=300)
    parser.add_argument("--settle", type=int, default=20)
    parser.add_argument("--quiet-client", action="store_true")
    arguments = parser.parse_args()

    if not arguments.quiet_client:
        def heard(_event):
            pass
        for kind in EVENTS:
            pyatspi.Registry.registerEventListener(heard, kind)

    folder = tempfile.mkdtemp()
    program = os.path.join(folder, "harrwerk")
    shutil.copy(arguments.program, program)
    with open(os.path.join(folder, "Harrwerk.INI"), "w", encoding="ascii", newline="") as file:
        file.write("#2030-06-30#\r\n#12:00:00#\r\n")
    environment = dict(os.environ, LANG="de_DE.UTF-8", LANGUAGE="de")
    process = subprocess.Popen([program], env=environment, cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        application = find_application("Harrwerk")
        main_window = wait_for(lambda: showing_window(application, "Frohes Erwarten!"),
                               "the main window")
        open_button = find(main_window, pyatspi.ROLE_PUSH_BUTTON, "Einstellen")
        if open_button is None:
            sys.exit("FAILED: no button 'Einstellen' in the main window")

        def cycle():
            press(open_button)
            dialog = wait_for(lambda: showing_window(application, "Einstellungen"), "the dialog")
            read(dialog)
            cancel = wait_for(lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Abbrechen"),
                              "the dialog's Abbrechen")
            press(cancel)
            wait_for(lambda: showing_window(application, "Einstellungen") is None
                     and showing_window(application, "Frohes Erwarten!"),
                     "the main window back")

        for _ in range(arguments.settle):
            cycle()
        time.sleep(1)
        pump()
        before = resident_kb(process.pid)
        started = time.monotonic()
        for _ in range(arguments.cycles):
            cycle()
        time.sleep(1)
        pump()
        after = resident_kb(process.pid)
        client = "a listening AT-SPI client" if not arguments.quiet_client else \
            "an AT-SPI client that listens to no events"
        print(f"dialog opened and cancelled {arguments.cycles} times after {arguments.settle} "
              f"by {client}: resident memory {before} kB before, {after} kB after, growth "
              f"{after - before} kB ({(after - before) / arguments.cycles:.2f} kB a cycle; "
              f"{(time.monotonic() - started) / arguments.cycles * 1000:.0f} ms a cycle)")
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
