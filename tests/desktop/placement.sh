#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program again and again under Xvfb with one window manager, at several screen
# sizes, and checks from outside the program where its frame ends up: 800 x 600 and centred
# where the screen holds it, otherwise wholly on the screen (title bar and buttons reachable),
# and holding still once placed. A plain Qt window is shown first, while the window manager
# settles in. How soon the program is mapped is a benchmark's figure (bench/map-time), not
# this test's: on a busy machine any time limit fails now and then.
# Usage: placement.sh WM PROGRAM PLAIN_PROGRAM DATA_DIR STARTS WIDTHxHEIGHT...
# With PLACEMENT_SCREENSHOTS=folder, the screen is saved there after the first start of each size.
set -Eeuo pipefail
if [ "${1:-}" != --inside ]; then
    wm=$1 program=$2 plain=$3 data=$4 starts=$5
    shift 5
    sizes=("$@")
fi

# shellcheck source=tests/desktop/desktop-session.sh
. "$(dirname "$0")/desktop-session.sh"

# The frame a window stands in, as WIDTHxHEIGHT+X+Y: the window manager's stated extents
# around the client, or for one that states none, the outermost window it put the client in.
frame_of() {
    local id=$1 extents x y w h bw left right top bottom
    read -r x y w h < <(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
    [ -n "$h" ] || return 0
    extents=$({ xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null || true; } | sed -n 's/.* = //p' | tr -d ' ')
    if [ -n "$extents" ]; then
        IFS=, read -r left right top bottom <<<"$extents"
        echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
        return
    fi
    local root outer=$id parent
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    while parent=$(xwininfo -children -id "$outer" 2>/dev/null | awk '/Parent window id:/ { print $4 }') &&
        [ -n "$parent" ] && [ "$parent" != "$root" ]; do
        outer=$parent
    done
    # Absolute coordinates are the border's outer corner; the size is inside the border.
    read -r x y w h bw < <(xwininfo -id "$outer" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
        /Border width:/ { b = $NF } END { print x, y, w, h, b }')
    echo "$((w + 2 * bw))x$((h + 2 * bw))+$x+$y"
}

# Runs inside one X server: the window manager, then the program STARTS times.
inside() {
    local wm=$1 program=$2 plain=$3 data=$4 starts=$5 width=$6 height=$7
    # The window managers write their settings into a home of their own.
    export HOME
    HOME=$(mktemp -d)
    trap 'rm -rf "$HOME"' EXIT
    trap 'echo "placement: $wm ${width}x${height}: stopped by a failing command at line $LINENO"' ERR
    local ms id
    # Without it the program would be placed on a bare X server, and rightly so.
    start_window_manager "$wm" placement || return 1

    local fits=0
    (( width >= 800 && height >= 600 )) && fits=1
    local expected_x=$(( width / 2 - 400 )) expected_y=$(( height / 2 - 300 ))
    local wrong=0 program_times=()
    for start in $(seq "$starts"); do
        start_and_wait_for_map tyvorel "$program" >"$HOME/map"
        read -r ms id <"$HOME/map"
        program_times+=("$ms")
        local frame="" previous="" steady=0
        # Placed once the same frame has been seen for 0.4 s.
        for _ in $(seq 120); do
            [ -n "$id" ] || break
            frame=$(frame_of "$id")
            if [ "$frame" = "$previous" ]; then steady=$((steady + 1)); else steady=0; previous=$frame; fi
            [ $steady -ge 8 ] && break
            sleep 0.05
        done
        if [ "$start" = 1 ] && [ -n "${PLACEMENT_SCREENSHOTS:-}" ]; then
            import -window root "$PLACEMENT_SCREENSHOTS/placement-$wm-${width}x${height}.png" 2>/dev/null || true
        fi
        stop_started

        local verdict=right w=0 h=0 x=0 y=0
        if [[ $frame =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]]; then
            w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
            if (( fits )); then
                [ "$frame" = "800x600+$expected_x+$expected_y" ] || verdict="wrong, expected 800x600+$expected_x+$expected_y"
            elif (( x < 0 || y < 0 || x + w > width || y + h > height )); then
                verdict="wrong, not wholly on the ${width}x${height} screen"
            fi
            (( steady >= 8 )) || verdict="wrong, still moving"
        else
            verdict="wrong, frame not seen"
        fi
        [ "$verdict" = right ] || wrong=$((wrong + 1))
        echo "$wm ${width}x${height}, start $start: frame ${frame:-none}, mapped after $ms ms: $verdict"
    done
    kill -0 "$wm_pid" 2>/dev/null || { echo "placement: $wm ended during the test"; wrong=$((wrong + 1)); }
    echo "SUMMARY $wm ${width}x${height}: $((starts - wrong))/$starts right; mapped after" \
        "$(median "${program_times[@]}") ms (median)"
    return $(( wrong > 0 ))
}
if [ "${1:-}" = --inside ]; then
    shift
    inside "$@"
    exit
fi

for tool in xvfb-run xwininfo xprop "$(wm_program "$wm")"; do
    command -v "$tool" >/dev/null || { echo "placement: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

failed=0
for size in "${sizes[@]}"; do
    width=${size%x*}
    height=${size#*x}
    on_own_display "$size" "$0" --inside "$wm" "$program" "$plain" "$data" "$starts" "$width" "$height" || failed=1
done
exit "$failed"
