#!/usr/bin/env bash
# Harrwerk as a blind user hears it: Debian's own screen reader, Orca, runs against the real
# program on a private X server (Xvfb) under a window manager (openbox), in a D-Bus session of
# its own with its own accessibility bus, and speaks German through speech-dispatcher to an
# output module that reaches no device. heard_by_orca.py drives both windows by keyboard and
# reads what Orca says from its debug log.
#   heard_by_orca.sh PROGRAM [--keep-going]
# Exits 77 (skipped) when a tool is missing, except on CI, which installs them all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
shift

for tool in orca speech-dispatcher xvfb-run Xvfb openbox xdotool xprop dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing"
        [ "${CI:-}" = "true" ] && exit 1
        exit 77
    fi
done
[ -x /usr/lib/speech-dispatcher-modules/sd_generic ] || { echo "sd_generic is missing"; exit 77; }

work=$(mktemp -d)
trap '[ -n "${HARRWERK_KEEP_ORCA_LOG:-}" ] && cp "$work/orca.log" "$HARRWERK_KEEP_ORCA_LOG"; rm -rf "$work"' EXIT

# Nothing of the machine's own settings is read or changed: Orca, speech-dispatcher, openbox
# and GLib find their settings, caches and sockets in the temporary folder.
mkdir -p "$work"/{home,config,data,cache,prefs,program}
mkdir -m 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS

# speech-dispatcher, started by Orca, reads this folder's settings: one output module, the
# generic one, whose synthesis command does nothing, and libao's null driver as the sound
# device, which plays nothing.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
DefaultLanguage "de"
AudioOutputMethod "libao"
CONF
echo "default_driver=null" >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/silent.conf" <<'CONF'
GenericExecuteSynth "true"
AddVoice "de" "MALE1" "de"
CONF

# Orca's own settings as they are when it is first started, but for key echo, braille and
# sounds, which would only add to the transcript or look for devices.
cat >"$work/prefs/user-settings.conf" <<'CONF'
{
    "general": {"enableKeyEcho": false, "enableBraille": false, "enableSound": false,
                "profile": ["Default", "default"], "activeProfile": ["Default", "default"],
                "startingProfile": ["Default", "default"]},
    "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                             "keybindings": {}}},
    "pronunciations": {},
    "keybindings": {}
}
CONF

# Orca's own hook for a user's Python: the debug log is written line by line, so that the test
# reads each utterance as it is said rather than when a buffer fills.
cat >"$work/prefs/orca-customizations.py" <<'PY'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
PY

# The program in a folder of its own, with a target whose dates are known.
cp "$program" "$work/program/harrwerk"
printf '#2030-06-30#\r\n#12:00:00#\r\n' >"$work/program/Harrwerk.INI"

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    dbus-run-session -- /usr/bin/python3 "$here/heard_by_orca.py" "$work" "$@"
