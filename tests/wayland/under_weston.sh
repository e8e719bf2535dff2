#!/usr/bin/env bash
# The installed program under a real Wayland compositor: weston, drawing into a private X
# server (Xvfb) and taking its keyboard from there, with Qt's own title bars. A driver that Qt
# loads into the program as a plugin (driver.cpp) starts it, lets it tick, opens the dialog,
# closes the window, and asks every window to be maximised and minimised as the buttons of
# Qt's title bar do, the main window while its question is open and the dialog while a warning
# is open; it answers each box with a key pressed on weston's keyboard, and reads the screen as
# weston shows it, where the clock must go on after the question. This script then reads the
# conversation between program and compositor (WAYLAND_DEBUG) and checks:
#   - every window tells the compositor a fixed size (minimum = maximum) and never takes on
#     another size: a maximised state that the compositor sends before the window is shown
#     anew is never acknowledged;
#   - every window that was maximised or minimised is shown again in its normal state;
#   - the dialog and the question on closing are transient for the main window, and an open
#     question or warning never outlives the window it belongs to: shown anew, the window
#     takes its boxes along;
#   - the app id names the desktop entry that was installed, a valid one whose Exec names the
#     installed program;
#   - the program survives all of it: no protocol error, the question guards both ends (the
#     close box, answered No, and Fertig, answered Yes), and the target typed into the dialog
#     before the requests is saved.
#   under_weston.sh CMAKE BUILD_DIR DRIVER_PLUGIN_DIR QT_PLUGIN_DIR
# Exits 77 (skipped) when weston, Xvfb, xdotool, ImageMagick, the X11 utilities or Qt's Wayland
# platform is not installed, except on CI.
set -euo pipefail
cmake=$1
build=$2
driver=$3
qt_plugins=$4

. "$(dirname "$0")/../support/desktop.sh"
require weston Xvfb xdotool xwininfo import
[ -e "$qt_plugins/platforms/libqwayland-generic.so" ] || missing "Qt's Wayland platform (qt6-wayland)"

# A prefix as an ordinary user chooses one, with the settings file beside the program.
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$prefix/bin/Harrwerk.INI"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=harrwerk-test
# weston draws into a window of a private X server: its X11 backend, unlike the headless one,
# has a seat with a keyboard, so weston gives the keyboard focus as on a desktop.
start_display 140
DISPLAY=$display HOME=$work weston --backend=x11-backend.so --use-pixman --width=1024 \
    --height=768 --socket=$socket --no-config --idle-time=0 --log="$work/weston.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log"; echo "weston did not start"; exit 1; }

# Built with the sanitizers, the program reports leaks at its end. Qt's Wayland platform does
# not free the objects it makes when it connects (the registry, the outputs, the shared
# memory); that leak is Qt's, once per run. Found by the whole call stack, not the quick one
# that stops in the Wayland library beneath.
printf 'leak:libQt6WaylandClient.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="suppressions=$work/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
status=0
env -u DISPLAY HOME="$work" LANG=C.UTF-8 LC_ALL=C.UTF-8 WAYLAND_DISPLAY=$socket \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 QT_PLUGIN_PATH="$driver" \
    QT_QPA_GENERIC_PLUGINS=harrwerkdriver HARRWERK_TEST_KEYBOARD_DISPLAY="$display" \
    timeout 120 "$prefix/bin/harrwerk" >"$work/program.log" 2>&1 || status=$?

grep '^driver: ' "$work/program.log" || true
failed=0
problem() {
    echo "FAIL: $*"
    failed=1
}
[ $status -eq 0 ] || problem "the program ended with status $status"
grep -q '^driver: all steps passed' "$work/program.log" || problem "the driver did not finish"
if grep -E 'wl_display@1\.error|Wayland connection' "$work/program.log"; then
    problem "the compositor broke the connection"
fi

