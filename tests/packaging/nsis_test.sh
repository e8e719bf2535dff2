#!/usr/bin/env bash
# Runs the Windows installer as a user would, silently, under Wine in a Wine prefix of its own
# (the user's ~/.wine and the tests' prefix stay untouched), on the display in DISPLAY:
#   tests/packaging/nsis_test.sh harrwerk-1.00-win64.exe [PREFIX-TO-START-FROM]
# Installer and uninstaller speak German; after a silent install the program, its Start menu
# entry and its entry in "Apps" are there and the program starts; a silent uninstall removes
# all of it but the user's Harrwerk.INI.
set -euo pipefail
installer=$(realpath "$1")
template=${2:+$(realpath "$2")}
[ -f "$template/system.reg" ] || template=""
# A prefix costs 700 MB of disk. One that is given (the tests') is copied as hard links, which
# cost next to nothing, so the copy lives beside it, on the same file system. Only the
# registry files are copied whole: Wine writes a registry file that has other links in place,
# and replaces one that has none. The rest of a prefix it rewrites only when Wine itself is
# upgraded.
work=$(mktemp -d ${template:+"$(dirname "$template")/nsis-test.XXXXXX"})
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
known_folder() { # the Linux path of a folder Windows names by a variable, such as APPDATA
    winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"
}
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Harrwerk'

if [ -n "$template" ]; then
    WINEPREFIX="$template" wineserver -k 2>/dev/null || true
    cp -al "$template" "$WINEPREFIX"
    for registry in "$template"/*.reg; do
        cp --remove-destination "$registry" "$WINEPREFIX/"
    done
fi
wineboot --init >/dev/null 2>&1
folder="$(known_folder LOCALAPPDATA)/Programs/Harrwerk"
shortcut="$(known_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Harrwerk.lnk"

shows_window() { # program, window title: the program shows that window; it is then ended
    # (The uninstaller's German title ends in a space.)
    wine "$1" &
    timeout 90 xdotool search --sync --onlyvisible --name "^$2 *\$" >/dev/null ||
        fail "$(basename "$1") showed no window '$2'"
    wineserver -k
    wait || true
}

echo "-- the installer speaks German"
shows_window "$installer" "Installation von Harrwerk"

echo "-- silent install"
wine "$installer" /S
wineserver -w
for file in harrwerk.exe LIESMICH.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$file is not in $folder"
done
[ -f "$shortcut" ] || fail "there is no Start menu entry"
wine reg query "$key" 2>/dev/null | tr -d '\r' >"$work/key"
cat "$work/key"
grep -Eq 'DisplayName +REG_SZ +Harrwerk$' "$work/key" || fail "there is no entry in Apps"
grep -Eq 'DisplayVersion +REG_SZ +1\.00$' "$work/key" || fail "the entry has no version"
grep -Eq '^ +UninstallString +REG_SZ +"C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Harrwerk\\Uninstall\.exe"$' \
    "$work/key" || fail "the entry has no uninstaller"

echo "-- the installed program starts"
shows_window "$folder/harrwerk.exe" "Frohes Erwarten!"

echo "-- the uninstaller speaks German"
shows_window "$folder/Uninstall.exe" "Deinstallation von Harrwerk"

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
