#!/usr/bin/env bash
# Runs a Windows program under Wine, as CTest's emulator for the Windows build:
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The Wine prefix lives beside the program's build folder (WINEPREFIX overrides it), so a
# test run never touches the user's own ~/.wine, and Wine's own messages are silenced.
set -euo pipefail

if [ -z "${WINEPREFIX:-}" ]; then
    # The program sits somewhere below the build folder, which holds CMakeCache.txt.
    folder=$(cd "$(dirname "$1")" && pwd)
    while [ "$folder" != / ] && [ ! -f "$folder/CMakeCache.txt" ]; do
        folder=$(dirname "$folder")
    done
    [ "$folder" = / ] && folder=$(cd "$(dirname "$1")" && pwd)
    export WINEPREFIX="$folder/wine-prefix"
fi
export WINEDEBUG=-all
# No prompts to install Mono or Gecko, and no menu entries on the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

# Several tests may start at once on a new prefix; only one of them creates it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            wineboot --init >/dev/null 2>&1 || true
            # No window manager runs beside the tests: Wine places and frames the windows
            # itself instead of waiting for one.
            wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
                >/dev/null 2>&1 || true
            wineserver --wait || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# The Wine server and its helper processes stay up for a while after the program has ended,
# so that the many short test programs of a run do not each start them anew. They must not
# hold the caller's output open meanwhile, or CTest would wait for them: the program's output
# goes through files, and the helpers keep only those.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
wineserver --persistent=20 </dev/null >/dev/null 2>&1 || true
status=0
wine "$@" </dev/null >"$output" 2>"$errors" || status=$?
cat "$output"
cat "$errors" >&2
exit $status
