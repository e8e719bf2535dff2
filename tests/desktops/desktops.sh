# The desktops that people run the program on, each started the way this machine can start it
# without a screen, and what a test can see and do there. Sourced after ../support/desktop.sh:
#   start_desktop NAME
# starts the desktop NAME (below) for the ordinary user, in a session of its own (its own X
# server or Wayland socket, D-Bus session and runtime folder), returns once it is ready to take
# a program, and sets
#   session              x11: an X11 window manager on an X server, the program on X11;
#                        nested: a Wayland compositor in a window of an X server, which shows
#                        and takes keys for it; sway: sway without a screen
#   program_environment  the variables a program needs in the session. The desktop's own
#                        XDG_CURRENT_DESKTOP goes to its window manager alone: by it Qt would
#                        take its GNOME or KDE theme, and the program meets every desktop
#                        with Qt's own, as under i3 or sway
# and offers, for the session:
#   shoot FILE           a screenshot of the whole screen, as PPM (quicker to write than PNG)
#   press KEY...         presses keys on the desktop's keyboard, xdotool's names (alt+f)
#   press_at_once KEY... the same, one key right after the other
#   tree                 sway's tree of windows, as JSON
# and `within SECONDS COMMAND...`, which repeats the command until it succeeds, for up to
# SECONDS.
# X11 desktops tell every window's place and which one is active, sway tells them in its tree
# of windows (tree), and the nested compositors tell nothing: there a test sees what their
# screen shows, and what keys do.
#
# The names:
#   openbox          openbox on Xvfb
#   mutter-x11       GNOME's mutter as an X11 window manager
#   mutter-wayland   GNOME's mutter as a nested Wayland compositor, without Xwayland
#   kwin-x11         KDE Plasma's KWin as an X11 window manager
#   kwin-wayland     KDE Plasma's KWin as a nested Wayland compositor
#   xfwm4            Xfce's window manager, default theme
#   i3               i3 with a minimal configuration (without one it asks the user to make one)
#   sway             sway, headless
#   weston           weston, nested

# The screen of every desktop, in pixels.
screen_width=1024
screen_height=768

