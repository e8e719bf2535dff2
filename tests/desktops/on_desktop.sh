#!/usr/bin/env bash
# The installed program on one of the desktops people run it on (desktops.sh names and starts
# them), driven by its keyboard as a user drives it, and looked at from outside: by screenshots,
# and by what the window system tells of its windows. One start of the program serves every
# check:
#   - the time and the countdown lines change on screen every second: from the start, after the
#     closing question was answered "Nein", and after the settings dialog;
#   - the closing question and the settings dialog take the keyboard when they open: the window
#     system names them as the active window, Esc answers the question, and Space presses OK,
#     the dialog's focused button, which saves the target;
#   - the dialog opens over the main window (its middle within the main window), not in a
#     corner of the screen nor in its middle;
#   - the main window comes back where it was each time the dialog closes, five times over;
#   - Enter typed right after Esc goes to the dialog that Esc opens, or nowhere, never to the
#     main window hidden by then;
#   - no control is cut: the countdown line's frame is whole, and below the time line nothing
#     runs into the right edge of the client area ("Fertig" ends inside it).
# What the window system does not tell is not checked, and the script says so as it runs:
#   - the nested Wayland compositors (mutter, KWin, weston) tell no window's place and no
#     focus: there the focus shows only by what the keys do, where the dialog opens is not
#     checked, nor where Enter typed right after Esc goes, and of the client area only the
#     countdown line's frame (its edge is unknown);
#   - under Wayland the compositor places every window shown anew, so whether the main window
#     comes back where it was is checked on X11 alone, and on sway the main window is left
#     where sway put it (the program cannot move it).
#   on_desktop.sh DESKTOP CMAKE BUILD_DIR LOOK
# LOOK is tests/desktops/look.cpp, built. Exits 77 (skipped) when the desktop or a tool is
# missing, except on CI.
set -euo pipefail
desktop=$1
cmake=$2
build=$3
look=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/desktop.sh"
. "$here/desktops.sh"
require_desktop "$desktop"

failures=0
fail() { # what
    echo "FAIL ($desktop, $SECONDS s): $*"
    failures=$((failures + 1))
}
note() { # what
    echo "$desktop ($SECONDS s): $*"
}
not_checked() { # what, why
    note "not checked: $1 ($2)"
}

# An installed copy in a folder of the user's own, with a target some 400 days ahead, so that
# the countdown's lines keep their shape whatever the day.
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
settings=$prefix/bin/Harrwerk.INI
printf '#%s#\r\n#11:00:00#\r\n' "$(date -d '+400 days' +%Y-%m-%d)" >"$settings"

start_desktop "$desktop"
note "$desktop is ready${display:+ on display $display}"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$prefix"
as_user "${program_environment[@]}" "$prefix/bin/harrwerk" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)

# --- What the window system tells, where it tells it (X11, sway).

main_title='^Frohes Erwarten!$'
dialog_title='^Einstellungen$'
question_title='^Programm \.\.\.$'

# The client area of the shown window of this title, as "x y width height" on the screen;
# nothing when there is none.
place() { # title pattern
    case $session in
    x11)
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] || return 0
        xwininfo -id "$id" 2>/dev/null | awk '
            /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
            /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { if (w) print x, y, w, h }'
        ;;
    sway)
        tree | jq -r --arg title "$1" '.. | objects | select(.window_rect? and .name? != null)
            | select(.name | test($title))
            | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' |
            head -1
        ;;
    esac
}
shown() { # title pattern
    [ -n "$(place "$1")" ]
}
gone() { # title pattern
    [ -z "$(place "$1")" ]
}

# The title of the window that has the keyboard focus, or "none".
focused() {
    case $session in
    x11)
        # Some managers (xfwm4) add a second window to the property, which says nothing here.
        local id
        id=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null |
            sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p' || true)
        if [ -n "$id" ] && [ "$id" != 0x0 ]; then
            xdotool getwindowname "$((id))" 2>/dev/null || echo none
        else
            echo none
        fi
        ;;
    sway) tree | jq -r '[.. | objects | select(.focused? == true) | .name // "none"] | first // "none"' ;;
    esac
}
focus_on() { # title
    [ "$(focused)" = "$1" ]
}

# Whether the middle of the first place lies within the second.
over() { # "x y w h", "x y w h"
    local x y w h ox oy ow oh
    read -r x y w h <<<"$1"
    read -r ox oy ow oh <<<"$2"
    local mx=$((x + w / 2)) my=$((y + h / 2))
    [ $mx -ge "$ox" ] && [ $mx -lt $((ox + ow)) ] && [ $my -ge "$oy" ] && [ $my -lt $((oy + oh)) ]
}

# --- What the screen shows.

