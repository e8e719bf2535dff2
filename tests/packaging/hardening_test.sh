#!/usr/bin/env bash
# Checks that a program as it ships carries the hardening it was built with, read from the file
# itself, as lintian reads a Debian package's:
#   tests/packaging/hardening_test.sh PROGRAM...
# A Linux program (ELF): placed at random (PIE), its relocations read-only after start-up (full
# RELRO: GNU_RELRO and BIND_NOW), no executable stack, and stack canaries (it calls
# __stack_chk_fail). A Windows program (PE, read with mingw's objdump): a random place, also
# above 4 GB (DYNAMIC_BASE, HIGH_ENTROPY_VA, with the relocations that need), no code run from
# data (NX_COMPAT), and stack canaries (libssp's message, linked in: a stripped file has no
# symbols left to show it). _FORTIFY_SOURCE shows in a file only where a call's buffer has a
# size the compiler knows, and Harrwerk has no such call (lintian's note on the package says
# the same), so it is not looked for.
set -euo pipefail
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

elf() { # program
    local program=$1 header segments dynamic symbols
    header=$(readelf -hW "$program")
    segments=$(readelf -lW "$program")
    dynamic=$(readelf -dW "$program")
    symbols=$(readelf --dyn-syms -W "$program")
    grep -Eq '^ *Type: +DYN ' <<<"$header" || fail "$program is not position-independent"
    grep -q ' GNU_RELRO ' <<<"$segments" || fail "$program has no read-only relocations"
    grep -Eq '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' <<<"$dynamic" ||
        fail "$program binds its symbols lazily (no BIND_NOW)"
    if grep -E ' GNU_STACK ' <<<"$segments" | grep -q 'RWE'; then
        fail "$program has an executable stack"
    fi
    grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program has no stack canaries"
}

pe() { # program
    local program=$1 headers characteristics
    headers=$(x86_64-w64-mingw32-objdump -p "$program")
    characteristics=$((16#$(sed -n 's/^DllCharacteristics[[:space:]]*//p' <<<"$headers")))
    local -A bits=([DYNAMIC_BASE]=0x40 [HIGH_ENTROPY_VA]=0x20 [NX_COMPAT]=0x100)
    for name in "${!bits[@]}"; do
        ((characteristics & bits[$name])) || fail "$program lacks $name"
    done
    [ "$((16#$(awk '/Base Relocation Directory/ { print $4 }' <<<"$headers")))" -gt 0 ] ||
        fail "$program has no relocations, so Windows cannot place it at random"
    grep -ac 'stack smashing detected' "$program" >/dev/null || fail "$program has no stack canaries"
}

for program in "$@"; do
    case "$(head -c 4 "$program" | od -An -c | tr -d ' ')" in
    177ELF) elf "$program" ;;
    MZ*) pe "$program" ;;
    *) fail "$program is neither a Linux nor a Windows program" ;;
    esac
    [ $failed -eq 0 ] && echo "$program: hardened"
done
exit $failed
