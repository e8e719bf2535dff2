#!/usr/bin/env bash
# Checks the Debian package as a user gets it, without installing it into this system:
#   tests/packaging/deb_test.sh harrwerk_1.00_amd64.deb
# its files, its dependencies, lintian's verdict, the program unpacked into a temporary root
# and started there on a private X server, and what apt would install with it.
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

echo "-- unpacked"
root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/harrwerk"
# Installed, the program loads the system's libraries and none from its own folder.
if readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)'; then
    fail "the program has a library search path of its own"
fi
grep -qx 'Exec="/usr/bin/harrwerk"' "$root/usr/share/applications/de.korvendahl.harrwerk.desktop" ||
    fail "the desktop entry does not start /usr/bin/harrwerk"
desktop-file-validate "$root/usr/share/applications/de.korvendahl.harrwerk.desktop"

# Started from the unpacked tree, the program shows its window; it keeps its target beside
# itself there, and everything else it might write goes into the temporary folder too.
mkdir -p "$work/home" && mkdir -m 700 "$work/runtime"
# shellcheck disable=SC2016 # the script below expands its own variables
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb timeout 120 xvfb-run -a bash -c '
        "$1" &
        program=$!
        if ! timeout 60 xdotool search --sync --onlyvisible --name "^Frohes Erwarten!$" >/dev/null; then
            kill "$program"
            exit 1
        fi
        kill -TERM "$program"
        wait "$program" || [ $? -eq 143 ]' _ "$program" ||
    fail "the unpacked program did not show its window or did not end when asked"

echo "-- apt"
# What apt would do, as a simulation: it finds every dependency.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt" 2>&1 ||
    { cat "$work/apt"; fail "apt cannot install the package"; }
grep -q '^Inst harrwerk ' "$work/apt" || { cat "$work/apt"; fail "apt would not install it"; }
echo "Debian package: all checks passed"
