#!/usr/bin/env bash
# Runs the Windows installer as a user would under Wine, in a Wine prefix of its own (the
# user's ~/.wine and the tests' prefix stay untouched), on the display in DISPLAY:
#   tests/packaging/nsis_test.sh harrwerk-1.00-win64.exe windows_probe.exe planted_library.dll \
#       [PREFIX-TO-START-FROM]
# windows_probe.exe (tests/packaging/windows_probe.cpp) reads the installer's pages, presses
# its buttons and reads version details; planted_library.dll (tests/platform/planted_library.cpp)
# leaves a mark when it is loaded; the ZIP is read from beside the installer.
# - Installer and uninstaller speak German, and the installer's version details are those of
#   the harrwerk.exe it installs. The read-me starts with UTF-8's byte-order mark.
# - After a silent install the program, its Start menu entry and its entry in "Apps" are
#   there and the program starts.
# - While the installed program runs, started from its folder: a silent install or uninstall
#   ends with status 2 and changes nothing; an interactive one asks on a page of its own to end
#   Harrwerk, with "Wiederholen" and "Abbrechen", and does its work once Harrwerk has ended.
#   A silent run fails in the same way when another program holds the read-me open.
# - A silent uninstall removes all of it but the user's Harrwerk.INI.
# - The program that ships, installed and in the ZIP, is hardened.
# - Run from a Downloads folder among libraries planted there under the names of the system's
#   own, the installer loads none of them, silently or interactively.
set -euo pipefail
installer=$(realpath "$1")
probe=$(realpath "$2")
planted=$(realpath "$3")
template=${4:+$(realpath "$4")}
[ -f "$template/system.reg" ] || template=""
zip=${installer%.exe}.zip
[ -f "$zip" ] || { echo "FAIL: there is no $zip beside the installer" >&2; exit 1; }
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

probe() { # what windows_probe.exe says, with Linux line ends
    wine "$probe" "$@" 2>/dev/null | tr -d '\r'
}

shows_window() { # program, window title: the program shows that window; it is then ended
    # (The uninstaller's German title ends in a space.)
    wine "$1" &
    timeout 90 xdotool search --sync --onlyvisible --name "^$2 *\$" >/dev/null ||
        fail "$(basename "$1") showed no window '$2'"
    wineserver -k
    wait || true
}

# Waits as long as a loaded machine may need for the window of this title to show a line of
# exactly this text.
shows_text() { # title, text
    local deadline=$((SECONDS + 90))
    until probe texts "$1" | grep -qxF "$2"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.3
    done
}

press() { # title, button: presses the button once it is there and may be pressed
    local deadline=$((SECONDS + 90))
    until probe click "$1" "$2" >/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "'$1' shows no button '$2'"
        sleep 0.3
    done
}

start_program() { # started from its folder, as Explorer would, not from the Start menu
    wine "$folder/harrwerk.exe" >/dev/null 2>&1 &
    program=$!
    timeout 90 xdotool search --sync --onlyvisible --name '^Frohes Erwarten!$' >/dev/null ||
        fail "the installed program showed no window"
}

end_program() {
    kill "$program"
    wait "$program" || true
}

installed_state() { # what a run that fails must leave as it was
    (cd "$folder" && sha256sum -- *)
    sha256sum <"$shortcut"
    wine reg query "$key" 2>/dev/null | tr -d '\r'
}

# An uninstaller copies itself into the temporary folder and starts that copy, which does the
# work; the status it ends with is the copy's. NSIS reads it by starting such a copy itself,
# with the folder to uninstall, and so does this.
uninstall_silently() {
    cp "$folder/Uninstall.exe" "$work/Uninstall.exe"
    wine "$work/Uninstall.exe" /S "_?=$(winepath -w "$folder")"
}

# A run that cannot do its work: status 2, and everything as it was.
fails_and_changes_nothing() { # what, command...
    local what=$1 before status=0
    shift
    before=$(installed_state)
    "$@" 2>/dev/null || status=$?
    [ $status -eq 2 ] || fail "$what ended with status $status, not 2"
    [ "$(installed_state)" = "$before" ] || fail "$what changed what was installed"
}

