#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's options answer with no display and no platform plugin, in Czech under a Czech
# locale; every other argument is ignored and the drill starts.
# Usage: test-command-line.sh PROGRAM VERSION
set -euo pipefail
program=$1 version=$2
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

usage="Usage: tyvorel [--help | --version | --check [FOLDER]]"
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

# Czech under cs or cs_* by the first of LC_ALL, LC_MESSAGES and LANG that is set, English otherwise.
while IFS='|' read -r case_name settings first_line; do
    read -r -a assignments <<<"$settings"
    env -i PATH=/usr/bin:/bin "${assignments[@]}" "$program" --help >"$scratch/out"
    [ "$(head -n1 "$scratch/out")" = "$first_line" ] ||
        fail "--help with $case_name printed '$(head -n1 "$scratch/out")', expected '$first_line'"
    echo "ok: --help with $case_name"
done <<EOF_CASES
LANG=cs_CZ.UTF-8|LANG=cs_CZ.UTF-8|Použití: tyvorel [--help | --version | --check [SLOŽKA]]
LC_ALL=cs|LC_ALL=cs|Použití: tyvorel [--help | --version | --check [SLOŽKA]]
LC_ALL over LANG|LC_ALL=C.UTF-8 LANG=cs_CZ.UTF-8|$usage
LC_MESSAGES over LANG|LC_MESSAGES=cs_CZ.UTF-8 LANG=en_GB.UTF-8|Použití: tyvorel [--help | --version | --check [SLOŽKA]]
an empty LC_ALL is not set|LC_ALL= LANG=cs_CZ|Použití: tyvorel [--help | --version | --check [SLOŽKA]]
a language starting with cs but not Czech|LANG=csb_PL.UTF-8|$usage
no locale|HOME=/|$usage
EOF_CASES

