#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program again and again under Xvfb with the openbox window manager, at several
# screen sizes, and checks from outside the program that the window's frame is 800 x 600 and
# centred on the screen (clamped to its top-left corner).
# Usage: placement.sh PROGRAM DATA_DIR [STARTS] [WIDTHxHEIGHT ...]
set -euo pipefail
if [ "${1:-}" != --inside ]; then
program=$1
data=$2
starts=${3:-10}
shift $(( $# < 3 ? $# : 3 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x1024 1024x576 800x600)
fi

for tool in xvfb-run openbox xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "placement: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

# Runs inside one X server: openbox, then the program STARTS times.
inside() {
    local program=$1 data=$2 starts=$3 width=$4 height=$5
    # A window mapped while openbox is still starting up can wait many seconds for it.
    local ready
    ready=$(mktemp -u)
    openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
    local wm=$!
    for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.05; done
    rm -f "$ready"

    local expected_x=$(( width / 2 - 400 )) expected_y=$(( height / 2 - 300 ))
    (( expected_x < 0 )) && expected_x=0
    (( expected_y < 0 )) && expected_y=0
    local wrong=0
    for start in $(seq "$starts"); do
        (cd "$data" && exec "$program") >/dev/null 2>&1 &
        local pid=$! id="" frame="" previous="" steady=0
        # A busy machine may take seconds to show the window; the frame is read once it holds still.
        for _ in $(seq 300); do
            sleep 0.05
            [ -n "$id" ] || id=$(xwininfo -root -tree | awk '!found && /"Tyvorel datov.*\("tyvorel" "tyvorel"\)/ { print $1; found = 1 }')
            [ -n "$id" ] || continue
            local extents geometry
            extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
            geometry=$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                /Width:/ { w = $NF } /Height:/ { h = $NF } /Map State/ { m = $NF } END { print x, y, w, h, m }')
            [ -n "$extents" ] && [[ $geometry == *IsViewable ]] || continue
            IFS=, read -r left right top bottom <<<"$extents"
            read -r x y w h _ <<<"$geometry"
            frame="$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
            # Settled once the same frame has been seen for half a second.
            if [ "$frame" = "$previous" ]; then steady=$((steady + 1)); else steady=0; previous=$frame; fi
            [ $steady -ge 10 ] && break
        done
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
        local want="800x600+$expected_x+$expected_y"
        if [ "$frame" = "$want" ]; then
            echo "screen ${width}x${height}, start $start: frame $frame"
        else
            echo "screen ${width}x${height}, start $start: frame ${frame:-not seen}, expected $want"
            wrong=$((wrong + 1))
        fi
    done
    kill "$wm" 2>/dev/null || true
    return $(( wrong > 0 ))
}
if [ "${1:-}" = --inside ]; then
    shift
    inside "$@"
    exit
fi

failed=0
for size in "${sizes[@]}"; do
    width=${size%x*}
    height=${size#*x}
    xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" --inside "$program" "$data" "$starts" "$width" "$height" \
        || failed=1
done
exit "$failed"
