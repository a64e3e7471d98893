# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Helpers shared by the install and package tests; sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# CTest counts exit status 77 as a skipped test.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# The shipped data files, the ones every install must hold unchanged.
source_data=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data" && pwd)
data_names=()
for file in "$source_data"/*; do data_names+=("$(basename "$file")"); done

# Value of a key in the [Desktop Entry] group, as written.
desktop_value() {
    local file=$1 key=$2
    sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$key=//p}" "$file"
}

# Any hint or warning counts: a menu that silently drops the entry is the fault we look for.
check_desktop_entry_valid() {
    local file=$1 report
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (package desktop-file-utils)"
    report=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate rejected $file: $report"
    [ -z "$report" ] || fail "desktop-file-validate complained about $file: $report"
}

# AppStream's validator at its strictest, pedantic hints included, on a metainfo file
# ("validate FILE") or on an installed tree with its desktop entries ("validate-tree ROOT");
# without the network, so that the verdict is about the files alone.
check_appstream_valid() {
    local report
    command -v appstreamcli >/dev/null || fail "appstreamcli missing (package appstream)"
    report=$(appstreamcli "$@" --pedantic --no-net 2>&1) || fail "appstreamcli $* failed: $report"
    ! grep -qE '^[[:space:]]*[EWIP]: ' <<<"$report" || fail "appstreamcli $* complained: $report"
}

# The width and height a PNG file declares in its header.
png_size() {
    local bytes
    read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(( (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3] ))x$(( (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7] ))"
}

check_icons() {
    local share=$1 size
    [ -s "$share/icons/hicolor/scalable/apps/tyvorel.svg" ] || fail "scalable icon missing"
    for size in 16 32 48 64 128 256; do
        local png=$share/icons/hicolor/${size}x${size}/apps/tyvorel.png
        [ -f "$png" ] || fail "icon missing: $png"
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
    done
}

# The installed data folder must hold exactly the shipped data files, unchanged.
check_data_folder() {
    local folder=$1
    diff -r "$source_data" "$folder" || fail "data folder $folder differs from the shipped data"
}

# Starts a command in a folder, headless and with an environment as bare as a menu start's.
# Sets started_pid.
start_headless() {
    local folder=$1 scratch=$2
    shift 2
    (cd "$folder" && exec env -i PATH=/usr/bin:/bin HOME="$scratch" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen "$@") >"$scratch/run.log" 2>&1 &
    started_pid=$!
}

stop_started() {
    kill "$started_pid" 2>/dev/null || true
    wait "$started_pid" 2>/dev/null || true
}

# Starts the program (with any arguments) in the given folder and requires it to be still
# running two seconds later.
check_program_starts() {
    local program=$1 folder=$2 scratch=$3 status
    shift 3
    start_headless "$folder" "$scratch" "$program" "$@"
    sleep 2
    if ! kill -0 "$started_pid" 2>/dev/null; then
        status=0
        wait "$started_pid" || status=$?
        cat "$scratch/run.log" >&2
        fail "$program $* started in $folder ended within 2 s, exit status $status"
    fi
    stop_started
}

# Starts a command in a folder and prints the folder that the drill runs in, once the
# command has become the program (a launcher execs it).
drill_folder() {
    local command=$1 program=$2 folder=$3 scratch=$4 executable="" folder_seen
    start_headless "$folder" "$scratch" "$command"
    for _ in $(seq 100); do
        # A process that has ended has no executable any more, even before it is reaped.
        executable=$(readlink "/proc/$started_pid/exe") ||
            { cat "$scratch/run.log" >&2; fail "$command started in $folder ended before it ran $program"; }
        [ "$executable" != "$program" ] || break
        sleep 0.1
    done
    [ "$executable" = "$program" ] ||
        { stop_started; fail "$command started in $folder did not run $program within 10 s"; }
    folder_seen=$(readlink "/proc/$started_pid/cwd") || fail "$command started in $folder is gone"
    stop_started
    echo "$folder_seen"
}

# The start-folder checks take the launcher (the command typed in a terminal), the program it
# runs, the installed data folder and the test's own scratch folder, in that order.

# One case of the rule: the four above, its name, where the drill must run ("here", the
# current folder, or "data", the data folder) and what the current folder holds
# ("link:NAME", a broken link).
check_start_folder() {
    local launcher=$1 program=$2 data_folder=$3 scratch=$4 case_name=$5 expected=$6 folder entry seen
    shift 6
    folder=$(mktemp -d "$scratch/start.XXXXXX")
    for entry in "$@"; do
        case $entry in
            link:*) ln -s "$scratch/nothing-here" "$folder/${entry#link:}" ;;
            *) echo "not the drill's content" >"$folder/$entry" ;;
        esac
    done
    [ "$expected" = here ] && expected=$folder || expected=$data_folder
    seen=$(drill_folder "$launcher" "$program" "$folder" "$scratch")
    [ "$seen" = "$expected" ] || fail "$case_name: the drill ran in $seen, expected $expected"
    echo "ok: $case_name: the drill runs in $seen"
}

# The command runs the drill in the current folder when that holds any of the data files,
# else in the data folder.
check_start_folder_rule() {
    local launcher=$1 program=$2 data_folder=$3 scratch=$4 name
    local where=("$launcher" "$program" "$data_folder" "$scratch")
    check_start_folder "${where[@]}" "an empty folder" data
    for name in "${data_names[@]}"; do
        check_start_folder "${where[@]}" "a folder with $name alone" here "$name"
    done
    check_start_folder "${where[@]}" "a folder with all data files" here "${data_names[@]}"
    check_start_folder "${where[@]}" "a folder with other files only" data notes.txt "${data_names[0]}.bak"
    # The drill reports the broken file by its own rules rather than silently using others.
    check_start_folder "${where[@]}" "a folder whose ${data_names[0]} is a broken link" here "link:${data_names[0]}"
    # Should the data folder be gone, the drill still opens and reports what it misses.
    mv "$data_folder" "$data_folder.away"
    check_start_folder "${where[@]}" "an empty folder while the data folder is missing" here
    mv "$data_folder.away" "$data_folder"
}

# A command prints the text asked for and exits 0 with no display at all.
check_information_option() {
    local command=$1 option=$2 first_line=$3 scratch=$4 status=0
    env -i PATH=/usr/bin:/bin HOME="$scratch" QT_QPA_PLATFORM=xcb "$command" "$option" \
        >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq 0 ] || fail "$command $option exited with $status: $(cat "$scratch/err")"
    [ ! -s "$scratch/err" ] || fail "$command $option wrote to stderr: $(cat "$scratch/err")"
    [ "$(head -n1 "$scratch/out")" = "$first_line" ] ||
        fail "$command $option began with '$(head -n1 "$scratch/out")', not '$first_line'"
}

# The one package file in a folder.
package_in() {
    local debs=("$1"/tyvorel_*_"$(dpkg --print-architecture)".deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one tyvorel_<version>_<arch>.deb in $1, found: $(ls "$1")"
    fi
    echo "${debs[0]}"
}
