#!/usr/bin/env bash
# The settings dialog opened and cancelled again and again by an AT-SPI client, as a screen
# reader's user or a test tool does it, while the program's memory is watched
# (dialog_cycles_atspi.py). The program runs on a private X server (Xvfb, never reset) in a
# D-Bus session of its own, whose accessibility bus is asked to be on, as a screen reader
# asks, before the program starts:
#   bench/dialog_cycles_atspi.sh [PROGRAM] [CYCLES] [--quiet-client]
# PROGRAM is build-rel/app/harrwerk by default (a Release build: cmake -S . -B build-rel
# -DCMAKE_BUILD_TYPE=Release, then cmake --build build-rel --target harrwerk).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" xvfb xauth dbus at-spi2-core python3-pyatspi

if [ -z "${HARRWERK_ON_BUS:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -m 700 "$work/runtime"
    # Nothing of the machine's own settings is read: GLib and the bus find theirs here.
    HOME=$work XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config \
        GSETTINGS_BACKEND=memory HARRWERK_ON_BUS=1 \
        xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
        dbus-run-session -- "$0" "$@"
    exit
fi

program=$root/build-rel/app/harrwerk
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
    program=$1
    shift
fi
# The accessibility bus starts on the first call for its address; IsEnabled is what a screen
# reader sets, and what Qt reads as it starts to decide whether to speak to the bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
exec /usr/bin/python3 "$root/bench/dialog_cycles_atspi.py" "$program" "$@"
