#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind student hears: Orca on a real X server and accessibility bus, speech sent to a
# null sound device, the drill worked from the keyboard with xdotool, and Orca's debug log read
# for what it said: the way to the answers, an answer box's row and pair before anything else,
# the item a list opens on, the result of a check with its wrong rows, the box's grade after it,
# and a new test.
# Usage: screenreader.sh PROGRAM DATA_DIR
# Exits 77 (skipped) where Orca or what drives it is not installed, or where the user already
# runs an Orca: ours would refuse to start beside it, and replacing it would silence the user's.
set -Eeuo pipefail
# shellcheck source=tests/desktop/desktop-session.sh
. "$(dirname "$0")/desktop-session.sh"

if [ "${1:-}" != --inside ]; then
    program=$(realpath "$1") data=$(realpath "$2")
    for tool in orca xdotool dbus-run-session speech-dispatcher; do
        if ! command -v "$tool" >/dev/null; then
            echo "screenreader: SKIPPED: $tool is not installed (apt-get install orca speech-dispatcher espeak-ng xdotool)"
            exit 77
        fi
    done
    for tool in xvfb-run openbox; do
        command -v "$tool" >/dev/null || { echo "screenreader: $tool is missing (scripts/install-deps installs it)"; exit 1; }
    done
    # Orca's own test for another instance of the same user.
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "screenreader: SKIPPED: Another screen reader process is already running (an Orca of this user)"
        exit 77
    fi
    on_own_display 1280x1024 dbus-run-session -- "$0" --inside "$program" "$data"
    exit
fi

program=$2 data=$3
export HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR
HOME=$(mktemp -d)
XDG_CONFIG_HOME=$HOME/.config XDG_RUNTIME_DIR=$HOME/run
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$HOME/orca"
mkdir -m 700 "$XDG_RUNTIME_DIR"
log=$HOME/orca.log
pids=()
any_alive() {
    local pid
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}
finish() {
    local status=$?
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Orca takes its time to shut down, and now and then does not.
    for _ in $(seq 30); do
        any_alive || break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    # Orca started speech-dispatcher, which outlives it with its espeak-ng module.
    local speech
    speech=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null || true)
    if [ -n "$speech" ]; then
        pkill -P "$speech" 2>/dev/null || true
        kill "$speech" 2>/dev/null || true
    fi
    if [ "$status" -ne 0 ]; then
        echo "screenreader: what Orca said:"
        grep -a 'SPEECH OUTPUT' "$log" 2>/dev/null | sed 's/^/    /' || true
    fi
    rm -rf "$HOME"
}
trap finish EXIT
# espeak-ng speaks, ALSA's null device takes the sound.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF

openbox --sm-disable >"$HOME/openbox.log" 2>&1 &
pids+=($!)
wait_for_window_manager || true

# Orca writes its debug log through Python's buffer and never flushes it: line by line instead,
# or what it says at rest would reach the file only when it ends.
mkdir "$HOME/python"
cat >"$HOME/python/sitecustomize.py" <<PYTHON
import builtins
_open = builtins.open
def _line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == "$log" and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _line_buffered
PYTHON
PYTHONPATH=$HOME/python orca --user-prefs "$HOME/orca" --debug-file "$log" >"$HOME/orca.out" 2>&1 &
pids+=($!)

# The number of lines Orca has logged, so that a wait looks only at what follows an action.
mark() { wc -l <"$log" 2>/dev/null || echo 0; }
# Waits until Orca has said something matching the pattern (grep -E) after line $1.
heard() {
    local after=$1 pattern=$2
    for _ in $(seq 300); do
        if tail -n +"$((after + 1))" "$log" 2>/dev/null | grep -a 'SPEECH OUTPUT' | grep -aE -- "$pattern" >/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    echo "screenreader: FAIL: Orca did not say /$pattern/"
    return 1
}
# Ready once it has said that it is on.
if ! heard 0 .; then
    # One started between the check above and ours.
    if grep -q 'Another screen reader process is already running' "$HOME/orca.out"; then
        echo "screenreader: SKIPPED: Another screen reader process is already running (an Orca of this user)"
        exit 77
    fi
    echo "screenreader: Orca did not start"
    cat "$HOME/orca.out"
    exit 1