milliseconds() {
    echo $((${EPOCHREALTIME/./} / 1000))
}
# Repeats a command until it succeeds, for up to the seconds given.
within() { # seconds, command...
    local deadline=$(($(milliseconds) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(milliseconds)" -lt $deadline ] || return 1
        sleep 0.1
    done
}

# Whether the X11 window manager manages the screen: whether the root window names a window
# of the manager's that still exists, and the manager lists _NET_ACTIVE_WINDOW among what it
# supports, which is what xdotool looks for before it activates a window. A manager sets both
# once it has taken the screen; a program started before that is mapped as no window manager
# would, and misses the manager's placement.
x11_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p' || true)
    [ -n "$check" ] && xwininfo -id "$check" >/dev/null 2>&1 &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'
}

# The nested compositor's window on the X server, once it shows it. Not all of them name it.
nested_window() {
    local window
    for window in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
        xwininfo -id "$window" 2>/dev/null | grep -q IsViewable && { echo "$window"; return 0; }
    done
    return 1
}
# Whether the compositor listens on its Wayland socket and shows its window.
nested_ready() {
    [ -S "$runtime/$wayland_socket" ] && nested_window >/dev/null
}

# Whether sway answers. It names its socket and its IPC socket itself.
sway_ready() {
    sway_socket=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' 2>/dev/null | head -1)
    wayland_socket=$(find "$runtime" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' \
        2>/dev/null | head -1)
    [ -n "$sway_socket" ] && [ -n "$wayland_socket" ] &&
        as_user SWAYSOCK="$sway_socket" swaymsg -t get_outputs >/dev/null 2>&1
}

start_desktop() { # name
    local name=$1 log=$work/desktop.log
    user_session
    display=""
    if [ "$name" != sway ]; then
        start_display 160
        export DISPLAY=$display
    fi
    start_session_bus ${display:+DISPLAY=$display}
    wayland_socket=wayland-harrwerk
    program_environment=(LANG=C.UTF-8 LC_ALL=C.UTF-8 "DBUS_SESSION_BUS_ADDRESS=$bus")
    local x11=(DISPLAY="$display" XDG_SESSION_TYPE=x11 "DBUS_SESSION_BUS_ADDRESS=$bus")
    case $name in
    openbox)
        session=x11
        as_user "${x11[@]}" openbox --sm-disable >"$log" 2>&1 &
        pids+=($!)
        ;;
    mutter-x11)
        session=x11
        as_user "${x11[@]}" XDG_CURRENT_DESKTOP=GNOME mutter --x11 --sm-disable >"$log" 2>&1 &
        pids+=($!)
        ;;
    kwin-x11)
        session=x11
        # As kwin_wayland's below.
        cp "$(command -v kwin_x11)" "$work/kwin_x11"
        as_user "${x11[@]}" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 "$work/kwin_x11" \
            >"$log" 2>&1 &
        pids+=($!)
        ;;
    xfwm4)
        session=x11
        as_user "${x11[@]}" XDG_CURRENT_DESKTOP=XFCE xfwm4 >"$log" 2>&1 &
        pids+=($!)
        ;;
    i3)
        session=x11
        printf '# i3 config file (v4)\nfont pango:DejaVu Sans 10\n' >"$user_home/i3.config"
        as_user "${x11[@]}" XDG_CURRENT_DESKTOP=i3 i3 -c "$user_home/i3.config" >"$log" 2>&1 &
        pids+=($!)
        ;;
    mutter-wayland)
        session=nested
        as_user "${x11[@]}" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
            MUTTER_DEBUG_DUMMY_MODE_SPECS="${screen_width}x$screen_height" \
            mutter --nested --wayland --no-x11 --wayland-display "$wayland_socket" \
            --sm-disable >"$log" 2>&1 &
        pids+=($!)
        ;;
    kwin-wayland)
        session=nested
        # The installed program may carry file capabilities, which a container refuses to
        # grant, and then it does not start at all; a copy carries none, and needs none.
        cp /usr/bin/kwin_wayland "$work/kwin_wayland"
        as_user "${x11[@]}" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE \
            KDE_SESSION_VERSION=5 "$work/kwin_wayland" --x11-display "$display" \
            --socket "$wayland_socket" --width $screen_width --height $screen_height \
            --no-lockscreen >"$log" 2>&1 &
        pids+=($!)
        ;;
    weston)
        session=nested
        # Its X11 backend, unlike the headless one, has a seat with a keyboard.
        as_user "${x11[@]}" XDG_SESSION_TYPE=wayland weston --backend=x11-backend.so \
            --use-pixman --width=$screen_width --height=$screen_height \
            --socket="$wayland_socket" --no-config --idle-time=0 >"$log" 2>&1 &
        pids+=($!)
        ;;
    sway)
        session=sway
        printf 'output HEADLESS-1 resolution %sx%s\n' $screen_width $screen_height \
            >"$user_home/sway.config"
        # Its own socket name: sway takes the first free one.
        as_user XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway "DBUS_SESSION_BUS_ADDRESS=$bus" \
            WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
            sway -c "$user_home/sway.config" >"$log" 2>&1 &
        pids+=($!)
        ;;
    *)
        echo "no desktop named $name"
        exit 2
        ;;
    esac
    # KWin takes up to half a minute the first time, on a busy machine.
    if ! within 60 "${session}_ready"; then
        cat "$log"
        echo "$name was not ready within 60 s"
        exit 1
    fi
    case $session in
    x11) program_environment+=(DISPLAY="$display" XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb) ;;
    nested | sway)
        program_environment+=(WAYLAND_DISPLAY="$wayland_socket" XDG_SESSION_TYPE=wayland
            QT_QPA_PLATFORM=wayland)
        ;;
    esac
    # Keys typed on the X server go to the nested compositor's window.
    [ $session = nested ] && xdotool windowfocus --sync "$(nested_window)"
    return 0
}

shoot() { # file
    case $session in
    x11 | nested) import -window root "ppm:$1" ;;
    sway)
        as_user WAYLAND_DISPLAY="$wayland_socket" grim -t ppm "$shots/shot.ppm"
        mv "$shots/shot.ppm" "$1"
        ;;
    esac
}

# sway's tree of windows, as JSON.
tree() {
    as_user SWAYSOCK="$sway_socket" swaymsg -t get_tree
}

press() { # keys, as xdotool names them
    press_keys 50 "$@"
}
# Presses the keys one right after the other, as a fast typist or a script does.
press_at_once() { # keys, as xdotool names them
    press_keys 1 "$@"
}
press_keys() { # milliseconds between the keys, keys
    local pause=$1
    shift
    case $session in
    x11 | nested) xdotool key --delay "$pause" "$@" ;;
    sway)
        # Each wtype brings a keyboard of its own, whose first keys get lost while the
        # program takes in the new keyboard's keymap: F13 first, which the program takes for
        # nothing, and a pause.
        local key arguments=(-d "$pause" -k F13 -s 200)
        for key in "$@"; do
            case $key in
            alt+*) arguments+=(-M alt -k "${key#alt+}" -m alt) ;;
            *) arguments+=(-k "$key") ;;
            esac
        done
        as_user WAYLAND_DISPLAY="$wayland_socket" wtype "${arguments[@]}"
        ;;
    esac
}

# Skips the test (77, except on CI) when the desktop or what the test needs there is missing.
require_desktop() { # name
    require Xvfb xdotool xprop xwininfo import dbus-daemon setpriv
    case $1 in
    openbox) require openbox ;;
    mutter-x11 | mutter-wayland) require mutter ;;
    kwin-x11) require kwin_x11 ;;
    kwin-wayland) [ -x /usr/bin/kwin_wayland ] || missing kwin_wayland ;;
    xfwm4) require xfwm4 ;;
    i3) require i3 ;;
    sway) require sway swaymsg grim wtype jq ;;
    weston) require weston ;;
    esac
}
