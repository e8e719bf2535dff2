#!/usr/bin/python3
"""Prints what a screen reader sees of Harrwerk's windows on the AT-SPI bus: every element
with its role, name, text and relations. Run through scripts/accessibility_tree.sh."""

import sys
import time

import pyatspi


def text_of(element):
    try:
        text = element.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def relations_of(element):
    named = []
    for relation in element.getRelationSet():
        kind = relation.getRelationType().value_nick
        for index in range(relation.getNTargets()):
            named.append(f"{kind} -> {relation.getTarget(index).name!r}")
    return named


def walk(element, depth=0):
    states = element.getState()
    showing = "" if states.contains(pyatspi.STATE_SHOWING) else " (not showing)"
    line = f"{'  ' * depth}{element.getRoleName()}: {element.name!r}{showing}"
    text = text_of(element)
    if text is not None and element.getRoleName() in ("label", "text", "static"):
        line += f" text={text!r}"
    for relation in relations_of(element):
        line += f" [{relation}]"
    print(line)
    for child in element:
        if child is not None:
            walk(child, depth + 1)


def find_application(name):
    for _ in range(50):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
    sys.exit(f"no application {name!r} on the accessibility bus, only {names}")


def listen(seconds):
    """Prints the change events the program sends while a tool listens."""
    from gi.repository import GLib

    def report(event):
        if event.host_application is not None and event.host_application.name == "Harrwerk":
            detail = event.any_data if isinstance(event.any_data, str) else ""
            print(f"{event.type} on {event.source.getRoleName()}: {detail!r}")

    for kind in ("object:property-change:accessible-name", "object:text-changed"):
        pyatspi.Registry.registerEventListener(report, kind)
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def main():
    application = find_application(sys.argv[1] if len(sys.argv) > 1 else "harrwerk")
    if len(sys.argv) > 2:
        listen(float(sys.argv[2]))
        return
    for window in application:
        if window is not None:
            walk(window)


if __name__ == "__main__":
    main()
