#!/usr/bin/env bash
# A copy of the program unpacked into a folder that others may write to loads nothing that
# stands beside it: no qt.conf or qt6.conf, and no plugin from the folders Qt names its plugins
# by. Such files and folders are planted beside a copy; started on a private X server under
# strace, the copy shows its window, loads its platform plugin from the system's plugin folder,
# and looks at nothing in its own folder but itself and Harrwerk.INI.
#   nothing_from_beside.sh PROGRAM QT_PLUGIN_DIR
# Exits 77 (skipped) when strace, Xvfb or xdotool is missing, except on CI.
set -euo pipefail
program=$1
qt_plugins=$2

. "$(dirname "$0")/../support/desktop.sh"
require strace Xvfb xdotool xwininfo

start_display 120
export DISPLAY=$display

copy="$work/copy"
mkdir "$copy"
cp "$program" "$copy/harrwerk"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$copy/Harrwerk.INI"
# Read, either file would send Qt to look for its plugins where there are none.
printf '[Paths]\nPrefix = /nowhere\nPlugins = /nowhere\n' >"$copy/qt.conf"
cp "$copy/qt.conf" "$copy/qt6.conf"
planted=(platforms platformthemes platforminputcontexts styles imageformats iconengines
    accessiblebridge generic wayland-shell-integration xcbglintegrations)
for folder in "${planted[@]}"; do mkdir "$copy/$folder"; done

# With no session bus, the D-Bus library would start one of its own, which strace would follow
# and wait for; a bus that is not there is simply not used.
QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8 DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    strace -f -s 4096 -e trace=file -o "$work/trace" "$copy/harrwerk" >"$work/program.log" 2>&1 &
pids+=($!)
shown=""
for _ in $(seq 300); do
    shown=$(xdotool search --onlyvisible --name '^Frohes Erwarten!$' 2>/dev/null | head -1 || true)
    [ -n "$shown" ] && break
    sleep 0.1
done
# The window is up; what it loads as it is shown and first painted comes within moments.
# Ended, the program lets strace end too; the trace begins with the program's own number.
sleep 1
traced=$(awk 'NR == 1 { print $1 }' "$work/trace")
[ -n "$traced" ] && kill "$traced" 2>/dev/null || true
wait "${pids[-1]}" 2>/dev/null || true

status=0
if [ -z "$shown" ]; then
    cat "$work/program.log"
    echo "the copy showed no window"
    status=1
fi
if ! grep -q "\"$qt_plugins/platforms/libqxcb.so\".* = [0-9]" "$work/trace"; then
    echo "the copy did not load its platform plugin from $qt_plugins"
    status=1
fi
# Every name in the copy's folder it looked at; the folder itself and the program are fine.
looked=$(grep -o "\"$copy/[^\"]*\"" "$work/trace" | sort -u |
    grep -v -x -e "\"$copy/harrwerk\"" -e "\"$copy/Harrwerk.INI\"" || true)
if [ -n "$looked" ]; then
    echo "the copy looked beside itself for:"
    echo "$looked"
    status=1
fi
[ $status -eq 0 ] && echo "the copy looked at nothing beside itself and loaded its plugins from $qt_plugins"
exit $status