fi

start=$(mark)
(cd "$data" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") >"$HOME/program.log" 2>&1 &
pids+=($!)
heard "$start" "'Tyvorel datových typů" || { cat "$HOME/program.log"; exit 1; }
# The focus starts in row 1's input field, which tells the way to the answers.
heard "$start" "Řádek 1, vstupní datový typ"
heard "$start" "Odpovědi: 5krát Shift\+Tab na řádek 22, 44krát Tab na řádek 1\."

# Back from row 1's input field over the buttons and the memos to row 22's answer box.
press() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.7
    done
}
before=$(mark)
press shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
heard "$before" "'Pokyny"
heard "$before" "'Poznámka"
heard "$before" "'Řádek 22: [^,]+ → [^,]+, příkaz konverze editable combo box"
heard "$before" "'Zadejte jednu z voleb"

# Said on entering a box, the row and its pair come first: after the column's caption, before
# the box's text; no selection is announced, neither of the box left nor of the box entered.
# Nothing is said of the column between two boxes of it.
row_first() {
    local after=$1 row=$2 spoken
    spoken=$(tail -n +"$((after + 1))" "$log" | grep -a 'SPEECH OUTPUT' | grep -av "'left shift \|'tab " |
        sed "s/^[0-9:.]* - SPEECH OUTPUT: //")
    if ! printf '%s\n' "$spoken" | grep -v "Zvolte příkaz konverze" | head -n 1 | grep -q "^'Řádek $row: "; then
        echo "screenreader: FAIL: row $row's box did not say its row first:"
        printf '%s\n' "$spoken" | sed 's/^/    /'
        return 1
    fi
    if printf '%s\n' "$spoken" | grep -iE "selected|vybrán|výběr"; then
        echo "screenreader: FAIL: a selection was announced on entering row $row's box"
        return 1
    fi
}
before=$(mark)
press shift+Tab
heard "$before" "'Zadejte jednu z voleb"
row_first "$before" 21
before=$(mark)
press Tab
heard "$before" "'Zadejte jednu z voleb"
row_first "$before" 22

# The list opens on its first item, which Return would pick; it is said.
first_command=$(head -n 1 "$data/TyvorObsahCombo.txt" | sed 's/^\xEF\xBB\xBF//; s/\r$//')
before=$(mark)
press alt+Down
# shellcheck disable=SC2016 # the $ is sed's, escaped in the item's text
heard "$before" "'$(printf '%s' "$first_command" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
press Escape

# From row 22's box to "Kontrola výsledků" and a check of nothing answered: 0 %, said
# without moving.
check_nothing_answered() {
    local before
    before=$(mark)
    press Tab Tab Tab Tab
    heard "$before" "'Kontrola výsledků"
    before=$(mark)
    press space
    heard "$before" "Vaše volba vykazuje 0% shodu se správnými odpověďmi\. Nevyhovující výsledky\. Chybně: všechny řádky\."
}
check_nothing_answered

# Back in row 22's box, its grade follows its pair.
before=$(mark)
press shift+Tab shift+Tab shift+Tab shift+Tab
heard "$before" "'Řádek 22: [^,]+ → [^,]+, příkaz konverze, chybně editable combo box"

# A second check with nothing changed is said again, so that the pupil knows it was made.
check_nothing_answered

# A new test: row 22 names its new pair, with no grade.
before=$(mark)
press shift+Tab
heard "$before" "'Nové zadání"
before=$(mark)
press space
heard "$before" "notification Nové zadání: 22 nových dvojic"
before=$(mark)
press shift+Tab shift+Tab shift+Tab
heard "$before" "'Řádek 22: [^,]+ → [^,]+, příkaz konverze editable combo box"

echo "screenreader: Orca said:"
grep -a 'SPEECH OUTPUT' "$log" | grep -av "'tab \|'left shift \|'left alt \|'escape \|'space " |
    sed "s/^[0-9:.]* - SPEECH OUTPUT: //; s/{.*//; s/^/    /"
