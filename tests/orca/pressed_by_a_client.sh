#!/usr/bin/env bash
# The settings dialog opened and cancelled by an AT-SPI client, as screen readers' users and
# test tools press buttons, on a private X server in a D-Bus session of its own whose
# accessibility bus is on: each closed dialog must be gone (pressed_by_a_client.py).
#   pressed_by_a_client.sh PROGRAM
# Exits 77 (skipped) when a tool is missing, except on CI, which installs them all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
. "$here/../support/desktop.sh"
require Xvfb xwininfo xdotool dbus-run-session dbus-send
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing "python3-pyatspi"

# No window manager: the main window takes the focus the moment it asks for it, before the
# closed dialog's widgets go, the order in which a closed dialog used to be kept hidden for good.
start_display 150
export DISPLAY=$display
mkdir -m 700 "$work/runtime"
mkdir -p "$work/program"
cp "$program" "$work/program/harrwerk"
printf '#2030-06-30#\r\n#12:00:00#\r\n' >"$work/program/Harrwerk.INI"
# Nothing of the machine's own settings is read: GLib and the buses find theirs here.
export HOME=$work XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The accessibility bus starts at the first call for its address; IsEnabled is what a screen
# reader sets, and what Qt reads as it starts.
dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null &&
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null &&
    exec /usr/bin/python3 "$0" "$1"' "$here/pressed_by_a_client.py" "$work/program" \
    2>"$work/bus.log" || { grep -v -e '^dbus-daemon' -e '^SpiRegistry' "$work/bus.log"; exit 1; }
