#!/usr/bin/env bash
# Under a real window manager (openbox on a private Xvfb), the main window comes back exactly
# where it was each time the settings dialog closes, by Cancel (Esc) and by OK (Enter). Its
# window class is the one the desktop entry names, by which desktops know the program. The
# window manager offers full screen and minimise: full screen is undone, since the window has a
# fixed size; the main window, which has a taskbar entry, stays minimised (with its open
# question) until the user brings it back, and so it does under "show desktop"; the settings
# dialog and a warning on it, which have no taskbar entry, come back at once. Each window comes
# back where it was.
#   window_stays_put.sh PROGRAM DESKTOP_ENTRY
# Exits 77 (skipped) when Xvfb, openbox, xdotool or the X11 utilities are missing, except on CI.
set -euo pipefail
program=$1
entry=$2
. "$(dirname "$0")/../support/desktop.sh"
require Xvfb openbox xdotool xwininfo xprop

start_display 120
export DISPLAY=$display
# openbox as installed, with keys for full screen and maximise, which it otherwise offers only in
# its window menu.
mkdir -p "$work/.config/openbox"
sed 's|<keyboard>|&<keybind key="W-F11"><action name="ToggleFullscreen"/></keybind><keybind key="W-F10"><action name="ToggleMaximize"/></keybind>|' \
    /etc/xdg/openbox/rc.xml >"$work/.config/openbox/rc.xml"
HOME=$work XDG_CONFIG_HOME=$work/.config start_openbox

cp "$program" "$work/harrwerk"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$work/Harrwerk.INI"
LANG=C.UTF-8 LC_ALL=C.UTF-8 "$work/harrwerk" >/dev/null 2>&1 &
pids+=($!)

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

state() { # window: Normal or Iconic, and whether it is on the screen
    echo "$(xprop -id "$1" WM_STATE | sed -n 's/^[[:space:]]*window state: //p')" \
        "$(xwininfo -id "$1" | awk '/Map State/ { print $3 }')"
}
# Whether the window reaches the state within a few seconds, at the place when one is given.
reaches() { # window, state, [place]
    for _ in $(seq 50); do
        if [ "$(state "$1")" = "$2" ] && { [ -z "${3:-}" ] || [ "$(position "$1")" = "$3" ]; }; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Whether the window is still in the state once the program has had time to undo it.
stays() { # window, state
    reaches "$1" "$2" && sleep 2 && [ "$(state "$1")" = "$2" ]
}
not_full_screen() { # window
    ! xprop -id "$1" _NET_WM_STATE | grep -q FULLSCREEN
}
check() { # what is expected, a command and its window...
    local expected=$1
    shift
    "$@" || { echo "FAIL: $expected: it is $(state "$2") at $(position "$2")"; status=1; }
}
normal="Normal IsViewable"

# Full screen, and a maximise openbox refuses for a window of fixed size: the window is back as
# it was.
xdotool windowactivate --sync "$main"
xdotool key super+F11 super+F10
sleep 1
check "full screen is undone" reaches "$main" "$normal" "$placed"
check "the main window is not left in full screen" not_full_screen "$main"

# Minimised, or hidden by "show desktop", the main window waits for the user.
xdotool windowminimize "$main"
check "the main window stays minimised" stays "$main" "Iconic IsUnMapped"
xdotool windowactivate --sync "$main"
check "activated, the main window is back where it was" reaches "$main" "$normal" "$placed"
xdotool key super+d
check "the main window stays hidden under show desktop" stays "$main" "Normal IsUnMapped"
xdotool key super+d
check "the desktop shown again, so is the main window" reaches "$main" "$normal" "$placed"

# With the question open, the main window is minimised, and the question with it; both come
# back when the user activates the main window, the question with the focus.
xdotool windowactivate --sync "$main"
xdotool key alt+F4
question=$(find_window '^Programm \.\.\.$')
xdotool windowminimize "$main"
check "the main window stays minimised with its question" stays "$main" "Iconic IsUnMapped"
check "the question stays minimised with its window" reaches "$question" "Iconic IsUnMapped"
xdotool windowactivate "$main"
check "the main window is back" reaches "$main" "$normal" "$placed"
check "the question is back" reaches "$question" "$normal"
sleep 0.5
active=$(xdotool getactivewindow 2>/dev/null || true)
[ "$active" = "$question" ] || { echo "FAIL: the active window is $active, not the question"; status=1; }
xdotool key Escape # answers No
check "No keeps the main window" reaches "$main" "$normal" "$placed"

# The dialog minimised comes back at once, where it was.
xdotool windowactivate --sync "$main"
xdotool key Escape
dialog=$(find_window '^Einstellungen$')
at=$(position "$dialog")
xdotool windowminimize "$dialog"
check "the minimised dialog is back" reaches "$dialog" "$normal" "$at"
# A warning on the dialog (an empty hour field) minimised: the window manager minimises the
# dialog with it, and both come back, the warning with the focus.
xdotool windowactivate --sync "$dialog"
xdotool key Tab BackSpace BackSpace Return
warning=""
for _ in $(seq 100); do
    warning=$(xdotool search --onlyvisible --name '^Einstellungen$' 2>/dev/null | grep -vx "$dialog" | head -1 || true)
    [ -n "$warning" ] && break
    sleep 0.1
done
[ -n "$warning" ] || { echo "FAIL: no warning on an empty hour field"; exit 1; }
xdotool windowminimize "$warning"
check "the dialog is back after its warning was minimised" reaches "$dialog" "$normal" "$at"
check "the minimised warning is back" reaches "$warning" "$normal"
sleep 0.5
active=$(xdotool getactivewindow 2>/dev/null || true)
[ "$active" = "$warning" ] || { echo "FAIL: the active window is $active, not the warning"; status=1; }
# Both work on as before: Enter closes the warning, Esc the dialog, and the main window is back.
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$dialog"
xdotool key Escape
check "Esc in the dialog brings the main window back" reaches "$main" "$normal" "$placed"
[ $status -eq 0 ] && echo "each window was minimised and came back as it should"
exit $status
