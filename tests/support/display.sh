# A private X server, and openbox on it, for the tests that drive real windows. Sourced by
# them; each keeps the processes it starts in its array `pids` and a folder of its own in
# `work`.

# Starts Xvfb on the first free display number from FIRST and sets `display` to it once the
# server answers. Without -noreset the server resets whenever its last client leaves, and a
# client that connects in that moment (a window manager started right after the probe that
# found the server ready) is refused. Two tests that pick the same number at once both start;
# the one whose server loses moves on to the next number.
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
            if DISPLAY=":$number" xwininfo -root >/dev/null 2>&1; then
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
