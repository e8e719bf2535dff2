#!/usr/bin/env bash
# harrwerk.exe under Wine with a real window manager (openbox) on the test's display: the
# settings dialog opens over the main window, as the active window with the keyboard focus on
# OK, so that Space, Enter and Esc work at once, without a click; and the closing question takes
# the keys too.
#   dialog_focus_under_openbox.sh PROGRAM.exe WINEPREFIX
# Exits 77 (skipped) without a display, openbox, xdotool or xprop (the last three fail on CI).
set -euo pipefail
program=$1
export WINEPREFIX=$2
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "no display"; exit 77; }
. "$here/../support/desktop.sh"
require openbox xdotool xprop xwininfo

HOME=$work start_openbox --sm-disable

# The prefix's windows are left to Wine itself, as no window manager runs beside the other
# tests; this copy of the program, by its own name, is left to the window manager.
name=harrwerk-managed.exe
"$here/../../scripts/wine-run.sh" reg add "HKCU\\Software\\Wine\\AppDefaults\\$name\\X11 Driver" \
    /v Managed /t REG_SZ /d Y /f >/dev/null
cp "$program" "$work/$name"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$work/Harrwerk.INI"
"$here/../../scripts/wine-run.sh" "$work/$name" &
pids+=($!)

gone() { # title: waits until no window with it is visible
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
active_is() { # window: waits until the window manager has made it the active one
    for _ in $(seq 100); do
        [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

rectangle() { # window: left top right bottom of what it shows, on the screen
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

status=0
main=$(find_window '^Frohes Erwarten!$')
# Away from the screen's corner, where the dialog must not open.
xdotool windowmove --sync "$main" 500 400
sleep 0.5
# Space presses the focused button only: it closes the dialog only if the focus is on OK.
# Enter presses the default button, Esc the cancel button.
for key in space Return Escape; do
    xdotool windowactivate --sync "$main"
    owner=$(rectangle "$main")
    xdotool key Escape # opens the dialog
    dialog=$(find_window '^Einstellungen$')
    if ! active_is "$dialog"; then
        echo "the dialog opened, but the active window is $(xdotool getactivewindow 2>/dev/null || echo none)"
        status=1
    fi
    if ! overlap "$owner" "$(rectangle "$dialog")"; then
        echo "the dialog opened at $(rectangle "$dialog"), not over its window at $owner"
        status=1
    fi
    xdotool key "$key"
    if ! gone '^Einstellungen$'; then
        echo "$key in the newly opened dialog did not close it"
        status=1
        xdotool windowactivate --sync "$dialog" key Escape
        gone '^Einstellungen$' || true
    fi
    main=$(find_window '^Frohes Erwarten!$')
done
[ $status -eq 0 ] && echo "the dialog opened over its window with the focus on OK, three times"

# The closing question takes the keys as well: Enter answers "Ja", and the program ends.
xdotool windowactivate --sync "$main"
xdotool key alt+F4
find_window '^Programm \.\.\.$' >/dev/null
xdotool key Return
if ! gone '^Frohes Erwarten!$'; then
    echo "Enter in the closing question did not end the program"
    status=1
fi
exit $status
