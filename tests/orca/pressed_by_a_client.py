#!/usr/bin/python3
"""An AT-SPI client opens and cancels the settings dialog by pressing the buttons through the
accessibility interface, as screen readers' users and test tools do, and checks after each
closing that the closed dialog is gone: the program holds the main window alone, to the client
and to the X server. A closed dialog kept hidden would keep its memory for the program's life.

Run by pressed_by_a_client.sh, inside a display and a D-Bus session of its own:
    pressed_by_a_client.py PROGRAM_FOLDER [OPENINGS]
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 30  # seconds for a window to come or go; a loaded machine is slow, not wrong
SETTLE = 2  # seconds the dialog is given to go once the main window is back


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        pump()
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    sys.exit(f"FAILED: {what} within {deadline} s")


def application():
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == "Harrwerk":
            return candidate
    return None


def windows(app):
    """The program's windows as the client finds them, shown or not: (name, showing)."""
    return [(window.name, window.getState().contains(pyatspi.STATE_SHOWING))
            for window in app if window is not None]


def showing(app, title):
    for window in app:
        if (window is not None and window.name == title
                and window.getState().contains(pyatspi.STATE_SHOWING)):
            return window
    return None


def button(window, name):
    for element in window:
        if element is None:
            continue
        if element.getRole() == pyatspi.ROLE_PUSH_BUTTON and element.name == name:
            return element
        found = button(element, name)
        if found is not None:
            return found
    return None


def x_windows(title):
    """The X windows of this title, mapped or not."""
    found = subprocess.run(["xdotool", "search", "--name", f"^{title}$"],
                           capture_output=True, text=True).stdout.split()
    return len(found)


def main():
    folder = sys.argv[1]
    openings = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    # What a screen reader listens to: with a listener, Qt's bridge sends its events.
    for kind in ("focus:", "window:activate", "object:state-changed", "object:children-changed"):
        pyatspi.Registry.registerEventListener(lambda _event: None, kind)
    program = subprocess.Popen([os.path.join(folder, "harrwerk")], cwd=folder,
                               env=dict(os.environ, LANG="C.UTF-8"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = []
    try:
        app = wait_for(application, "the program on the accessibility bus")
        main_window = wait_for(lambda: showing(app, "Frohes Erwarten!"), "the main window")
        open_button = button(main_window, "Einstellen")
        for opening in range(1, openings + 1):
            open_button.queryAction().doAction(0)
            dialog = wait_for(lambda: showing(app, "Einstellungen"), f"dialog {opening}")
            button(dialog, "Abbrechen").queryAction().doAction(0)
            wait_for(lambda: showing(app, "Einstellungen") is None
                     and showing(app, "Frohes Erwarten!"), f"the main window back ({opening})")
            time.sleep(SETTLE if opening == openings else 0.2)
            pump()
            left = [name for name, _ in windows(app) if name != "Frohes Erwarten!"]
            if left:
                failures.append(f"after closing dialog {opening} the program still holds {left}")
        dialogs = x_windows("Einstellungen")
        if dialogs:
            failures.append(f"{dialogs} X windows of closed dialogs are left after {openings} "
                            "openings")
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
    for failure in failures[:5] + (["..."] if len(failures) > 5 else []):
        print(f"FAILED: {failure}")
    if failures:
        return 1
    print(f"{openings} dialogs opened and cancelled through the accessibility interface; "
          "each was gone once the main window was back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
