#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a cross-built Windows program under Wine: CTest's emulator for the windows preset.
# The Wine prefix is the build tree's own (TYVOREL_WINEPREFIX), made once, so tests never
# touch the user's ~/.wine; Wine's own diagnostics are silenced.
# TYVOREL_PRINT_LOG names a log file the program writes, printed once it has ended.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENT ...]
set -eu
: "${TYVOREL_WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/tyvorel-wine}"
export WINEPREFIX="$TYVOREL_WINEPREFIX" WINEDEBUG="${WINEDEBUG:--all}"
# Shortcuts an installer makes stay inside the prefix instead of reaching the host's menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d}"
wine=$(command -v wine64 || command -v wine)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

mkdir -p "$WINEPREFIX"
# Tests run in parallel; the first one makes the prefix while the others wait.
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    DISPLAY="" "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
fi
flock -u 9
exec 9>&-
if [ -z "${TYVOREL_PRINT_LOG:-}" ]; then
    exec "$wine" "$@"
fi
# A test program's log file, shown after it ends; a stale one would pass for this run's.
rm -f "$TYVOREL_PRINT_LOG"
status=0
"$wine" "$@" || status=$?
[ ! -f "$TYVOREL_PRINT_LOG" ] || tr -d '\r' <"$TYVOREL_PRINT_LOG"
exit "$status"