# Takes a screenshot and prints its file, a new one each time, which the caller removes.
screen() {
    local file
    file=$(mktemp -p "$work" shot-XXXXXX.ppm)
    shoot "$file"
    echo "$file"
}
# Looks at a fresh screenshot, beside the earlier one given.
look_now() { # what, [earlier screenshot]
    local file status=0
    file=$(screen)
    "$look" "$1" ${2:+"$2"} "$file" || status=$?
    rm -f "$file"
    return $status
}
main_lines_shown() {
    look_now lines >/dev/null
}
main_lines_hidden() {
    [ -z "$(look_now lines)" ]
}
# Whether the screen shows what the earlier screenshot shows, but for the ticking lines.
as_before() { # earlier screenshot
    look_now alike "$1" | grep -q '^0 pixels'
}

# The time and the countdown lines change three times within 5 s, as a window that counts
# every second does however slowly the screenshots come. One whose drawing has stopped may
# still change now and then, when something else repaints it.
ticks() { # when
    local reference now time countdown changes=0 started
    reference=$(screen)
    if ! "$look" lines "$reference" >/dev/null; then
        fail "$1: the screen shows no time and countdown lines"
        rm -f "$reference"
        return 0
    fi
    local time_changed=0 countdown_changed=0
    started=$(milliseconds)
    while [ $changes -lt 3 ] && [ $(($(milliseconds) - started)) -lt 5000 ]; do
        sleep 0.2
        now=$(screen)
        read -r time countdown < <("$look" ticked "$reference" "$now")
        [ "$time" = changed ] && time_changed=1
        [ "$countdown" = changed ] && countdown_changed=1
        if [ $time_changed = 1 ] && [ $countdown_changed = 1 ]; then
            changes=$((changes + 1))
            rm -f "$reference"
            reference=$now
            time_changed=0 countdown_changed=0
        else
            rm -f "$now"
        fi
    done
    rm -f "$reference"
    if [ $changes -lt 3 ]; then
        fail "$1: the time and the countdown lines changed only $changes times in 5 s"
    else
        note "$1: the time and the countdown lines changed every second"
    fi
}

# --- The checks.

case $session in
x11 | sway) within 60 shown "$main_title" || { cat "$work/program.log"; echo "no main window"; exit 1; } ;;
nested) within 60 main_lines_shown || { cat "$work/program.log"; echo "no main window on screen"; exit 1; } ;;
esac
# The window manager places the window, and the program fits it to its countdown on its first
# tick.
sleep 1
placed=""
case $session in
x11)
    # Away from the corner and from the middle, where managers put a new window, so that a
    # dialog there is not over the main window by chance.
    xdotool windowmove --sync "$(xdotool search --onlyvisible --name "$main_title" | head -1)" 560 300 || true
    sleep 0.3
    placed=$(place "$main_title")
    ;;
sway) placed=$(place "$main_title") ;;
esac
[ -n "$placed" ] && note "the main window's client area is at $placed"

ticks "from the start"

# The closing question: Fertig by its access key. Esc answers "Nein", if the question has the
# keyboard.
before=$(screen)
press alt+f
case $session in
x11 | sway)
    if within 10 shown "$question_title"; then
        within 3 focus_on "Programm ..." || fail "the question opened, but the focus is on \"$(focused)\""
    else
        fail "Fertig (Alt+F) brought no question"
    fi
    ;;
nested)
    not_checked "which window is active" "the compositor does not tell"
    question_shown() { ! as_before "$before"; }
    within 10 question_shown || fail "Fertig (Alt+F) brought no question on screen"
    # Nothing tells when it has the focus.
    sleep 0.5
    ;;
esac
press Escape
case $session in
x11 | sway) within 5 gone "$question_title" || fail "Esc did not answer the question: it does not have the keyboard" ;;
nested)
    within 5 as_before "$before" ||
        fail "Esc did not answer the question: it does not have the keyboard (the screen shows $(look_now alike "$before") that were not there before)"
    ;;
esac
rm -f "$before"
kill -0 "$program" 2>/dev/null || { fail "the program ended on \"Nein\""; exit 1; }
# What a compositor animates as the question closes, it has drawn within half a second.
sleep 0.5
ticks "after the question was answered \"Nein\""

# The settings dialog, five times: Esc opens it (the main window's cancel button), Space
# presses its focused button, OK, which saves the target and brings the main window back.
case $session in
sway) not_checked "whether the main window comes back where it was" "sway places a window shown anew" ;;
nested)
    not_checked "whether the main window comes back where it was" "the compositor places a window shown anew, and does not tell where"
    not_checked "where the dialog opens" "the compositor does not tell"
    ;;
