#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program natively on Wayland, under weston's headless back-end, and reads from the
# protocol (WAYLAND_DEBUG) what the compositor is told: the window's outer geometry, which
# must be 800 x 600 with the title bar Qt draws, and the app id that matches the menu entry.
# Usage: wayland.sh PROGRAM DATA_DIR APP_ID
set -euo pipefail
program=$1
data=$2
app_id=$3

command -v weston >/dev/null || { echo "wayland: weston is missing (scripts/install-deps installs it)"; exit 1; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=tyvorel-test-$$
log=$runtime/protocol.log
weston --backend=headless-backend.so --use-pixman --socket="$socket" --width=1280 --height=1024 \
    >"$runtime/weston.log" 2>&1 &
compositor=$!
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    kill "$compositor" 2>/dev/null || true
    wait "$compositor" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done

(cd "$data" && WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 exec "$program") >"$log" 2>&1 &
client=$!
for _ in $(seq 300); do
    grep -q 'wl_shm_pool@[0-9]*\.create_buffer' "$log" 2>/dev/null && break
    sleep 0.05
done
kill "$client" 2>/dev/null || true
wait "$client" 2>/dev/null || true

geometry=$(grep -o 'set_window_geometry([^)]*)' "$log" | head -1)
announced=$(grep -o 'set_app_id("[^"]*")' "$log" | head -1)
echo "window geometry: ${geometry:-none}; app id: ${announced:-none}"
failed=0
[ "$geometry" = "set_window_geometry(0, 0, 800, 600)" ] || { echo "expected an outer size of 800 x 600"; failed=1; }
[ "$announced" = "set_app_id(\"$app_id\")" ] || { echo "expected the app id $app_id"; failed=1; }
exit "$failed"