# --check: the shipped files pass; a command list with a blank 7th line, a missing file and
# a folder that is not there are named, with exit status 1. It reads nothing but the files.
check_case() {
    local case_name=$1 expected_status=$2 folder=$3 language=$4 expected_line=$5 status=0
    (cd "$scratch" && env -i PATH=/usr/bin:/bin LANG="$language" "$program" --check "$folder" \
        >"$scratch/out" 2>"$scratch/err") || status=$?
    [ "$status" -eq "$expected_status" ] || fail "--check $case_name: exit status $status: $(cat "$scratch/out" "$scratch/err")"
    [ ! -s "$scratch/err" ] || fail "--check $case_name wrote to stderr: $(cat "$scratch/err")"
    grep -qF -- "$expected_line" "$scratch/out" || fail "--check $case_name: no '$expected_line' in: $(cat "$scratch/out")"
    echo "ok: --check $case_name ($language)"
}
mkdir "$scratch/shipped" "$scratch/blank" "$scratch/missing"
cp "$source_data"/* "$scratch/shipped/"
cp "$source_data"/* "$scratch/blank/"
sed -i '7s/^/\n/' "$scratch/blank/TyvorObsahCombo.txt"
cp "$source_data"/TyvorObsahCombo.txt "$scratch/missing/"
check_case "the shipped files" 0 shipped C.UTF-8 "No problems found."
check_case "the shipped files" 0 shipped cs_CZ.UTF-8 "Žádné problémy nenalezeny."
check_case "the shipped files" 0 shipped C.UTF-8 " 1. celé číslo → desetinné číslo: X := I"
check_case "a blank 7th line" 1 blank C.UTF-8 "$scratch/blank/TyvorObsahCombo.txt, line 7: blank"
check_case "a blank 7th line" 1 blank C.UTF-8 "23. DegToRad(Uhel)"
check_case "a blank 7th line" 1 blank cs_CZ.UTF-8 "$scratch/blank/TyvorObsahCombo.txt, řádek 7: prázdný"
check_case "missing files" 1 missing C.UTF-8 "Cannot open file \"$scratch/missing/StPoleInstr.txt\". No such file or directory."
# shellcheck disable=SC1111 # the Czech message's own quotation marks
check_case "a folder that is not there" 1 nowhere cs_CZ.UTF-8 "Složku „nowhere“ nelze otevřít"
# A folder named in bytes that are not UTF-8 is entered by those very bytes.
odd_folder=$(printf 'slo\xfeka')
mkdir "$scratch/$odd_folder"
cp "$source_data"/* "$scratch/$odd_folder/"
check_case "a folder whose name is not UTF-8" 0 "$odd_folder" C.UTF-8 "No problems found."
check_case "a folder whose name is not UTF-8" 0 "$odd_folder" C "No problems found."
# The folder is the current one without an argument, whatever option follows.
(cd "$scratch/blank" && "$program" --check --help >"$scratch/out") && fail "--check --help in a folder with problems exited 0"
head -n1 "$scratch/out" | grep -qF "$scratch/blank" || fail "--check without a folder checked: $(head -n1 "$scratch/out")"
echo "ok: --check without a folder checks the current one"

# The help names each data file the drill reads.
"$program" --help >"$scratch/help"
for name in "${data_names[@]}"; do
    grep -qF "  $name " "$scratch/help" || fail "--help does not list $name: $(cat "$scratch/help")"
done

# Starts the program in a bare environment with the settings given, which keep it from
# showing its window; it must end with status 1, its messages in $scratch/err.
start_failing() {
    local case_name=$1 assignments status=0
    read -r -a assignments <<<"$2"
    (cd "$scratch/shipped" && env -i PATH=/usr/bin:/bin HOME="$scratch" "${assignments[@]}" "$program" \
        >"$scratch/out" 2>"$scratch/err") || status=$?
    [ "$status" -eq 1 ] || fail "$case_name: exit status $status: $(cat "$scratch/err")"
}

# Without a usable display the drill says so in one line, in the user's language, naming the
# display and how to get one, and exits with status 1: no abort, no core dump, none of Qt's
# messages for its developers.
while IFS='|' read -r case_name settings expected; do
    start_failing "$case_name" "$settings"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$case_name: not one line on stderr: $(cat "$scratch/err")"
    grep -qF -- "$expected" "$scratch/err" || fail "$case_name: no '$expected' in: $(cat "$scratch/err")"
    grep -qF "xvfb-run" "$scratch/err" || fail "$case_name: does not say how to get a display: $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "$case_name: wrote to stdout: $(cat "$scratch/out")"
    echo "ok: $case_name"
done <<EOF_CASES
a display that does not answer|DISPLAY=:399 QT_QPA_PLATFORM=xcb|the display DISPLAY=":399" does not answer
the same in Czech|DISPLAY=:399 LANG=cs_CZ.UTF-8|displej DISPLAY=":399" neodpovídá
an empty DISPLAY|DISPLAY=|no display is set
no DISPLAY at all|LANG=C.UTF-8|no display is set
EOF_CASES

# A start that fails for another cause is told in Qt's own words, still with status 1 and no
# abort: the display line would send the user after the wrong fault.
while IFS='|' read -r case_name settings expected; do
    start_failing "$case_name" "$settings"
    grep -qF -- "$expected" "$scratch/err" || fail "$case_name: no '$expected' in: $(cat "$scratch/err")"
    grep -qF "no Qt platform plugin could be initialized" "$scratch/err" ||
        fail "$case_name: Qt's own reason is missing: $(cat "$scratch/err")"
    ! grep -qF "xvfb-run" "$scratch/err" || fail "$case_name: blames the display: $(cat "$scratch/err")"
    echo "ok: $case_name"
done <<EOF_CASES
a platform that does not exist, with a display set|DISPLAY=:0 QT_QPA_PLATFORM=bogus|platform plugin "bogus"
the same without a display|QT_QPA_PLATFORM=bogus|platform plugin "bogus"
EOF_CASES

# Text that cannot be written is a failure, as for any command whose output is its purpose.
status=0
"$program" --version >/dev/full 2>/dev/null || status=$?
[ "$status" -ne 0 ] || fail "--version into a full device exited 0"
echo "ok: output that cannot be written ends with status $status"

# Near misses are arguments like any other: the drill starts.
check_program_starts "$program" "$source_data" "$scratch" -h -help --Help --versions
echo "ok: -h -help --Help --versions start the drill"