# The conversation, one toplevel window at a time (object ids are reused: a new window begins
# at get_toplevel). Prints "app_id ID" lines, and "FAIL ..." for each fault found.
verdict=$(awk -v main="Frohes Erwarten!" -v dialog="Einstellungen" -v question="Programm ..." '
    function arguments(line) { sub(/^[^(]*\(/, "", line); sub(/\)[^)]*$/, "", line); return line }
    function object(line) { match(line, /xdg_toplevel@[0-9]+/); return substr(line, RSTART, RLENGTH) }
    function quoted(line) { line = arguments(line); gsub(/^"|"$/, "", line); return line }
    /-> xdg_surface@[0-9]+\.get_toplevel\(/ {
        record[object($0)] = ++records; created[records] = NR; mainShown[records] = mains; next
    }
    /xdg_toplevel@[0-9]+\./ {
        r = record[object($0)]
        if (!r) next
        if ($0 ~ /-> [^ ]*\.set_title\(/) {
            title[r] = quoted($0)
            if (title[r] == main) mains++
            if (requested[title[r]] && created[r] > requested[title[r]]) requested[title[r]] = 0
        } else if ($0 ~ /-> [^ ]*\.set_app_id\(/) {
            apps[quoted($0)] = 1
        } else if ($0 ~ /-> [^ ]*\.set_parent\(/) {
            match(arguments($0), /xdg_toplevel@[0-9]+/)
            parent[r] = RSTART ? record[substr(arguments($0), RSTART, RLENGTH)] : 0
        } else if ($0 ~ /-> [^ ]*\.set_min_size\(/) {
            minimum[r] = arguments($0)
        } else if ($0 ~ /-> [^ ]*\.set_max_size\(/) {
            sizes[r]++
            if (arguments($0) != minimum[r]) unequal[r] = minimum[r] " and " arguments($0)
            if (minimum[r] ~ /^0, |, 0$/) unequal[r] = "no minimum " minimum[r]
        } else if ($0 ~ /-> [^ ]*\.destroy\(/) {
            if (title[r] == main) mains--
            record[object($0)] = 0
            gone[r] = 1
            # An open box outliving the window it belongs to would name it no more: the
            # compositor could put it anywhere, below the window shown anew. Only the dialog
            # outlives the main window, which hides while the dialog is open.
            for (c in parent)
                if (parent[c] == r && !gone[c] && !(title[r] == main && title[c] == dialog))
                    print "FAIL \"" title[c] "\" outlived the window it belongs to"
        } else if ($0 ~ /-> [^ ]*\.set_(maximized|minimized)\(/) {
            requested[title[r]] = NR; asked[title[r]]++
        } else if ($0 !~ / -> / && $0 ~ /\.configure\(/ && arguments($0) !~ /^0, 0,/) {
            sized = title[r] "\" the size " arguments($0)
        }
        next
    }
    # The serial that a toplevel configure takes effect with comes next, on its xdg_surface.
    /xdg_surface@[0-9]+\.configure\(/ && !/ -> / {
        if (sized != "") given[arguments($0)] = sized
        sized = ""
    }
    /-> xdg_surface@[0-9]+\.ack_configure\(/ && given[arguments($0)] != "" {
        print "FAIL the program took on what the compositor gave \"" given[arguments($0)]
    }
    END {
        for (app in apps) print "app_id " app
        for (r = 1; r <= records; r++) {
            if (title[r] != main && title[r] != dialog && title[r] != question) continue
            seen[title[r]]++
            if (!sizes[r]) print "FAIL \"" title[r] "\" told the compositor no size"
            else if (unequal[r] != "") print "FAIL \"" title[r] "\" can be resized: " unequal[r]
            # While the main window is hidden, a window shown anew has no parent to name.
            if (title[r] != main && mainShown[r] && title[parent[r]] != main)
                print "FAIL \"" title[r] "\" is not transient for the main window"
        }
        for (t in requested) if (requested[t]) print "FAIL \"" t "\" was not shown again"
        for (t in seen) printf "%s: %d windows, %d maximise or minimise requests\n", t, seen[t], asked[t]
        if (asked[main] < 2 || asked[dialog] < 2 || asked[question] < 2)
            print "FAIL not every window was asked to maximise and to minimise"
    }' "$work/program.log")
echo "$verdict" | grep -v '^app_id ' || true
echo "$verdict" | grep -q '^FAIL' && failed=1

# The app id names the entry that the installation put where desktops look for it.
app_ids=$(echo "$verdict" | sed -n 's/^app_id //p')
if [ "$(echo "$app_ids" | wc -l)" -ne 1 ] || [ -z "$app_ids" ]; then
    problem "the windows name these app ids: $app_ids"
fi
entry="$prefix/share/applications/$app_ids.desktop"
if [ -f "$entry" ]; then
    echo "app id $app_ids names the installed entry $(basename "$entry")"
    grep -qx "Exec=\"$prefix/bin/harrwerk\"" "$entry" || problem "the entry starts $(grep '^Exec=' "$entry")"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || problem "the installed entry is not valid"
    fi
else
    problem "the app id $app_ids names no installed entry"
fi

if [ "$(cat "$prefix/bin/Harrwerk.INI")" != "$(printf '#2027-07-14#\r\n#13:00:00#\r')" ]; then
    problem "the target typed into the dialog was not saved"
fi

if [ $failed -ne 0 ]; then
    echo "--- the program's log, without the repeated drawing:"
    grep -v -E 'wl_surface@[0-9]+\.(attach|damage|commit|frame)|wl_callback|wl_buffer|wl_shm' \
        "$work/program.log" | tail -150
fi
exit $failed