# On the installer's or uninstaller's page that asks to end Harrwerk, "Wiederholen" does not
# go on while Harrwerk runs; it does once Harrwerk has ended, to the page whose line is given.
asks_to_end_harrwerk() { # title, a line of the page that follows
    shows_text "$1" "Harrwerk läuft noch" || fail "'$1' did not ask to end Harrwerk"
    probe texts "$1" >"$work/page"
    for line in "&Wiederholen" "Abbrechen" \
        "Bitte beenden Sie Harrwerk mit „Fertig“ und klicken Sie dann auf „Wiederholen“."; do
        grep -qxF "$line" "$work/page" || { cat "$work/page"; fail "the page has no '$line'"; }
    done
    press "$1" "&Wiederholen"
    sleep 2
    shows_text "$1" "Harrwerk läuft noch" || fail "'$1' went on while Harrwerk runs"
    end_program
    local deadline=$((SECONDS + 90))
    until probe texts "$1" | grep -qxF "$2"; do
        [ $SECONDS -lt $deadline ] || fail "'$1' did not go on once Harrwerk had ended"
        probe click "$1" "&Wiederholen" >/dev/null || true
        sleep 1
    done
}

version_details() { # file: its version details but the description, which tells what it is,
    # and the language without the code page (NSIS names the German one's, harrwerk.exe UTF-16)
    probe version "$(winepath -w "$1")" | grep -v '^FileDescription=' |
        sed 's/^Translation=\(....\).*/Language=\1/'
}

echo "-- the installer speaks German and says what it installs"
shows_window "$installer" "Installation von Harrwerk"
probe version "$(winepath -w "$installer")" >"$work/installer-version"
cat "$work/installer-version"
for line in ProductName=Harrwerk ProductVersion=1.00 FileVersion=1.00 CompanyName=Korvendahl \
    "FileDescription=Installation von Harrwerk"; do
    grep -qxF "$line" "$work/installer-version" || fail "the installer's details lack $line"
done

echo "-- silent install"
wine "$installer" /S || fail "the silent install ended with status $?"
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

echo "-- the installer's version details are those of the program it installs"
diff <(version_details "$installer") <(version_details "$folder/harrwerk.exe") ||
    fail "the installer and harrwerk.exe name different versions"

echo "-- the read-me starts with UTF-8's byte-order mark, installed and in the ZIP"
# Without it, Notepad before Windows 10 1903, and Wine's, reads the umlauts in the code page.
bom=$'\xef\xbb\xbf'
[ "$(head -c 3 "$folder/LIESMICH.txt")" = "$bom" ] || fail "the installed read-me has no mark"
[ "$(unzip -p "$zip" '*/LIESMICH.txt' | head -c 3)" = "$bom" ] || fail "the ZIP's read-me has none"

echo "-- the program that ships is hardened, installed and in the ZIP"
unzip -p "$zip" '*/harrwerk.exe' >"$work/zipped.exe"
"$(dirname "$0")/hardening_test.sh" "$folder/harrwerk.exe" "$work/zipped.exe" ||
    fail "the program that ships is not hardened"

echo "-- the installed program starts"
shows_window "$folder/harrwerk.exe" "Frohes Erwarten!"

echo "-- while Harrwerk runs, a silent install or uninstall ends with status 2 and changes nothing"
# As an older version would stand there: a program file of other bytes (Windows ignores
# what follows the image) and another version in "Apps".
printf 'eine ältere Fassung' >>"$folder/harrwerk.exe"
wine reg add "$key" /v DisplayVersion /t REG_SZ /d 0.99 /f >/dev/null 2>&1
start_program
fails_and_changes_nothing "a silent install" wine "$installer" /S
fails_and_changes_nothing "a silent uninstall" uninstall_silently

echo "-- an interactive install asks to end Harrwerk, and installs once it has ended"
title="Installation von Harrwerk"
wine "$installer" >/dev/null 2>&1 &
press "$title" "&Weiter >"
asks_to_end_harrwerk "$title" "Zielverzeichnis auswählen"
press "$title" "&Installieren"
shows_text "$title" "Harrwerk wurde auf Ihrem Computer installiert." ||
    fail "the installer did not finish"
unzip -p "$zip" '*/harrwerk.exe' | cmp -s - "$folder/harrwerk.exe" ||
    fail "the older harrwerk.exe was not replaced"
wine reg query "$key" /v DisplayVersion 2>/dev/null | grep -q 'REG_SZ *1\.00' ||
    fail "the entry in Apps was not updated"
wineserver -k
wait || true

echo "-- an interactive uninstall asks to end Harrwerk, and uninstalls once it has ended"
title="Deinstallation von Harrwerk"
start_program
wine "$folder/Uninstall.exe" >/dev/null 2>&1
asks_to_end_harrwerk "$title" "Wird entfernt aus:"
press "$title" "&Deinstallieren"
shows_text "$title" "Die Deinstallation wurde erfolgreich abgeschlossen." ||
    fail "the uninstaller did not finish"
