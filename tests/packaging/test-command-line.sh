#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's two options answer with no display and no platform plugin; every other
# argument is ignored and the drill starts.
# Usage: test-command-line.sh PROGRAM VERSION
set -euo pipefail
program=$1 version=$2
source "$(dirname "$0")/test-lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

usage="Usage: tyvorel [--help | --version]"
# Without a display or with a platform that does not exist, an application object would abort.
for platform in xcb no-such-platform; do
    # One case a line: its name, the arguments, the first line printed.
    while IFS='|' read -r case_name arguments first_line; do
        read -r -a words <<<"$arguments"
        status=0
        env -i PATH=/usr/bin:/bin HOME="$scratch" QT_QPA_PLATFORM=$platform "$program" "${words[@]}" \
            >"$scratch/out" 2>"$scratch/err" || status=$?
        [ "$status" -eq 0 ] || fail "$case_name ($platform): exit status $status: $(cat "$scratch/err")"
        [ ! -s "$scratch/err" ] || fail "$case_name ($platform): wrote to stderr: $(cat "$scratch/err")"
        [ "$(head -n1 "$scratch/out")" = "$first_line" ] ||
            fail "$case_name ($platform): printed '$(head -n1 "$scratch/out")', expected '$first_line'"
        echo "ok: $case_name ($platform)"
    done <<EOF_CASES
--help|--help|$usage
--version|--version|tyvorel $version
after an ignored argument|-x --help|$usage
the first of the two decides|--version --help|tyvorel $version
EOF_CASES
done

# The help names each data file the drill reads.
"$program" --help >"$scratch/help"
for name in "${data_names[@]}"; do
    grep -qF "  $name " "$scratch/help" || fail "--help does not list $name: $(cat "$scratch/help")"
done

# Text that cannot be written is a failure, as for any command whose output is its purpose.
status=0
"$program" --version >/dev/full 2>/dev/null || status=$?
[ "$status" -ne 0 ] || fail "--version into a full device exited 0"
echo "ok: output that cannot be written ends with status $status"

# Near misses are arguments like any other: the drill starts.
check_program_starts "$program" "$source_data" "$scratch" -h -help --Help --versions
echo "ok: -h -help --Help --versions start the drill"
