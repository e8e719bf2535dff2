#!/usr/bin/env bash
# Checks the Debian package as a user gets it, without installing it into this system:
#   tests/packaging/deb_test.sh harrwerk_1.00_amd64.deb
# its files, its dependencies, lintian's verdict, its manual page, the program unpacked into a
# temporary root and started there on a private X server, the same program in /usr/bin (laid
# over the system's in a mount namespace of the test's own, as root) run by root and by
# another user, and what apt would install with it.
set -euo pipefail
deb=$(realpath "$1")
. "$(dirname "$0")/../support/desktop.sh"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "-- files"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/files"
expected=(
    usr/bin/harrwerk
    usr/share/applications/de.korvendahl.harrwerk.desktop
    usr/share/metainfo/de.korvendahl.harrwerk.metainfo.xml
    usr/share/man/man1/harrwerk.1.gz
    usr/share/doc/harrwerk/copyright
    usr/share/doc/harrwerk/changelog.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/harrwerk.png")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than these"

echo "-- dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "it does not depend on $package"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "qt6-wayland, fonts-liberation2, qt6-translations-l10n" ] ||
    fail "it recommends '$recommends'"

echo "-- lintian"
# No errors and no warnings; the notes it gives for information are shown.
status=0
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian" || true
[ $status -eq 0 ] || fail "lintian found errors or warnings"

echo "-- manual page"
# groff knows English hyphenation alone: at no width may a line of the German page end in a
# hyphen, which would break a word or a file name.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/harrwerk.1.gz | gunzip >"$work/harrwerk.1"
for width in 40 60 80 90 100 120; do
    MANWIDTH=$width LC_ALL=C.UTF-8 man -l "$work/harrwerk.1" >"$work/page" 2>/dev/null
    if grep -nE '[‐-]$' "$work/page"; then
        fail "at $width columns the manual page breaks a word with a hyphen"
    fi
done

echo "-- unpacked"
root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/harrwerk"
"$(dirname "$0")/hardening_test.sh" "$program" || fail "the program is not hardened"
# Installed, the program loads the system's libraries and none from its own folder.
if readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)'; then
    fail "the program has a library search path of its own"
fi
grep -qx 'Exec="/usr/bin/harrwerk"' "$root/usr/share/applications/de.korvendahl.harrwerk.desktop" ||
    fail "the desktop entry does not start /usr/bin/harrwerk"
desktop-file-validate "$root/usr/share/applications/de.korvendahl.harrwerk.desktop"

# The programs run on an X server of their own, under a window manager, so that keys reach
# the window that is shown.
start_display 140
export DISPLAY=$display
HOME=$work start_openbox

# The program, run by the user of this id with this home (and nothing else of the caller's
# environment), shows its window; OK in its settings dialog saves the target it shows, and it
# must land in FILE; asked to end, the program ends.
saves_into() { # file, program, user id, home, arguments...
    local file=$1 program=$2 user=$3 home=$4 before pid main dialog
    shift 4
    before=$(stat -c %i "$file" 2>/dev/null || echo none)
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    chown -R "$user:$user" "$home"
    setpriv --reuid="$user" --regid="$user" --clear-groups env -i PATH=/usr/bin:/bin \
        HOME="$home" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
        "$program" "$@" >/dev/null 2>&1 &
    pid=$!
    main=$(find_window '^Frohes Erwarten!$')
    xdotool windowactivate --sync "$main" key Escape
    dialog=$(find_window '^Einstellungen$')
    xdotool windowactivate --sync "$dialog" key Return
    for _ in $(seq 600); do
        [ "$(stat -c %i "$file" 2>/dev/null || echo none)" != "$before" ] && break
        sleep 0.1
    done
    kill -TERM "$pid"
    wait "$pid" || [ $? -eq 143 ] || fail "$program did not end when asked"
    [ "$(stat -c %i "$file" 2>/dev/null || echo none)" != "$before" ] ||
        fail "$program, run by user $user, saved nothing into $file"
}
target() { # year: a settings file's bytes
    printf '#%s-07-14#\r\n#11:00:00#\r\n' "$1"
}

# Started from the unpacked tree, in a folder of the user's own, the program keeps its target
# beside itself, and nothing goes into the user's configuration folder. It takes Qt's options,
# as its manual page says, and passes over arguments it does not know.
saves_into "$root/usr/bin/Harrwerk.INI" "$program" 0 "$work/home" -style Fusion --unbekannt
[ "$(cat "$root/usr/bin/Harrwerk.INI")" = "$(target 2006)" ] ||
    fail "the unpacked program saved another target than the one it shows at first"
[ ! -e "$work/home/.config/harrwerk" ] || fail "the unpacked program wrote into the user's folder"

echo "-- in /usr/bin, each user's target is the user's own, root's too"
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: only root may lay the package's program over /usr/bin for a test"
else
    # In a mount namespace of its own, /usr/bin is the system's with the package's program
    # laid over it, and what is written there lands in the temporary folder. A Harrwerk.INI
    # stands beside the program, as one that an older version run by root left there.
    mkdir "$work/usr-bin" "$work/overlay"
    cp "$program" "$work/usr-bin/harrwerk"
    target 2031 >"$work/usr-bin/Harrwerk.INI"
    # Root keeps a target of its own, and another user has none yet.
    mkdir -p "$work/root-home/.config/harrwerk" "$work/user-home"
    target 2032 >"$work/root-home/.config/harrwerk/Harrwerk.INI"
    chmod 755 "$work"
    export -f fail find_window saves_into target
    export work
    # shellcheck disable=SC2016 # the script below expands its own variables
    unshare --mount --propagation private bash -euo pipefail -c '
        mount -t overlay overlay \
            -o "lowerdir=/usr/bin,upperdir=$work/usr-bin,workdir=$work/overlay" /usr/bin
        beside=/usr/bin/Harrwerk.INI
        rootFile=$work/root-home/.config/harrwerk/Harrwerk.INI
        userFile=$work/user-home/.config/harrwerk/Harrwerk.INI
        untouched=$(stat -c %i "$beside")
        # Root reads and saves its own file ...
        saves_into "$rootFile" /usr/bin/harrwerk 0 "$work/root-home"
        [ "$(cat "$rootFile")" = "$(target 2032)" ] || fail "root did not read its own file"
        # ... and another user their own, which starts with the default target.
        rootSaved=$(stat -c %i "$rootFile")
        saves_into "$userFile" /usr/bin/harrwerk 65534 "$work/user-home"
        [ "$(cat "$userFile")" = "$(target 2006)" ] ||
            fail "the user read a target that is not theirs"
        [ "$(stat -c %i "$rootFile")" = "$rootSaved" ] || fail "the user wrote root'"'"'s file"
        # The file beside the program was neither read nor written.
        [ "$(stat -c %i "$beside")" = "$untouched" ] && [ "$(cat "$beside")" = "$(target 2031)" ] ||
            fail "the file beside the program was written"'
fi

echo "-- apt"
# What apt would do, as a simulation: it finds every dependency.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt" 2>&1 ||
    { cat "$work/apt"; fail "apt cannot install the package"; }
grep -q '^Inst harrwerk ' "$work/apt" || { cat "$work/apt"; fail "apt would not install it"; }
echo "Debian package: all checks passed"
