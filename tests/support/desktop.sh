# A private desktop for the tests that drive real windows: an X server, openbox on it, and the
# windows found by their titles. Sourced by them, it gives each a folder of its own, `work`,
# and ends the processes they keep in `pids` when the test ends, however it ends. With
# KEEP_WORK=1 the folder stays, for a look at what a failed test left there.

work=$(mktemp -d)
pids=()
# Ends a process and what it started: a session's D-Bus starts services of its own.
end_process() { # pid
    local child
    for child in $(pgrep -P "$1" 2>/dev/null || true); do end_process "$child"; done
    kill "$1" 2>/dev/null || true
}
cleanup() {
    for pid in "${pids[@]}"; do end_process "$pid"; done
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

# Skips the test (77) for want of something; CI installs all the tests need, and there a
# missing piece is a fault, not a reason to skip.
missing() { # what
    echo "$1 is missing"
    [ "${CI:-}" = "true" ] && exit 1
    exit 77
}
require() { # commands
    local tool
    for tool in "$@"; do command -v "$tool" >/dev/null || missing "$tool"; done
}

# Starts Xvfb on the first free display number from FIRST and sets `display` to it once the
# server answers. Without -noreset the server resets whenever its last client leaves, and a
# client that connects in that moment (a window manager started right after the probe that
# found the server ready) is refused. Two tests that pick the same number at once both start;
# the one whose server loses moves on to the next number. Until the loser has given up, the
# winner answers on that number for both: a server is the test's own only when the lock file
# names it.
start_display() { # first display number to try
    local number=$1 server
    for _ in $(seq 20); do
        while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
            number=$((number + 1))
        done
        Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        server=$!
        pids+=("$server")
        for _ in $(seq 100); do
            kill -0 "$server" 2>/dev/null || break
            if DISPLAY=":$number" xwininfo -root >/dev/null 2>&1 &&
                [ "$(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null)" = "$server" ]; then
                display=":$number"
                return 0
            fi
            sleep 0.1
        done
        kill "$server" 2>/dev/null || true
        number=$((number + 1))
    done
    echo "no X server would start"
    exit 1
}

# Starts openbox with these arguments on DISPLAY, its output in $work/openbox.log, and returns
# once it manages the screen: once it lists _NET_ACTIVE_WINDOW among the hints it supports,
# which is what xdotool looks for before it activates a window.
start_openbox() { # arguments for openbox
    openbox "$@" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW' && return 0
        sleep 0.1
    done
    cat "$work/openbox.log"
    echo "openbox did not take the screen"
    exit 1
}

# Prints the id of the first visible window whose title matches, once there is one; searching
# can meet windows that vanish meanwhile.
find_window() { # title pattern
    local found=""
    for _ in $(seq 600); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "no window $1" >&2; return 1; }
    echo "$found"
}

# Desktops, and the programs on them, run as an ordinary user, as people run them; sway refuses
# to run as root, which CI runs the tests as. `user_session` makes that user a home and a
# runtime folder (mode 700, as a login makes it) in the test's folder, `user_home` and
# `runtime`, and a folder it may write its screenshots to, `shots`; then `as_user` runs a
# command as that user, with only the variables given and PATH, HOME and XDG_RUNTIME_DIR.
# The ordinary user is nobody when the test runs as root, else the one who runs it.
user_session() {
    user_home=$work/home
    runtime=$work/runtime
    shots=$work/shots
    mkdir -p "$user_home" "$shots"
    mkdir -m 700 "$runtime"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 755 "$work"
        chown 65534:65534 "$user_home" "$runtime" "$shots"
    fi
}
as_user() { # [VARIABLE=VALUE...] command...
    local identity=()
    [ "$(id -u)" -eq 0 ] && identity=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${identity[@]}" env -i PATH=/usr/bin:/bin HOME="$user_home" XDG_RUNTIME_DIR="$runtime" "$@"
}

# A D-Bus session bus of the user's own, for this test alone, at `bus`: desktops and programs
# look for one, and one shared with other tests would mix their services. The services it
# starts get the variables given (a service that needs the display and finds none fails, and
# whoever called it waits for its answer in vain).
start_session_bus() { # [VARIABLE=VALUE...]
    bus=unix:path=$runtime/bus
    as_user "$@" dbus-daemon --session --address="$bus" --nofork --nopidfile >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "$runtime/bus" ] && return 0
        sleep 0.1
    done
    echo "no D-Bus session bus would start"
    exit 1
}