for file in harrwerk.exe LIESMICH.txt Uninstall.exe; do
    [ ! -e "$folder/$file" ] || fail "$file is still there"
done
[ ! -e "$shortcut" ] || fail "the Start menu entry is still there"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the entry in Apps is still there"
fi
wineserver -k

echo "-- with the read-me held open by another program, a silent install fails and changes nothing"
wine "$installer" /S || fail "the silent install ended with status $?"
wineserver -w
: >"$work/held"
wine "$probe" hold "$(winepath -w "$folder/LIESMICH.txt")" >"$work/held" 2>/dev/null &
holder=$!
for _ in $(seq 300); do grep -q held "$work/held" && break || sleep 0.3; done
grep -q held "$work/held" || fail "the read-me could not be held open"
fails_and_changes_nothing "a silent install" wine "$installer" /S
echo "-- and a silent uninstall ends with status 2 and keeps what lets it be removed later"
status=0
uninstall_silently 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "the silent uninstall ended with status $status, not 2"
for file in LIESMICH.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$file is gone"
done
[ -f "$shortcut" ] || fail "the Start menu entry is gone"
wine reg query "$key" >/dev/null 2>&1 || fail "the entry in Apps is gone"
kill "$holder"
wait "$holder" || true
wineserver -k

echo "-- the uninstaller speaks German"
wine "$installer" /S || fail "the silent install ended with status $?"
wineserver -w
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
echo "-- nothing planted beside the installer is loaded, silently or interactively"
# The installer is the file a user downloads beside other downloads. What runs in it is NSIS's:
# its stub lets Windows look for libraries in the system's folder alone (SetDefaultDllDirectories)
# and loads those it needs from there before its first window, and its plug-ins come by their
# full path from a temporary folder of its own. Before any of that runs, the system's loader
# takes the libraries the stub imports, and theirs: on Windows each of those is one of the
# system's known libraries (KnownDLLs), which come from the system alone, whatever a folder
# holds (and the common controls from the side-by-side store, as the stub's manifest asks).
# Wine has no such list and looks beside the program first: its shell32 takes shcore.dll from
# the installer's folder. So Wine is told here what Windows knows, by loading its own builtin
# libraries for those names, and every other name must not be loaded at all.
known="advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32"
known+=" msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32"
known+=" shlwapi user32 wldap32 ws2_32"
others="actxprxy apphelp bcrypt comctl32 compstui crypt32 cryptbase cryptsp cscapi d2d1 dbghelp"
others+=" dnsapi dui70 duser dwmapi dwrite edputil explorerframe ieframe iertutil iphlpapi"
others+=" kernel.appcore linkinfo mlang mpr msasn1 msftedit msimg32 netapi32 ntmarta ntshrui"
others+=" oleacc powrprof profapi propsys riched20 riched32 secur32 shdocvw shfolder srvcli"
others+=" sspicli textshaping uiautomationcore urlmon userenv usp10 uxtheme version"
others+=" windows.storage windowscodecs winhttp wininet winmm winspool wintrust xmllite"
downloads="$work/Downloads"
mkdir "$downloads"
cp "$installer" "$downloads/"
downloaded="$downloads/$(basename "$installer")"
for name in $known $others; do
    cp "$planted" "$downloads/$name.dll"
done
known_overrides="$WINEDLLOVERRIDES;$(tr ' ' ',' <<<"$known")=b"
none_loaded() { # how the installer was run
    local marks
    marks=$(cd "$downloads" && ls -- *.loaded 2>/dev/null || true)
    [ -z "$marks" ] || fail "run $1, the installer loaded what was planted beside it: $marks"
}
# A planted library that is loaded may well crash the installer: it is given a while, not for
# ever, and what it loaded is named below.
status=0
(cd "$downloads" && WINEDLLOVERRIDES=$known_overrides timeout 300 wine "$downloaded" /S) ||
    status=$?
if [ $status -eq 0 ]; then wineserver -w; else wineserver -k; fi
none_loaded "silently"
[ $status -eq 0 ] || fail "the silent install from among planted libraries ended with status $status"
[ -f "$folder/harrwerk.exe" ] || fail "the silent install from among planted libraries installed nothing"
title="Installation von Harrwerk"
(cd "$downloads" && WINEDLLOVERRIDES=$known_overrides wine "$downloaded" >/dev/null 2>&1) &
press "$title" "&Weiter >"
press "$title" "&Installieren"
shows_text "$title" "Harrwerk wurde auf Ihrem Computer installiert." ||
    fail "the interactive install from among planted libraries did not finish"
wineserver -k
wait || true
none_loaded "interactively"

echo "Windows installer: all checks passed"
