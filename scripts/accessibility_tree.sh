#!/usr/bin/env bash
# Shows Harrwerk's two windows as a screen reader sees them: the program runs under Xvfb with
# its own accessibility bus, and scripts/accessibility_tree.py walks both windows.
# Needs a build in build/ (./dev run or ./dev test makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh xvfb xdotool at-spi2-core python3-pyatspi dbus-x11

if [ -z "${HARRWERK_ON_BUS:-}" ]; then
    exec dbus-run-session -- env HARRWERK_ON_BUS=1 "$0" "$@"
fi
display=:$((80 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
program=""
trap 'kill $program $bus $xvfb 2>/dev/null || true' EXIT
sleep 1
program_dir=$(mktemp -d)
cp build/app/harrwerk "$program_dir/"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$program_dir/Harrwerk.INI"
# Qt speaks to the bus when asked to, even without a desktop that turns accessibility on.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
    "$program_dir/harrwerk" >/dev/null 2>&1 &
program=$!
sleep 2
echo "== The main window"
/usr/bin/python3 scripts/accessibility_tree.py Harrwerk
echo "== What it announces over two seconds"
/usr/bin/python3 scripts/accessibility_tree.py Harrwerk 2
xdotool key --window "$(xdotool search --name 'Frohes Erwarten!' | head -1)" Escape
sleep 1
echo "== With the settings dialog open"
/usr/bin/python3 scripts/accessibility_tree.py Harrwerk
