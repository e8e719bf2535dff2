#!/usr/bin/env bash
# The countdown goes on counting on the screen after the question on closing was answered No,
# under weston, a Wayland compositor. Seen from outside, as a user sees it: screenshots of
# the X server that weston draws into, about two seconds apart, before the question and after
# it. The program's state could go on while its pixels stood still (the compositor was told of
# each second's change in the wrong place), so only the pixels count here.
#   counts_after_question.sh PROGRAM QT_PLUGIN_DIR
# Exits 77 (skipped) when weston, Xvfb, xdotool, ImageMagick or Qt's Wayland platform is not
# installed, except on CI.
set -euo pipefail
program=$1
qt_plugins=$2

. "$(dirname "$0")/../support/desktop.sh"
require weston Xvfb xdotool xwininfo import compare
[ -e "$qt_plugins/platforms/libqwayland-generic.so" ] || missing "Qt's Wayland platform (qt6-wayland)"

# A copy of the program with its own settings file beside it, far enough ahead that the
# countdown's lines change every second.
mkdir "$work/bin"
cp "$program" "$work/bin/harrwerk"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$work/bin/Harrwerk.INI"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=harrwerk-counts
start_display 150
DISPLAY=$display HOME=$work weston --backend=x11-backend.so --use-pixman --width=1024 \
    --height=768 --socket=$socket --no-config --idle-time=0 --log="$work/weston.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log"; echo "weston did not start"; exit 1; }

printf 'leak:libQt6WaylandClient.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="suppressions=$work/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
env -u DISPLAY HOME="$work" LANG=C.UTF-8 LC_ALL=C.UTF-8 WAYLAND_DISPLAY=$socket \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$work/bin/harrwerk" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

failed=0
problem() {
    echo "FAIL: $*"
    failed=1
}
# Waits until the program's log shows what the pattern names, or gives up.
await() { # pattern what
    for _ in $(seq 150); do
        grep -q "$1" "$work/program.log" && return 0
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    problem "waited in vain for $2"
    tail -40 "$work/program.log"
    exit 1
}
key() { # key name, pressed on the keyboard weston takes from the X server
    DISPLAY=$display xdotool key "$1"
}
# The screen below weston's panel, whose clock changes once a minute.
shot() { # file
    DISPLAY=$display import -window root -crop 1024x728+0+40 +repage "$1"
}
# Whether the screen changed between each pair of screenshots, each pair more than a second
# apart: the time line changes every second, whatever else stands still.
counting() { # name
    local count=0 before="" now
    for index in 1 2 3 4 5; do
        now="$work/$1-$index.png"
        shot "$now"
        if [ -n "$before" ]; then
            # compare's status: 0 the same pixels, 1 others, 2 it could not compare.
            local status=0
            compare -metric AE "$before" "$now" null: 2>/dev/null || status=$?
            case $status in
            0) echo "$1: the screen stood still between shots $((index - 1)) and $index" ;;
            1) count=$((count + 1)) ;;
            *) echo "$1: ImageMagick could not compare the shots" ;;
            esac
        fi
        before=$now
        sleep 1.6
    done
    echo "$1: the screen changed between $count of 4 pairs of shots"
    [ "$count" -eq 4 ]
}

await 'set_title("Frohes Erwarten!")' "the main window"
sleep 2
counting before || problem "the countdown did not count before the question"

# The window opens with the focus on Fertig; Enter asks the question, Esc answers No.
key Return
await 'set_title("Programm ...")' "the question on closing"
sleep 1.5
key Escape
sleep 1.5
kill -0 "$program_pid" 2>/dev/null || problem "the program ended after No"
counting after || problem "the countdown stood still on the screen after the question"

# The shots of a failed run, for a look, where HARRWERK_TEST_KEEP names a folder.
if [ $failed -ne 0 ] && [ -n "${HARRWERK_TEST_KEEP:-}" ]; then
    cp "$work"/*.png "$HARRWERK_TEST_KEEP" || true
fi
exit $failed
