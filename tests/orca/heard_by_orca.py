#!/usr/bin/python3
"""Drives Harrwerk by keyboard while Orca listens, and checks what Orca says at each step.

Run by heard_by_orca.sh, inside a display and a D-Bus session of its own:
    heard_by_orca.py WORK [--keep-going]
WORK holds Orca's settings (prefs/), the program (program/harrwerk with its Harrwerk.INI),
and receives Orca's debug log (orca.log), the transcript read here.

Each step presses a key and waits, with a generous deadline, until Orca has said what the
step expects; the step then fails if Orca said anything else, or said an expected thing
twice. Whatever a step left unsaid turns up in the next step and fails it there. A step can
also name events Orca must not be told of: what it would speak only on a slower machine.
"""

import os
import re
import subprocess
import sys
import time

WORK = sys.argv[1]
# With --keep-going every step runs, also after one whose words never came.
KEEP_GOING = "--keep-going" in sys.argv[2:]
LOG = os.path.join(WORK, "orca.log")
DEADLINE = 30  # seconds for anything to be said; a loaded machine is slow, not wrong
QUIET = 3  # seconds without a word that show that nothing is said unasked

# Orca speaks German, its own messages from its translation; speech-dispatcher, which Orca
# starts, needs a locale the C library has, and a fresh Debian has only C.UTF-8. The program
# takes its German names from Qt, which reads LANG.
ORCA_LOCALE = {"LANG": "C.UTF-8", "LANGUAGE": "de"}
PROGRAM_LOCALE = {"LANG": "de_DE.UTF-8", "LANGUAGE": "de"}

processes = []
failures = []


def start(command, **extra):
    environment = dict(os.environ, **extra)
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(WORK, os.path.basename(command[0]) + ".err"), "w"))
    processes.append(process)
    return process


