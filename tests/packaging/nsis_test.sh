#!/usr/bin/env bash
# Runs the Windows installer as a user would, silently, under Wine in a Wine prefix of its own
# (the user's ~/.wine and the tests' prefix stay untouched), on the display in DISPLAY:
#   tests/packaging/nsis_test.sh harrwerk-1.00-win64.exe
# The program, its Start menu entry and its entry in "Apps" are there, the program starts, and
# a silent uninstall removes all of it but the user's Harrwerk.INI.
set -euo pipefail
installer=$(realpath "$1")
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
unix_path() { # the Linux path of a Windows path with %VARIABLES%
    winepath -u "$(wine cmd /c echo "$1" | tr -d '\r')"
}
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Harrwerk'

wineboot --init >/dev/null 2>&1
folder=$(unix_path '%LOCALAPPDATA%\Programs\Harrwerk')
shortcut=$(unix_path '%APPDATA%\Microsoft\Windows\Start Menu\Programs\Harrwerk.lnk')

echo "-- silent install"
wine "$installer" /S
wineserver -w
for file in harrwerk.exe LIESMICH.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$file is not in $folder"
done
[ -f "$shortcut" ] || fail "there is no Start menu entry"
wine reg query "$key" >"$work/key" 2>/dev/null || fail "there is no entry in Apps"
tr -d '\r' <"$work/key"
grep -Eq 'DisplayVersion +REG_SZ +1\.00$' "$work/key" || fail "the entry has no version"
grep -Eq 'UninstallString +REG_SZ +"C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Harrwerk\\Uninstall\.exe"' \
    <(tr -d '\r' <"$work/key") || fail "the entry has no uninstaller"

echo "-- the installed program starts"
wine "$folder/harrwerk.exe" &
timeout 90 xdotool search --sync --onlyvisible --name '^Frohes Erwarten!$' >/dev/null ||
    fail "the installed program showed no window"
wineserver -k
wait || true

echo "-- silent uninstall"
printf '#2031-01-02#\r\n#03:04:05#\r\n' >"$folder/Harrwerk.INI"
wine "$folder/Uninstall.exe" /S
wineserver -w
for file in harrwerk.exe LIESMICH.txt Uninstall.exe; do
    [ ! -e "$folder/$file" ] || fail "$file is still there"
done
[ ! -e "$shortcut" ] || fail "the Start menu entry is still there"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the entry in Apps is still there"
fi
[ "$(cat "$folder/Harrwerk.INI")" = "$(printf '#2031-01-02#\r\n#03:04:05#\r\n')" ] ||
    fail "the user's Harrwerk.INI is gone or changed"
echo "Windows installer: all checks passed"
