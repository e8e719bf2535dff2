#!/usr/bin/env bash
# Under openbox on a private Xvfb, the main window shows every control whole; the settings
# dialog opens over it, as the active window; and the main
# window comes back exactly where it was each time the dialog closes, by Cancel (Esc) and by OK
# (Enter). Its window class is the one the desktop entry names, by which desktops know the
# program. Under openbox, which offers full screen and minimise: full screen is undone, since
# the window has a fixed size; the main window, which has a taskbar entry, stays minimised (with
# its open question) until the user brings it back, and so it does under "show desktop"; the
# settings dialog and a warning on it, which have no taskbar entry, come back at once. Each
# window comes back where it was.
# The same checks but full screen and minimise run on the window managers of Debian's desktops
# in tests/desktops.
#   window_stays_put.sh PROGRAM DESKTOP_ENTRY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, ImageMagick or the X11 utilities are missing,
# except on CI.
set -euo pipefail
program=$1
entry=$2
here=$(dirname "$0")
. "$here/../support/desktop.sh"
require Xvfb xdotool xwininfo xprop import convert

start_display 120
export DISPLAY=$display
require openbox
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
rectangle() { # window: left top right bottom of its client area, on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, x + w, y + h }'
}
overlap() { # two rectangles, as rectangle prints them: whether they overlap
    local a b
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    [ "${a[0]}" -lt "${b[2]}" ] && [ "${b[0]}" -lt "${a[2]}" ] && [ "${a[1]}" -lt "${b[3]}" ] &&
        [ "${b[1]}" -lt "${a[3]}" ]
}
active_is() { # window: waits until the window manager has made it the active one
    for _ in $(seq 50); do
        [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
status=0

# The countdown's frame ends 3 pixels of margin short of the window's outer width (at 96 DPI),
# as does "Fertig": in the row just inside the countdown's frame, the client area's last pixel
# is not yet the countdown's grey. (xfwm4's frame of 5 pixels a side cut off both.)
sleep 1
import -window "$main" "$work/main.png"
width=$(identify -format '%w' "$work/main.png")
last=$(convert "$work/main.png" -crop "1x1+$((width - 1))+73" +repage -format '%[hex:p{0,0}]' info:)
if [ "${last:0:6}" = E0E0E0 ]; then
    echo "FAIL: the countdown is cut off at the right: the client area is $width pixels wide" \
        "under a frame of $(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //')"
    status=1
fi

# Far enough from the screen's corner that a dialog there would not lie over the window, and
# near enough to the middle that i3, which floats a dialog in the middle of the screen, puts it
# over the window too.
xdotool windowmove --sync "$main" 450 300
sleep 0.5
placed=$(position)
for key in Escape Return Escape Return; do
    xdotool windowactivate --sync "$main"
    owner=$(rectangle "$main")
    xdotool key Escape # opens the dialog
    dialog=$(find_window '^Einstellungen$')
    if ! active_is "$dialog"; then
        echo "FAIL: the dialog opened, but the active window is $(xdotool getactivewindow 2>/dev/null || echo none)"
        status=1
        xdotool windowactivate --sync "$dialog" || true
    fi
    if ! overlap "$owner" "$(rectangle "$dialog")"; then
        echo "FAIL: the dialog opened at $(rectangle "$dialog"), not over its window at $owner"
        status=1
    fi
    xdotool key "$key"
    find_window '^Frohes Erwarten!$' >/dev/null || { echo "FAIL: $key in the dialog did not close it"; exit 1; }
    sleep 0.5
    now=$(position)
    if [ "$now" != "$placed" ]; then
        echo "FAIL: after $key in the dialog the window is at $now, not at $placed"
        status=1
    fi
done
[ $status -eq 0 ] && echo "the controls are whole, the dialog opened over the window with the" \
    "focus, and the window stayed at $placed"
[ $status -eq 0 ] || exit $status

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
