#!/usr/bin/env bash
# Runs the Windows settings tests' full-disk case under Wine against a file system that is
# full: a 64 KB tmpfs mounted in a temporary folder, seen only by this test's processes.
#   tests/settings/full_disk.sh settings_tests.exe WINE-PREFIX
# Mounting needs root (as in CI); elsewhere the test is skipped (exit 77).
set -euo pipefail
program=$1
# The tests' own prefix: a second one would cost another 700 MB of disk, more than some
# machines have left at this point of a test run.
export WINEPREFIX=$2
runner="$(dirname "$0")/../../scripts/wine-run.sh"

if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skipped: mounting a small file system needs root"
    exit 77
fi
disk=$(mktemp -d)
trap 'rmdir "$disk"' EXIT
# Wine's server opens the files, so it must see the mount: one that earlier tests left running
# outside is stopped, and the one started inside is stopped before the mount goes away.
wineserver -k 2>/dev/null || true
export disk program runner
unshare -m bash -c '
    set -euo pipefail
    mount --make-rprivate /
    mount -t tmpfs -o size=64k harrwerk-full-disk "$disk"
    printf "#2006-07-14#\r\n#11:00:00#\r\n" >"$disk/Harrwerk.INI"
    # Fill every block that is left.
    dd if=/dev/zero of="$disk/Füllung" bs=4k 2>/dev/null || true
    dd if=/dev/zero of="$disk/Füllung-Rest" bs=1 2>/dev/null || true
    # Wine shows the Linux file system as drive Z:.
    status=0
    HARRWERK_FULL_DISK="Z:${disk//\//\\}" "$runner" "$program" \
        --gtest_filter=WindowsFiles.ASaveOnAFullDiskSaysSoAndKeepsTheOldFile || status=$?
    wineserver -k 2>/dev/null || true
    exit $status
'
