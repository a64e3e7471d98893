#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program again and again under Xvfb with one window manager, at several screen
# sizes, and checks from outside the program where its frame ends up: 800 x 600 and centred
# where the screen holds it, otherwise wholly on the screen (title bar and buttons reachable),
# and holding still once placed. A plain Qt window is started as often under the same window
# manager, and the program must be mapped no more than 0.2 s later than it (more on a busy machine).
# Usage: placement.sh WM PROGRAM PLAIN_PROGRAM DATA_DIR STARTS WIDTHxHEIGHT...
# With PLACEMENT_SCREENSHOTS=folder, the screen is saved there after the first start of each size.
set -Eeuo pipefail
if [ "${1:-}" != --inside ]; then
    wm=$1 program=$2 plain=$3 data=$4 starts=$5
    shift 5
    sizes=("$@")
fi

# The window managers this test knows: the command that runs one.
wm_command() {
    case $1 in
        openbox) echo "openbox --sm-disable" ;;
        # Its settings come over a session bus (xfconf).
        xfwm4) echo "dbus-run-session -- xfwm4 --compositor=off --sm-client-disable" ;;
        # KWin wants a session bus; Breeze (kwin-style-breeze) draws its frames.
        kwin_x11) echo "dbus-run-session -- kwin_x11" ;;
        fluxbox) echo "fluxbox" ;;
        icewm) echo "icewm" ;;
        jwm) echo "jwm" ;;
        # Unasked, twm lets the user place each new window by hand.
        twm) echo "twm -f $HOME/twmrc" ;;
        *) return 1 ;;
    esac
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The id of the first window of this class, empty while there is none.
window_of_class() {
    # A window that goes while the tree is read makes xwininfo fail: then there is none yet.
    { xwininfo -root -tree 2>/dev/null || true; } |
        awk -v class="(\"$1\" \"$1\")" '!found && index($0, class) { print $1; found = 1 }'
}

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

# Starts a program, prints how many milliseconds it took until its window was mapped and
# the window's id; the program's pid is in $started.
start_and_wait_for_map() {
    local class=$1; shift
    local begin id="" ms=""
    begin=$(now_ms)
    (cd "$data" && exec "$@") >/dev/null 2>&1 &
    started=$!
    for _ in $(seq 2000); do
        [ -n "$id" ] || id=$(window_of_class "$class")
        if [ -n "$id" ] && [[ $(xwininfo -id "$id" 2>/dev/null) == *'Map State: IsViewable'* ]]; then
            ms=$(( $(now_ms) - begin ))
            break
        fi
        sleep 0.005
    done
    echo "${ms:-timeout} $id"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs inside one X server: the window manager, then the plain window and the program STARTS times.
inside() {
    local wm=$1 program=$2 plain=$3 data=$4 starts=$5 width=$6 height=$7
    # The window managers write their settings into a home of their own.
    export HOME
    HOME=$(mktemp -d)
    trap 'rm -rf "$HOME"' EXIT
    trap 'echo "placement: $wm ${width}x${height}: stopped by a failing command at line $LINENO"' ERR
    printf 'RandomPlacement\nNoGrabServer\n' >"$HOME/twmrc"
    local command
    command=$(wm_command "$wm") || { echo "placement: no way known to run $wm"; return 1; }
    local ms id wm_pid attempt
    # On a loaded machine a window manager now and then ends during its own start-up (icewm,
    # silently); it gets a second try, and the test fails only when that one ends too.
    for attempt in 1 2; do
        $command >"$HOME/wm.log" 2>&1 &
        wm_pid=$!
        # Ready once it names itself on the root window (twm, older than that convention, is given a second).
        for _ in $(seq 400); do
            [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && break
            [ "$wm" = twm ] && { sleep 1; break; }
            sleep 0.05
        done
        # A window manager finishes settling in while it frames its first window: one plain window
        # shown and closed before anything is measured.
        start_and_wait_for_map plain_window "$plain" >"$HOME/map"
        { kill "$started"; wait "$started"; } 2>/dev/null || true
        kill -0 "$wm_pid" 2>/dev/null && break
        echo "placement: $wm ended while starting (try $attempt); it said:"
        tail -n 20 "$HOME/wm.log"
    done
    # Without it the program would be placed on a bare X server, and rightly so.
    kill -0 "$wm_pid" 2>/dev/null || { echo "placement: $wm did not start"; return 1; }

    local fits=0
    (( width >= 800 && height >= 600 )) && fits=1
    local expected_x=$(( width / 2 - 400 )) expected_y=$(( height / 2 - 300 ))
    local wrong=0 plain_times=() program_times=()
    for start in $(seq "$starts"); do
        start_and_wait_for_map plain_window "$plain" >"$HOME/map"
        read -r ms id <"$HOME/map"
        plain_times+=("$ms")
        { kill "$started"; wait "$started"; } 2>/dev/null || true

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
        { kill "$started"; wait "$started"; } 2>/dev/null || true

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
        echo "$wm ${width}x${height}, start $start: frame ${frame:-none}, mapped after $ms ms (plain window ${plain_times[-1]} ms): $verdict"
    done
    kill -0 "$wm_pid" 2>/dev/null || { echo "placement: $wm ended during the test"; wrong=$((wrong + 1)); }
    # Each start of the program follows one of the plain window, so that both meet about the
    # same load of the machine; the median of the differences counts. The 0.2 s allowed hold
    # for a machine on which the plain window maps within 0.25 s; where it is slower (a busy
    # machine), the program's own start-up work is slowed as much, and the allowance grows
    # in proportion.
    local differences=() plain_median allowed i
    for i in "${!program_times[@]}"; do
        [[ ${program_times[i]} =~ ^[0-9]+$ && ${plain_times[i]} =~ ^[0-9]+$ ]] &&
            differences+=($(( program_times[i] - plain_times[i] )))
    done
    plain_median=$(median "${plain_times[@]}")
    echo "SUMMARY $wm ${width}x${height}: $((starts - wrong))/$starts right; mapped after" \
        "$(median "${program_times[@]}") ms, plain Qt window $plain_median ms (medians)," \
        "difference $(median "${differences[@]:-none}") ms (median of pairs)"
    if [ ${#differences[@]} -ne "$starts" ]; then
        echo "$wm ${width}x${height}: a window was never mapped"
        wrong=$((wrong + 1))
    else
        allowed=$(( plain_median > 250 ? 200 * plain_median / 250 : 200 ))
        if (( $(median "${differences[@]}") > allowed )); then
            echo "$wm ${width}x${height}: mapped more than $allowed ms later than a plain Qt window"
            wrong=$((wrong + 1))
        fi
    fi
    return $(( wrong > 0 ))
}
if [ "${1:-}" = --inside ]; then
    shift
    inside "$@"
    exit
fi

wm_program=$(wm_command "$wm" | awk '{ print $1 == "dbus-run-session" ? $3 : $1 }')
for tool in xvfb-run xwininfo xprop "$wm_program"; do
    command -v "$tool" >/dev/null || { echo "placement: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

failed=0
for size in "${sizes[@]}"; do
    width=${size%x*}
    height=${size#*x}
    # The search for a free display starts at a random number: two tests starting at the same
    # number may both pick it, and one then runs on the other's server.
    xvfb-run -n $((200 + RANDOM % 700)) -a -s "-screen 0 ${width}x${height}x24" "$0" --inside "$wm" "$program" "$plain" "$data" "$starts" \
        "$width" "$height" || failed=1
done
exit "$failed"
