#!/usr/bin/env bash
# Takes screenshots of Harrwerk as a user sees it, under Xvfb with German regional settings:
#   scripts/screenshot.sh [DPI] [OUTPUT_FOLDER]
# writes main.png (the countdown window) and settings.png (the settings dialog).
# Needs a build in build/ (./dev run or ./dev test makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
dpi=${1:-96}
out=${2:-docs}
mkdir -p "$out"
scripts/install-deps.sh xvfb imagemagick xdotool x11-utils

display=:$((90 + RANDOM % 9))
program=""
Xvfb "$display" -screen 0 1024x768x24 -dpi "$dpi" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

program_dir=$(mktemp -d)
cp build/app/harrwerk "$program_dir/"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$program_dir/Harrwerk.INI"
# Qt scales everything by the screen's resolution over 96 DPI, as a desktop set to that
# resolution would have it do.
QT_SCALE_FACTOR=$(awk "BEGIN { print $dpi / 96 }")
export QT_SCALE_FACTOR
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$program_dir/harrwerk" >/dev/null 2>&1 &
program=$!
for _ in $(seq 50); do xdotool search --name "Frohes Erwarten!" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1.5
crop() { # window name, file
    local id
    id=$(xdotool search --name "$1" | head -1)
    import -window "$id" "$2"
}
crop "Frohes Erwarten!" "$out/main.png"
xdotool key --window "$(xdotool search --name 'Frohes Erwarten!' | head -1)" Escape
sleep 1
crop "Einstellungen" "$out/settings.png"
echo "wrote $out/main.png and $out/settings.png"
