#!/usr/bin/env bash
# The end of the session under X11, as a desktop's session manager brings it when the user logs
# off (X's session management protocol): the program asks its closing question where the
# manager lets it ask; "Nein" keeps the session and the program, "Ja" ends it. Where the
# manager does not let it ask, it asks nothing and stands in no one's way, and told to end it
# ends without a question.
#   session_end_asks.sh PROGRAM SESSION_MANAGER
# Exits 77 (skipped) when Xvfb, openbox, xdotool or the X11 utilities are missing, except on CI.
set -euo pipefail
program=$1
manager=$2
. "$(dirname "$0")/../support/desktop.sh"
require Xvfb openbox xdotool xwininfo xprop

start_display 140
export DISPLAY=$display
HOME=$work start_openbox --sm-disable

# The manager's keys and the program's files stay in the test's own home.
export HOME=$work ICEAUTHORITY=$work/.ICEauthority
coproc SM { "$manager"; }
pids+=($SM_PID)
# Bash forgets the coprocess's descriptors once it has ended; the test keeps its own.
exec {from_manager}<&"${SM[0]}" {to_manager}>&"${SM[1]}"
expect() { # line: waits for the manager to report it
    local line
    while IFS= read -r -t 30 line <&"$from_manager"; do
        [ "$line" = "$1" ] && return 0
        case $line in SESSION_MANAGER=*) ;; *) echo "the session manager heard: $line" ;; esac
    done
    echo "the session manager never heard: $1"
    exit 1
}
IFS= read -r -t 10 address <&"$from_manager"
address=${address#SESSION_MANAGER=}

cp "$program" "$work/harrwerk"
printf '#2027-07-14#\r\n#11:00:00#\r\n' >"$work/Harrwerk.INI"
start() {
    SESSION_MANAGER=$address LANG=C.UTF-8 LC_ALL=C.UTF-8 "$work/harrwerk" >/dev/null 2>&1 &
    program_pid=$!
    pids+=($program_pid)
    expect registered
}
ended() { # waits for the program to end
    for _ in $(seq 100); do
        kill -0 "$program_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
asked() {
    xdotool search --onlyvisible --name '^Programm \.\.\.$' >/dev/null 2>&1
}
start

find_window '^Frohes Erwarten!$' >/dev/null

# Not allowed to ask: the program saves nothing to ask about, and the session may end.
echo "save none" >&"$to_manager"
expect "save-done success=1"
if asked; then
    echo "the program asked although the session manager did not let it"
    exit 1
fi
echo cancelled >&"$to_manager"

# Allowed to ask: the question comes, and "Nein" (Esc) keeps the session and the program.
echo "save any" >&"$to_manager"
expect interact-request
box=$(find_window '^Programm \.\.\.$')
xdotool windowactivate --sync "$box" key Escape
expect "interact-done cancel=1"
expect "save-done success=0"
echo cancelled >&"$to_manager"
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || { echo "Nein ended the program"; exit 1; }
find_window '^Frohes Erwarten!$' >/dev/null
echo "Nein kept the session and the program"

# Asked again, "Ja" (Enter) lets the session end, and the program ends with it.
echo "save any" >&"$to_manager"
expect interact-request
box=$(find_window '^Programm \.\.\.$')
xdotool windowactivate --sync "$box" key Return
expect "interact-done cancel=0"
expect "save-done success=1"
ended || { echo "Ja did not end the program"; exit 1; }
expect closed
echo "Ja ended the program"

# Told to end after a save it was not let ask in, the program ends without a question.
start
find_window '^Frohes Erwarten!$' >/dev/null
echo "save none" >&"$to_manager"
expect "save-done success=1"
echo die >&"$to_manager"
if ! ended; then
    asked && echo "told to end, the program asked" || echo "told to end, the program runs on"
    exit 1
fi
echo "told to end, the program ended without asking"