def wait_for(condition, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    sys.exit(f"FAILED: {what} within {deadline} s")


def log_text():
    """Orca's debug log so far."""
    try:
        with open(LOG, encoding="utf-8", errors="replace") as log:
            return log.read()
    except FileNotFoundError:
        return ""


def utterances():
    """Everything Orca has said so far, in order."""
    return re.findall(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?\{", log_text(), re.DOTALL)


def events_in(text):
    """The events Orca was told of in a piece of its log, as 'TYPE for [ROLE | NAME] (D1, D2'."""
    return re.findall(r"EVENT MANAGER: (\S+ for \[[^]]*\] in \[[^]]*\] \(-?\d+, -?\d+)", text)


def spoken(text):
    """An utterance as a listener hears it: one line, the closing full stop of a pause gone."""
    return " ".join(text.split()).removesuffix(".")


class Step:
    """A key and what Orca must say after it: each pattern once, in this order, and nothing
    else."""

    def __init__(self, name, keys, expected, allowed=(), refused_events=(),
                 early_in_second=False):
        self.name = name
        self.keys = keys
        # The keys go just after the clock's second has changed: what the program would show
        # only at the next change comes most of a second late.
        self.early_in_second = early_in_second
        self.expected = [re.compile(pattern) for pattern in expected]
        # What may be said besides, at most once.
        self.allowed = [re.compile(pattern) for pattern in allowed]
        # Events Orca must not be told of during the step.
        self.refused_events = [re.compile(pattern) for pattern in refused_events]


def said_since(start_index):
    return [spoken(text) for text in utterances()[start_index:]]


def matched(heard, expected):
    """How many of the expected patterns the utterances heard match, in order."""
    found = 0
    for text in heard:
        if found < len(expected) and expected[found].search(text):
            found += 1
    return found


def run(step, before=None):
    if before is None:
        before = len(utterances())
    log_before = len(log_text())
    if step.early_in_second:
        # The program's clock is the wall clock; its tick sees a new second within 0.1 s.
        time.sleep((1.15 - time.time() % 1) % 1)
    for key in step.keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
    heard = []
    if step.expected:
        def complete():
            nonlocal heard
            heard = said_since(before)
            return matched(heard, step.expected) == len(step.expected)
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end and not complete():
            time.sleep(0.1)
    # A moment more, for anything said twice or unasked right after.
    time.sleep(QUIET if not step.expected else 1)
    heard = said_since(before)
    problems = []
    if matched(heard, step.expected) < len(step.expected):
        missing = step.expected[matched(heard, step.expected)].pattern
        problems.append(f"never said /{missing}/")
    for text in heard:
        hits = [pattern for pattern in step.expected + step.allowed if pattern.search(text)]
        if not hits:
            problems.append(f"also said {text!r}")
    for pattern in step.expected + step.allowed:
        count = sum(1 for text in heard if pattern.search(text))
        if count > 1:
            problems.append(f"said /{pattern.pattern}/ {count} times")
    for event in events_in(log_text()[log_before:]):
        if any(pattern.search(event) for pattern in step.refused_events):
            problems.append(f"was told of {event})")
    status = "ok" if not problems else "FAILED"
    step.finished = matched(heard, step.expected) == len(step.expected)
    print(f"{status}: {step.name}")
    for text in heard:
        print(f"        heard {text!r}")
    for problem in problems:
        print(f"        {problem}")
        failures.append(f"{step.name}: {problem}")


def main():
    # Orca refuses to start beside another Orca of the same user; wait for one that another
    # test run started to end.
    wait_for(lambda: subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                    stdout=subprocess.DEVNULL).returncode != 0,
             "no other Orca of this user running", deadline=600)
    start(["openbox"])
    # Managing the display, openbox lists the hints it supports; xdotool activates a window
    # only once _NET_ACTIVE_WINDOW is among them.
    wait_for(lambda: "_NET_ACTIVE_WINDOW" in subprocess.run(
                 ["xprop", "-root", "_NET_SUPPORTED"], capture_output=True, text=True).stdout,
             "openbox managing the display")
    start(["orca", "--debug-file", LOG, "-u", os.path.join(WORK, "prefs")], **ORCA_LOCALE)
    wait_for(lambda: any("Bildschirmleser an" in text for text in utterances()),
             "Orca announcing itself")

    # The target is 30 June 2030, 12:00:00: a Sunday at the end of a month, so that moving by
    # a day turns the page.
    program = os.path.join(WORK, "program")
    heard_before = len(utterances())
    start([os.path.join(program, "harrwerk")], **PROGRAM_LOCALE)
    os.chdir(program)

    # The main window is read as a dialog is, with its texts: the date, the time and the
    # countdown to the target.
    def main_window(target):
        return [r"^Frohes Erwarten! Dialog Heute ist \w+, der \d+\. \w+ \d{4} "
                r"Jetzt ist es \d\d:\d\d:\d\d Uhr Es sind noch [\d.]+ Tage, \d\d Stunden "
                r"\d\d Minuten und \d\d Sekunden bis zum " + target + r" 12:00:00 Uhr"]
    window = main_window(r"Sonntag, 30\. Juni 2030")
    dialog = [r"^Einstellungen Dialog$"]
    # The calendar is read once as the focus comes into it: its label, what it is, and the date.
    calendar_entered = [r"^Hier das Zieldatum einstellen Kalender$", r"^Sonntag, 30\. Juni 2030$"]
    # Qt's table view reports a focus move to a day of the calendar also when the program sets
    # the date of a table without focus, as the dialog loads. Orca passes over it as long as the
    # first button's focus follows soon enough; on a loaded machine it reads the date unasked.
    days_focused = [r"^object:state-changed:focused for \[table cell \|.*\(1, "]

    steps = [
        Step("the main window appears", [], window + [r"^Fertig Druckknopf$"]),
        Step("the countdown ticks on, unspoken", [], []),
        Step("Esc opens the dialog", ["Escape"], dialog + [r"^Ok Druckknopf$"],
             refused_events=days_focused),
        Step("Tab to the hour", ["Tab"], [r"^Hier die Stunde einstellen Text$", r"^12\b"]),
        # Leaving a time field, Qt's line edit gives up its selection: nothing to speak of.
        Step("Tab to the calendar", ["Tab"], calendar_entered),
        Step("Right: the next day", ["Right"], [r"^Montag, 1\. Juli 2030$"]),
        Step("Down: a week later", ["Down"], [r"^Montag, 8\. Juli 2030$"]),
        Step("Page Down: a month later", ["Next"], [r"^Donnerstag, 8\. August 2030$"]),
        Step("Page Up: a month earlier", ["Prior"], [r"^Montag, 8\. Juli 2030$"]),
        Step("End: the month's last day", ["End"], [r"^Mittwoch, 31\. Juli 2030$"]),
        Step("Home: the month's first day", ["Home"], [r"^Montag, 1\. Juli 2030$"]),
        # The selected day is the one cell of the days' table.
        Step("Where am I", ["KP_Enter"], [r"\bMontag, 1\. Juli 2030$"],
             [r"^Tabelle$", r"^Tabellenzelle$"]),
        Step("Tab to the minutes", ["Tab"], [r"^Hier die Minuten einstellen Text$", r"^00\b"]),
        Step("Tab to the seconds", ["Tab"], [r"^Hier die Sekunden einstellen Text$", r"^00\b"]),
        # Back in a field it left, its value is read selected once more.
        Step("Shift+Tab back to the minutes", ["shift+Tab"],
             [r"^Hier die Minuten einstellen Text$", r"^00\b"]),
        Step("Esc: back in the main window", ["Escape"],
             window + [r"^Fertig Druckknopf$"]),
        Step("the countdown ticks on, unspoken", [], []),
    ]
    for opening in (2, 3):
        steps += [
            Step(f"Esc opens the dialog again ({opening})", ["Escape"],
                 dialog + [r"^Ok Druckknopf$"], refused_events=days_focused),
            Step(f"Tab to the hour ({opening})", ["Tab"],
                 [r"^Hier die Stunde einstellen Text$", r"^12\b"]),
            Step(f"Tab to the calendar ({opening})", ["Tab"], calendar_entered),
            Step(f"Tab on to the minutes ({opening})", ["Tab"],
                 [r"^Hier die Minuten einstellen Text$", r"^00\b"]),
            Step(f"Esc: back in the main window ({opening})", ["Escape"],
                 window + [r"^Fertig Druckknopf$"]),
        ]
    # A new target, heard as the main window comes back with it.
    steps += [
        Step("Esc opens the dialog once more", ["Escape"], dialog + [r"^Ok Druckknopf$"],
             refused_events=days_focused),
        Step("Tab to the hour once more", ["Tab"],
             [r"^Hier die Stunde einstellen Text$", r"^12\b"]),
        Step("Tab to the calendar once more", ["Tab"], calendar_entered),
        Step("Right: the next day, once more", ["Right"], [r"^Montag, 1\. Juli 2030$"]),
        Step("Enter: OK, back in the main window with the new target", ["Return"],
             main_window(r"Montag, 1\. Juli 2030") + [r"^Fertig Druckknopf$"],
             early_in_second=True),
        Step("the countdown ticks on, unspoken", [], []),
    ]

    # The program starts on its own; its first step waits for what it says as it appears.
    run(steps[0], before=heard_before)
    for step in steps[1:] if steps[0].finished or KEEP_GOING else []:
        run(step)
        # Once something expected was never said, the steps after it would only wait for
        # their deadlines in a program that is somewhere else.
        if not step.finished and not KEEP_GOING:
            break

    if failures:
        print(f"{len(failures)} faults in what Orca said; its log: {LOG}")
        return 1
    print("Orca said what each step expects, once, and nothing else")
    return 0


if __name__ == "__main__":
    try:
        status = main()
    finally:
        # speech-dispatcher, which Orca started, leaves on its own only a while later.
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    command = cmdline.read()
                if b"speech-dispatcher" in command and WORK.encode() in command:
                    os.kill(int(entry), 15)
            except (OSError, ValueError):
                pass
        for process in reversed(processes):
            process.terminate()
        for process in processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
    sys.exit(status)
