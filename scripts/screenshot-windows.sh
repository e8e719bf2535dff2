#!/usr/bin/env bash
# Takes screenshots of harrwerk.exe as a Windows user sees it, under Wine on Xvfb with German
# regional settings, at a given screen resolution (Windows' "LogPixels"):
#   scripts/screenshot-windows.sh [DPI] [OUTPUT_FOLDER]
# writes windows-main-DPI.png (the countdown window) and windows-settings-DPI.png (the dialog).
# Builds harrwerk.exe with ./dev windows first if there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
dpi=${1:-96}
out=${2:-docs}
mkdir -p "$out"
scripts/install-deps.sh wine wine64 fonts-wine xvfb imagemagick xdotool x11-utils
[ -f build-windows/app/harrwerk.exe ] || ./dev windows

# A Wine prefix of the script's own for each resolution, in the build folder.
export WINEPREFIX=$PWD/build-windows/wine-screenshots-$dpi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
display=:$((80 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 || true
fi
# Wine draws its caption buttons with the Marlett font, which Debian's Wine does not look for
# where fonts-wine puts it.
cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver --wait || true

program_dir=$(mktemp -d)
cp build-windows/app/harrwerk.exe "$program_dir/"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$program_dir/Harrwerk.INI"
# Wine's own desktop in one X window: Wine draws the frames and captions itself, as Windows
# does, and the desktop's plain background is trimmed away around the window.
env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 wine explorer /desktop=Harrwerk,1200x900 "$program_dir/harrwerk.exe" >/dev/null 2>&1 &
for _ in $(seq 100); do xdotool search --name "Harrwerk - Wine" >/dev/null 2>&1 && break; sleep 0.2; done
sleep 4
desktop=$(xdotool search --name "Harrwerk - Wine" | head -1)
shot() { # file
    import -window "$desktop" "$1"
    local ground
    ground=$(convert "$1" -format '%[pixel:p{w-1,h-1}]' info:)
    convert "$1" -bordercolor "$ground" -border 1 -trim +repage "$1"
}
shot "$out/windows-main-$dpi.png"
# Esc in the main window opens the dialog.
xdotool search --name "Frohes Erwarten!" windowfocus --sync 2>/dev/null || true
xdotool key Escape
sleep 2
shot "$out/windows-settings-$dpi.png"
rm -rf "$program_dir"
echo "wrote $out/windows-main-$dpi.png and $out/windows-settings-$dpi.png"
