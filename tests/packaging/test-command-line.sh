#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's options answer with no display and no platform plugin, in Czech under a Czech
# locale; an argument the drill does not take is refused in one line, before anything is done.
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
after Qt's option for the window|-reverse --help|$usage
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
# Every line of the report in one language and in the locale's encoding: the system's reason
# too, which the C library gives in the locale's language and encoding. The Czech locales are
# made for the test, as a lab machine has them.
if command -v localedef >/dev/null && [ -e /usr/share/i18n/locales/cs_CZ ]; then
    mkdir "$scratch/locales"
    localedef -i cs_CZ -f UTF-8 "$scratch/locales/cs_CZ.UTF-8" 2>/dev/null || true
    localedef -i cs_CZ -f ISO-8859-2 "$scratch/locales/cs_CZ.ISO-8859-2" 2>/dev/null || true
    # shellcheck disable=SC1111 # the Czech message's own quotation marks
    while IFS='|' read -r locale encoding expected; do
        status=0
        (cd "$scratch" && env -i PATH=/usr/bin:/bin LOCPATH="$scratch/locales" LC_ALL="$locale" "$program" \
            --check missing >"$scratch/out" 2>"$scratch/err") || status=$?
        [ "$status" -eq 1 ] || fail "--check under $locale: exit status $status: $(cat "$scratch/err")"
        iconv -f "$encoding" -t UTF-8 "$scratch/out" >"$scratch/decoded" ||
            fail "--check under $locale: not $encoding: $(cat "$scratch/out")"
        grep -qF -- "$expected" "$scratch/decoded" ||
            fail "--check under $locale: no '$expected' in: $(cat "$scratch/decoded")"
        echo "ok: --check under $locale: $expected"
    done <<EOF_CASES
C.UTF-8|UTF-8|Cannot open file "$scratch/missing/StPoleInstr.txt". No such file or directory.
cs_CZ.UTF-8|UTF-8|Soubor „$scratch/missing/StPoleInstr.txt“ nelze otevřít. Adresář nebo soubor neexistuje.
cs_CZ.ISO-8859-2|ISO-8859-2|Soubor ,,$scratch/missing/StPoleInstr.txt" nelze otevřít. Adresář nebo soubor neexistuje.
cs_CZ.ISO-8859-2|ISO-8859-2|Kontrola souborů programu ve složce $scratch/missing
EOF_CASES
else
    echo "skipped: the report's language and encoding (no localedef or no cs_CZ locale source)"
fi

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
a Wayland display, the library's own line held back|WAYLAND_DISPLAY=wayland-9|the display WAYLAND_DISPLAY="wayland-9" does not answer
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

# An option the drill does not know, a second folder or a folder without --check: one line on
# the standard error naming it, status 2, and neither a window (there is no display to open one
# on, which would end with status 1) nor a check (there is a folder with problems right here).
while IFS='|' read -r case_name arguments expected; do
    read -r -a words <<<"$arguments"
    status=0
    (cd "$scratch/blank" && env -i PATH=/usr/bin:/bin HOME="$scratch" "$program" "${words[@]}" \
        >"$scratch/out" 2>"$scratch/err") || status=$?
    [ "$status" -eq 2 ] || fail "$case_name: exit status $status: $(cat "$scratch/out" "$scratch/err")"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$case_name: not one line on stderr: $(cat "$scratch/err")"
    grep -qF -- "$expected" "$scratch/err" || fail "$case_name: no '$expected' in: $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "$case_name: wrote to stdout: $(cat "$scratch/out")"
    echo "ok: $case_name is refused"
done <<EOF_CASES
a near miss of --help|-h|unknown option "-h"
another near miss|-help|unknown option "-help"
--Help|--Help|unknown option "--Help"
--versions|--versions|unknown option "--versions"
an unknown option after --check|--check --dd|unknown option "--dd"
an unknown option before a valid one|--dd --version|unknown option "--dd"
a second folder|--check . ../shipped|a second folder, "../shipped"
a folder without --check|../shipped|an argument that is no option, "../shipped"
EOF_CASES

# Every form of naming the folder checks that folder, not the current one.
for arguments in "--check ../blank" "--check -- ../blank" "--check=../blank" "../blank --check"; do
    read -r -a words <<<"$arguments"
    status=0
    (cd "$scratch/shipped" && "$program" "${words[@]}" >"$scratch/out" 2>"$scratch/err") || status=$?
    [ "$status" -eq 1 ] || fail "$arguments: exit status $status: $(cat "$scratch/err")"
    head -n1 "$scratch/out" | grep -qF "$scratch/blank" || fail "$arguments checked: $(head -n1 "$scratch/out")"
    echo "ok: $arguments checks the folder named"
done

# Memory running out while the files are read is the program's failure, not the file's: one
# line on the standard error and status 2. The address space is bounded just above what the
# program needs to start, found step by step, and the help text is near the 4 MB limit.
mkdir "$scratch/large"
cp "$source_data"/* "$scratch/large/"
awk 'BEGIN { for (i = 0; i < 33000; i++) print "Řádek nápovědy, který se opakuje, a znovu, a znovu, a stále znovu, dokud nedojde paměť." }' \
    >"$scratch/large/TyvorelNapoveda.txt"
limit=40000
while [ "$limit" -lt 400000 ] && ! (ulimit -v "$limit" && "$program" --version >/dev/null 2>&1); do
    limit=$((limit + 2000))
done
if [ "$limit" -ge 400000 ]; then
    # A sanitizer's shadow memory does not start under any such bound.
    echo "skipped: memory running out (the program does not start with its address space bounded)"
else
    status=0
    (cd "$scratch/large" && ulimit -v "$limit" && "$program" --check >"$scratch/out" 2>"$scratch/err") || status=$?
    [ "$status" -eq 2 ] || fail "--check with memory bounded to $limit KiB: exit status $status: $(cat "$scratch/err")"
    { [ "$(wc -l <"$scratch/err")" -eq 1 ] &&
        grep -qF "checking the files (--check) failed: out of memory" "$scratch/err"; } ||
        fail "--check with memory bounded to $limit KiB said: $(cat "$scratch/err")"
    echo "ok: memory running out at $limit KiB: $(cat "$scratch/err")"
fi

# An answer that cannot be written, to a full device or to a closed standard output: one line
# on the standard error, status 2, as for any failure of the program's own.
for option in --version --check; do
    for target in full closed; do
        status=0
        if [ "$target" = full ]; then
            (cd "$scratch/shipped" && "$program" "$option" >/dev/full 2>"$scratch/err") || status=$?
        else
            (cd "$scratch/shipped" && "$program" "$option" >&- 2>"$scratch/err") || status=$?
        fi
        [ "$status" -eq 2 ] || fail "$option to a $target output: exit status $status"
        { [ "$(wc -l <"$scratch/err")" -eq 1 ] && grep -qF "could not be written to the standard output" "$scratch/err"; } ||
            fail "$option to a $target output said: $(cat "$scratch/err")"
        echo "ok: $option to a $target output: $(cat "$scratch/err")"
    done
done
