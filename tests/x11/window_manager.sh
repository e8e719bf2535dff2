# Starts one of the window managers of Debian's desktops on DISPLAY, the way each runs without a
# screen: openbox, mutter (GNOME), KWin (KDE Plasma), xfwm4 (Xfce) or i3. Sourced after
# tests/support/desktop.sh, whose `work`, `pids` and `missing` it uses. Each gets a D-Bus
# session, a home and a runtime folder of its own in `work`, and is awaited until it manages
# the screen.
start_window_manager() { # name
    local name=$1
    export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_CONFIG_HOME"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    if [ "$name" != openbox ]; then
        command -v dbus-daemon >/dev/null || missing dbus-daemon
        dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid >"$work/bus.pid"
        pids+=("$(cat "$work/bus.pid")")
        export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
    fi
    case $name in
    openbox)
        start_openbox "${@:2}"
        return
        ;;
    mutter)
        command -v mutter >/dev/null || missing mutter
        mutter --x11 --sm-disable >"$work/wm.log" 2>&1 &
        ;;
    kwin)
        command -v kwin_x11 >/dev/null || missing kwin_x11
        # A copy carries no file capabilities, which the original asks for and a container
        # refuses.
        cp "$(command -v kwin_x11)" "$work/kwin_x11"
        "$work/kwin_x11" --replace >"$work/wm.log" 2>&1 &
        ;;
    xfwm4)
        command -v xfwm4 >/dev/null || missing xfwm4
        xfwm4 --replace >"$work/wm.log" 2>&1 &
        ;;
    i3)
        command -v i3 >/dev/null || missing i3
        # Without a configuration of its own, i3 asks to make one.
        printf 'font pango:DejaVu Sans 8\n' >"$work/i3.config"
        i3 -c "$work/i3.config" >"$work/wm.log" 2>&1 &
        ;;
    *)
        echo "no window manager $name"
        exit 1
        ;;
    esac
    pids+=($!)
    # KWin takes up to half a minute the first time.
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    cat "$work/wm.log"
    echo "$name did not take the screen"
    exit 1
}
