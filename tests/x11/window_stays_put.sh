#!/usr/bin/env bash
# Under a real window manager (openbox on a private Xvfb), the main window comes back exactly
# where it was each time the settings dialog closes, by Cancel (Esc) and by OK (Enter). Its
# window class is the one the desktop entry names, by which desktops know the program. The
# window manager offers to minimise both windows; the program undoes it, and each window
# stays where it was.
#   window_stays_put.sh PROGRAM DESKTOP_ENTRY
# Exits 77 (skipped) when Xvfb, openbox, xdotool or the X11 utilities are missing.
set -euo pipefail
program=$1
entry=$2
for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A display number no other X server holds.
number=120
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$number"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
HOME=$work openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

cp "$program" "$work/harrwerk"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$work/Harrwerk.INI"
LANG=C.UTF-8 LC_ALL=C.UTF-8 "$work/harrwerk" >/dev/null 2>&1 &
pids+=($!)

# The first visible window with this title; searching can meet windows that vanish meanwhile.
find_window() {
    local found=""
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "no window $1" >&2; return 1; }
    echo "$found"
}
main=$(find_window '^Frohes Erwarten!$')
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
if ! xprop -id "$main" WM_CLASS | grep -q ", \"$class\"$"; then
    echo "the window class is not $class: $(xprop -id "$main" WM_CLASS)"
    exit 1
fi
position() { # window
    xwininfo -id "${1:-$main}" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'
}
xdotool windowmove --sync "$main" 300 200
sleep 0.5
placed=$(position)
status=0
for key in Escape Return Escape Return; do
    xdotool windowactivate --sync "$main"
    xdotool key Escape # opens the dialog
    dialog=$(find_window '^Einstellungen$')
    xdotool windowactivate --sync "$dialog"
    xdotool key "$key"
    find_window '^Frohes Erwarten!$' >/dev/null
    sleep 0.5
    now=$(position)
    if [ "$now" != "$placed" ]; then
        echo "after $key in the dialog the window is at $now, not at $placed"
        status=1
    fi
done
[ $status -eq 0 ] && echo "the window stayed at $placed"

# Minimised, a window is back in its normal state and at its place within a few seconds.
minimise() { # window, its name
    local at state
    at=$(position "$1")
    xdotool windowminimize "$1"
    sleep 0.3
    for _ in $(seq 30); do
        state=$(xprop -id "$1" WM_STATE | sed -n 's/^[[:space:]]*window state: //p')
        [ "$state" = Normal ] && [ "$(position "$1")" = "$at" ] && return 0
        sleep 0.1
    done
    echo "minimised, the $2 stays $state at $(position "$1"), not normal at $at"
    status=1
}
xdotool windowactivate --sync "$main"
minimise "$main" "main window"
xdotool windowactivate --sync "$main"
xdotool key Escape
dialog=$(find_window '^Einstellungen$')
minimise "$dialog" dialog
# The dialog works on as before: Esc closes it and the main window comes back.
xdotool windowactivate --sync "$dialog"
xdotool key Escape
find_window '^Frohes Erwarten!$' >/dev/null
[ $status -eq 0 ] && echo "minimised windows came back"
exit $status
