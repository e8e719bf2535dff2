#!/usr/bin/env bash
# Opening the settings dialog and closing it again, the program hands the focus from one of its
# windows to the other itself: the window manager (openbox, on a private Xvfb) never finds the
# focus gone and never picks the next window on its own. When it did, it took the focus from the
# window just shown and gave it back, and a screen reader announced that window twice. openbox's
# focus log tells when it falls back.
#   focus_handed_over.sh PROGRAM
# Exits 77 (skipped) when Xvfb, openbox, xdotool or the X11 utilities are missing, except on CI.
set -euo pipefail
program=$1
. "$(dirname "$0")/../support/desktop.sh"
require Xvfb openbox xdotool xwininfo xprop

start_display 140
export DISPLAY=$display
HOME=$work XDG_CONFIG_HOME=$work/.config start_openbox --debug-focus

cp "$program" "$work/harrwerk"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$work/Harrwerk.INI"
LANG=C.UTF-8 LC_ALL=C.UTF-8 "$work/harrwerk" >/dev/null 2>&1 &
pids+=($!)

# Waits until the window of this title is the active one, and prints its id.
active() {
    for _ in $(seq 100); do
        local id
        id=$(xdotool getactivewindow 2>/dev/null || true)
        if [ -n "$id" ] && [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "the window \"$1\" never became active" >&2
    return 1
}
active 'Frohes Erwarten!' >/dev/null
# A moment for openbox to log the program's first focus.
sleep 0.5
start=$(wc -l <"$work/openbox.log")
for _ in 1 2 3 4 5; do
    xdotool key Escape # opens the dialog
    active 'Einstellungen' >/dev/null
    sleep 0.3
    xdotool key Escape # Cancel: back to the main window
    active 'Frohes Erwarten!' >/dev/null
    sleep 0.3
done
fallbacks=$(tail -n +"$((start + 1))" "$work/openbox.log" | grep -c 'trying the focus order' || true)
status=0
if [ "$fallbacks" != 0 ]; then
    echo "openbox found the focus gone $fallbacks times in 5 openings and closings"
    tail -n +"$((start + 1))" "$work/openbox.log" | grep -E 'Focusing|went to root|focus order' | head -20
    status=1
else
    echo "the focus went from window to window 10 times without openbox falling back"
fi

# A key typed right after the one that hid a window never reaches it: Esc opens the dialog and
# hides the main window, and an Enter at once after it must not press the main window's focused
# "Fertig" (whose question would then stand over the dialog). It reaches the dialog, if that has
# the focus by then, or nothing.
shown() { # title: whether a window of that title is visible
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}
reached=0
for _ in 1 2 3 4 5 6; do
    active 'Frohes Erwarten!' >/dev/null
    sleep 0.3
    xdotool key --delay 1 Escape Return
    sleep 1.5
    if shown '^Programm \.\.\.$'; then
        reached=$((reached + 1))
        xdotool key Escape # answers No
        sleep 0.5
    fi
    # Enter closed the dialog by OK, or it was lost and the dialog is still open.
    if shown '^Einstellungen$'; then
        xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Einstellungen$' | head -1)"
        xdotool key Escape
    fi
done
if [ "$reached" != 0 ]; then
    echo "Enter typed at once after Esc reached the hidden main window $reached times in 6"
    status=1
else
    echo "Enter typed at once after Esc never reached the hidden main window, 6 times"
fi
exit $status
