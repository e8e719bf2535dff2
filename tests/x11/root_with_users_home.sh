#!/usr/bin/env bash
# Root runs the program with an ordinary user's HOME (sudo -E, su -m), and that user has put a
# link to a file only root may read where the program keeps its target:
# ~/.config/harrwerk/Harrwerk.INI. The program neither reads nor writes through it. The copy
# started lies on a folder mounted read-only, so that, as the package's program does, it keeps
# the target in the user's own folder. On a private X server under openbox the warning at start
# is answered and the settings dialog's OK tries to save, which the program says it cannot;
# root's file keeps its bytes, its inode, its owner and its mode, the program never even reads
# where the link leads, and the user's folder holds what it held.
#   root_with_users_home.sh PROGRAM
# Exits 77 (skipped) unless run as root, who runs the tests in CI, or where the system lets the
# test mount nothing; without Xvfb, openbox, xdotool or strace, except on CI.
set -euo pipefail
program=$1

. "$(dirname "$0")/../support/desktop.sh"
require Xvfb openbox xdotool strace unshare
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root and another user"
    exit 77
fi
fail() {
    echo "FAIL: $*"
    exit 1
}

user=65534
chmod 755 "$work"
mkdir "$work/bin" "$work/geheim"
cp "$program" "$work/bin/harrwerk"
# A file of root's that nobody else may read, in the form of /etc/shadow.
secret="$work/geheim/shadow"
printf 'root:*:19000:0:99999:7:::\n' >"$secret"
chmod 600 "$secret"
chmod 700 "$work/geheim"
home="$work/heim"
mkdir -p "$home/.config/harrwerk"
ln -s "$secret" "$home/.config/harrwerk/Harrwerk.INI"
chown -R -h "$user:$user" "$home"
chmod 700 "$home/.config/harrwerk"
secret_before=$(stat -c '%i %u %a %s' "$secret")
home_before=$(find "$home" -printf '%p %u %l\n' | sort)

# The copy's folder read-only, in a view of the mounts of the program's own.
# shellcheck disable=SC2016 # the script expands its own arguments
readonly_bin='mount --bind "$1/bin" "$1/bin" && mount -o remount,bind,ro "$1/bin" "$1/bin"'
if ! unshare --mount --propagation private bash -c "$readonly_bin" _ "$work" 2>/dev/null; then
    echo "skipped: this machine does not let the test mount a folder"
    exit 77
fi

start_display 160
export DISPLAY=$display
HOME=$work start_openbox

# Root's own program: the environment as sudo -E leaves it, with the user's HOME.
# shellcheck disable=SC2016 # the script below expands its own arguments
unshare --mount --propagation private bash -c "$readonly_bin"' || exit 1
    exec env -i PATH=/usr/bin:/bin HOME="$1/heim" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 DBUS_SESSION_BUS_ADDRESS="unix:path=$1/no-bus" \
        strace -f -s 4096 -e trace=file -o "$1/trace" "$1/bin/harrwerk"' _ "$work" \
    >"$work/program.log" 2>&1 &
pids+=($!)
started=$!

# The warning at start comes before the main window, under the same title.
warning=$(find_window '^Frohes Erwarten!$') || {
    cat "$work/program.log"
    fail "the program showed no window"
}
xdotool windowactivate --sync "$warning" key Return
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Frohes Erwarten!$' 2>/dev/null | grep -qx "$warning" ||
        break
    sleep 0.1
done
main=$(find_window '^Frohes Erwarten!$')
xdotool windowactivate --sync "$main" key Escape
dialog=$(find_window '^Einstellungen$')
xdotool windowactivate --sync "$dialog" key Return
# A failed save says so in a message box of the dialog's title, above the dialog.
said=""
for _ in $(seq 300); do
    if [ "$(xdotool search --onlyvisible --name '^Einstellungen$' 2>/dev/null | wc -l)" -ge 2 ]; then
        said=yes
        break
    fi
    [ "$(stat -c '%i %u %a %s' "$secret")" = "$secret_before" ] || break
    sleep 0.1
done
traced=$(awk 'NR == 1 { print $1 }' "$work/trace")
[ -n "$traced" ] && kill "$traced" 2>/dev/null || true
wait "$started" 2>/dev/null || true

status=0
if [ "$(stat -c '%i %u %a %s' "$secret")" != "$secret_before" ] ||
    [ "$(cat "$secret")" != 'root:*:19000:0:99999:7:::' ]; then
    echo "root's file was written through the user's link"
    status=1
fi
if grep -n "$work/geheim" "$work/trace"; then
    echo "the program read where the user's link leads"
    status=1
fi
if [ "$(find "$home" -printf '%p %u %l\n' | sort)" != "$home_before" ]; then
    echo "the user's folder changed:"
    find "$home" -printf '%p %u %l\n'
    status=1
fi
[ -n "$said" ] || {
    echo "the program did not say that it could not save"
    status=1
}
[ $status -eq 0 ] && echo "root read and wrote nothing through the user's link, and said so"
exit $status