esac
for opening in 1 2 3 4 5; do
    saved=$(stat -c %i:%Y "$settings")
    resaved() { [ "$(stat -c %i:%Y "$settings" 2>/dev/null)" != "$saved" ]; }
    owner=""
    [ $session = nested ] || owner=$(place "$main_title")
    press Escape
    case $session in
    x11 | sway)
        within 10 shown "$dialog_title" || { fail "opening $opening: Esc brought no dialog"; break; }
        within 3 focus_on Einstellungen ||
            fail "opening $opening: the dialog opened, but the focus is on \"$(focused)\""
        dialog=$(place "$dialog_title")
        over "$dialog" "$owner" ||
            fail "opening $opening: the dialog opened at $dialog, not over the main window at $owner"
        ;;
    nested)
        within 10 main_lines_hidden || { fail "opening $opening: Esc did not bring the dialog"; break; }
        sleep 0.5
        ;;
    esac
    press space
    if ! within 5 resaved; then
        fail "opening $opening: Space did not press OK: the dialog opened without the focus on OK"
        # On to the next opening, as a user would: a click into the dialog gives it the focus,
        # and Esc cancels it. The nested compositors tell nowhere to click.
        case $session in
        x11)
            xdotool mousemove --window "$(xdotool search --onlyvisible --name "$dialog_title" | head -1)" 20 10 click 1 || true
            sleep 0.3
            press Escape
            ;;
        sway)
            as_user SWAYSOCK="$sway_socket" swaymsg "[title=\"$dialog_title\"] focus" >/dev/null || true
            press Escape
            ;;
        nested) break ;;
        esac
    fi
    case $session in
    x11 | sway)
        within 10 gone "$dialog_title" && within 10 shown "$main_title" ||
            { fail "opening $opening: the main window did not come back"; break; }
        ;;
    nested) within 10 main_lines_shown || { fail "opening $opening: the main window did not come back"; break; } ;;
    esac
    if [ $session = x11 ]; then
        # A window manager that moves a window shown anew does so as it maps it.
        sleep 0.3
        back=$(place "$main_title")
        [ "${back% * *}" = "${placed% * *}" ] ||
            fail "opening $opening: the main window came back at ${back% * *}, not at ${placed% * *}"
    fi
done
# Esc and Enter at once, faster than the main window hands the keyboard to the dialog: Enter
# goes to the dialog (OK) or nowhere, never to the main window, which is hidden by then and
# would take it for "Fertig" and ask to end the program.
case $session in
x11 | sway)
    saved=$(stat -c %i:%Y "$settings")
    settled() { shown "$question_title" || { resaved && gone "$dialog_title" && shown "$main_title"; }; }
    press_at_once Escape Return
    within 5 settled || true
    # A question comes a moment after the dialog, if it comes.
    sleep 0.5
    if shown "$question_title"; then
        fail "Enter typed right after Esc reached the hidden main window, which asks to end the program"
        press Escape
        sleep 0.5
    elif shown "$dialog_title"; then
        note "Enter typed right after Esc went nowhere: the dialog did not have the keyboard yet"
    else
        note "Enter typed right after Esc pressed the dialog's OK"
    fi
    shown "$dialog_title" && press Escape
    within 10 shown "$main_title" || fail "after Esc and Enter at once, the main window did not come back"
    sleep 0.5
    ;;
nested) not_checked "where keys typed right after Esc go" "the compositor does not tell which window is shown" ;;
esac

ticks "after the dialog"

# Nothing cut, in the client area as the window system shows it.
case $session in
x11 | sway)
    read -r x y w h <<<"$(place "$main_title")"
    if [ -n "${w:-}" ]; then
        if [ $session = x11 ]; then
            import -window "$(xdotool search --onlyvisible --name "$main_title" | head -1)" "$work/client.png"
        else
            as_user WAYLAND_DISPLAY="$wayland_socket" grim -g "$x,$y ${w}x$h" "$shots/client.png"
            mv "$shots/client.png" "$work/client.png"
        fi
        "$look" whole "$work/client.png" | sed "s/^/$desktop: /" || fail "a control is cut"
    else
        fail "no main window to look at"
    fi
    ;;
nested)
    not_checked "whether anything runs into the client area's right edge" "the compositor does not tell where the window is"
    if look_now lines | tail -1 | grep -q cut; then
        fail "the countdown line's frame is cut"
    else
        note "the countdown line's frame is whole"
    fi
    ;;
esac

# "Ja" (Enter) ends the program.
press alt+f
case $session in
x11 | sway) within 10 shown "$question_title" || true ;;
nested) sleep 1 ;;
esac
press Return
ended() { ! kill -0 "$program" 2>/dev/null; }
within 10 ended || fail "Fertig and Enter (\"Ja\") did not end the program"

if [ $failures -ne 0 ]; then
    echo "--- the program's output"
    tail -20 "$work/program.log"
    echo "$failures checks failed on $desktop"
    exit 1
fi
echo "every check passed on $desktop"
