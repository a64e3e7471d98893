# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the install and package tests; sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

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
    local folder=$1 source_data
    source_data="$(dirname "${BASH_SOURCE[0]}")/../data"
    diff -r "$source_data" "$folder" || fail "data folder $folder differs from the shipped data"
}

# Starts the program headless in the given folder, with an environment as bare as a menu
# start's, and requires it to be still running two seconds later.
check_program_starts() {
    local program=$1 folder=$2 scratch=$3 pid status
    (cd "$folder" && exec env -i PATH=/usr/bin:/bin HOME="$scratch" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen "$program") >"$scratch/run.log" 2>&1 &
    pid=$!
    sleep 2
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        cat "$scratch/run.log" >&2
        fail "$program started in $folder ended within 2 s, exit status $status"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
