# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# shellcheck disable=SC2154 # data and plain are the sourcing script's
# Sourced by tests/desktop/placement.sh, tests/desktop/screenreader.sh and bench/map-time: an
# X server of one's own, a window manager started on it, and programs started there and
# watched from outside until mapped.

# Runs a command on a virtual X server of its own, of screen size $1 (WIDTHxHEIGHT). The
# search for a free display starts at a random number: two tests starting at the same
# number may both pick it, and one then runs on the other's server.
on_own_display() {
    local size=$1; shift
    xvfb-run -n $((200 + RANDOM % 700)) -a -s "-screen 0 ${size}x24" "$@"
}

# Waits up to 20 s until a window manager names itself on the root window; fails if none does.
wait_for_window_manager() {
    for _ in $(seq 400); do
        [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && return 0
        sleep 0.05
    done
    return 1
}

# The window managers known here: the command that runs one.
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

# The program a window manager's command runs, to check that it is installed.
wm_program() {
    wm_command "$1" | awk '{ print $1 == "dbus-run-session" ? $3 : $1 }'
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The id of the first window of this class, empty while there is none.
window_of_class() {
    # A window that goes while the tree is read makes xwininfo fail: then there is none yet.
    { xwininfo -root -tree 2>/dev/null || true; } |
        awk -v class="(\"$1\" \"$1\")" '!found && index($0, class) { print $1; found = 1 }'
}

# Starts a program in $data, prints how many milliseconds it took until its window was mapped
# and the window's id; the program's pid is in $started.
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

stop_started() { { kill "$started"; wait "$started"; } 2>/dev/null || true; }

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Starts window manager $1, with its settings in $HOME (a home of its own), and waits until
# it names itself; then maps and closes one window of $plain, started in $data, while the
# window manager finishes settling in. Its pid is in $wm_pid; fails, saying so in lines that
# begin with $2 (the caller's name), when it does not stay up.
start_window_manager() {
    local wm=$1 prefix=$2 command attempt
    printf 'RandomPlacement\nNoGrabServer\n' >"$HOME/twmrc"
    command=$(wm_command "$wm") || { echo "$prefix: no way known to run $wm"; return 1; }
    # On a loaded machine a window manager now and then ends during its own start-up (icewm,
    # silently); it gets a second try.
    for attempt in 1 2; do
        $command >"$HOME/wm.log" 2>&1 &
        wm_pid=$!
        # Ready once it names itself on the root window (twm, older than that convention, is given a second).
        if [ "$wm" = twm ]; then
            sleep 1
        else
            wait_for_window_manager || true
        fi
        start_and_wait_for_map plain_window "$plain" >"$HOME/map"
        stop_started
        kill -0 "$wm_pid" 2>/dev/null && return 0
        echo "$prefix: $wm ended while starting (try $attempt); it said:"
        tail -n 20 "$HOME/wm.log"
    done
    echo "$prefix: $wm did not start"
    return 1
}
