#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cross-built program as a Windows lab meets it, under Wine: --help and --version reach the
# console; the window opens on an X server with a window manager, titled, with its pale-yellow
# answer boxes, and a check made with the keyboard alone colours every box; with the instructions
# missing the error box comes first and in front, start after start; the MSI installs silently
# for every user, tyvorel.com gives a batch file the check's report and exit code, a repair puts
# back a deleted file and keeps an edited one, an upgrade keeps it too, and removal is silent.
# Usage: program.sh WINE_RUN PROGRAM.exe DATA_DIR MSI SCREENSHOT MAKE_PACKAGES
#   MAKE_PACKAGES VERSION MSI ZIP STAGE_DIR makes the packages again, here at a later version.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    for tool in xvfb-run openbox xwininfo xdotool convert msiinfo; do
        command -v "$tool" >/dev/null || { echo "program.sh: $tool is missing (scripts/build-windows installs it)"; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$@"
fi
shift
wine_run=$1 program=$2 data=$3 msi=$4 screenshot=$5 make_packages=$6

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
# A prefix of its own: what the MSI installs must not linger for the next run.
work=$(mktemp -d)
export TYVOREL_WINEPREFIX=$work/wine WINEPREFIX=$work/wine
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$wineserver" -k 2>/dev/null; rm -rf "$work"' EXIT

windows_path() { echo "Z:${1//\//\\}"; }

# --- The command line, from a console ---
if "$wine_run" "$program" --version 2>/dev/null | tr -d '\r' | grep -q "^tyvorel [0-9]"; then
    pass "--version answers on the standard output"
else
    fail "--version gave no version line"
fi
if "$wine_run" "$program" --help 2>/dev/null | tr -d '\r' | grep -q "^Usage: tyvorel"; then
    pass "--help answers on the standard output"
else
    fail "--help gave no usage"
fi

# Czech for a user whose Windows speaks Czech, with where the installer put the files.
help_cs=$(LC_ALL=cs_CZ.UTF-8 "$wine_run" "$program" --help 2>/dev/null | tr -d '\r') || true
if grep -q "^Použití: tyvorel" <<<"$help_cs" && grep -qF 'C:\ProgramData\tyvorel' <<<"$help_cs"; then
    pass "--help in Czech for a Czech user, naming C:\\ProgramData\\tyvorel"
else
    fail "--help for a Czech user: $(head -1 <<<"$help_cs")"
fi
# A folder that cannot be entered: the system's own reason, trimmed to sit in the sentence.
status=0
missing=$(LC_ALL=en_US.UTF-8 "$wine_run" "$program" --check 'C:\nenalezeno' 2>/dev/null | tr -d '\r') || status=$?
if [ "$status" = 1 ] && grep -qE '^Cannot open folder "C:\\nenalezeno": [A-Z][^.]*[^. ]$' <<<"$missing" \
    && ! grep -qiE ': (no error|success)' <<<"$missing"; then
    pass "--check of a missing folder: \"$missing\", exit 1"
else
    fail "--check of a missing folder (exit $status): $missing"
fi
# The shipped files pass, every path shown with backslashes.
status=0
report=$("$wine_run" "$program" --check "$(windows_path "$data")" 2>/dev/null | tr -d '\r') || status=$?
if [ "$status" = 0 ] && grep -qF "in $(windows_path "$data")" <<<"$report" && ! grep -q "^Z:.*/" <<<"$report" \
    && grep -qF "$(windows_path "$data")\TyvorObsahCombo.txt" <<<"$report"; then
    pass "--check of the shipped files: passed, paths with backslashes"
else
    fail "--check of the shipped files (exit $status): $(head -3 <<<"$report")"
fi
# A folder whose name the ANSI code page cannot hold: the command line's own text reaches it.
# Wine reads the host's arguments in the host's locale, so it must be one the host has.
unicode_folder="$work/třída-жёлтый"
cp -r "$data" "$unicode_folder"
status=0
report=$(LC_ALL=C.UTF-8 "$wine_run" "$program" --check "$(windows_path "$unicode_folder")" 2>/dev/null \
    | tr -d '\r') || status=$?
if [ "$status" = 0 ] && grep -qF "in $(windows_path "$unicode_folder")" <<<"$report"; then
    pass "--check of a folder named beyond the code page"
else
    fail "--check of a folder named beyond the code page (exit $status): $(head -1 <<<"$report")"
fi

# A file without a mark in the code page of an English Windows: the report names that one.
mkdir "$work/cp1252"
cp "$data"/*.txt "$work/cp1252/"
printf 'Pokyny pro \xe9l\xe8ve\r\n' >"$work/cp1252/StPoleInstr.txt"
status=0
report=$(LC_ALL=en_US.UTF-8 "$wine_run" "$program" --check "$(windows_path "$work/cp1252")" 2>/dev/null \
    | tr -d '\r') || status=$?
if [ "$status" = 1 ] && grep -q "encoding: Windows-1252; lines: 1" <<<"$report" \
    && grep -q 'so read as Windows-1252.*"Pokyny pro élève"' <<<"$report" && ! grep -q 1250 <<<"$report"; then
    pass "--check names the system's code page, Windows-1252"
else
    fail "--check of a Windows-1252 file (exit $status): $(grep -m2 -i 'windows-12' <<<"$report")"
fi

# --- The window ---
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Started on drive C:, as the Start-menu entry starts it: what the window draws with is what
# Windows (here Wine, whose prefix has no Tahoma) has, not a font file found on the host.
lab="$WINEPREFIX/drive_c/trida"
mkdir -p "$lab"
cp "$data"/*.txt "$lab"/
started=$(date +%s.%N)
(cd "$lab" && exec "$wine_run" "$program") >"$work/program.log" 2>&1 &
pid=$!
id=""
for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name '^Tyvorel datových typů$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
if [ -z "$id" ]; then
    fail "no window titled \"Tyvorel datových typů\" within 60 s"
    cat "$work/program.log"
else
    echo "window shown after $(awk -v start="$started" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - start }') s"
    pass "window titled \"Tyvorel datových typů\""
fi

# Pixels of one colour in the window's image.
count() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h)]' info:; }

if [ -n "$id" ]; then
    # The boxes are painted at once, the row numbers and the credit by timers: a few seconds,
    # longer on a busy machine.
    sleep 3
    for _ in $(seq 20); do
        import -window "$id" "$work/before.png"
        prompt=$(count "$work/before.png" '#FFFFC8')
        [ "$prompt" -le 22000 ] || break
        sleep 0.5
    done
    # 22 boxes of some 150 x 20 pixels; a few thousand at the least.
    if [ "$prompt" -gt 22000 ]; then pass "pale-yellow answer boxes ($prompt pixels)"; else fail "pale-yellow boxes: $prompt pixels"; fi

    # The check through the keyboard: from the first answer box, Shift+Tab goes round to the
    # check button, and Space presses it. No answer is chosen, so every box turns pale red.
    xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
    sleep 0.5
    xdotool key --window "$id" shift+Tab
    sleep 0.3
    xdotool key --window "$id" space
    for _ in $(seq 30); do
        sleep 0.5
        import -window "$id" "$work/after.png"
        wrong=$(count "$work/after.png" '#FFC8C8')
        prompt=$(count "$work/after.png" '#FFFFC8')
        [ "$wrong" -le 22000 ] || [ "$prompt" -ge 1000 ] || break
    done
    if [ "$wrong" -gt 22000 ] && [ "$prompt" -lt 1000 ]; then
        pass "check by keyboard: every box pale red ($wrong pixels)"
    else
        fail "check by keyboard: $wrong pale-red and $prompt pale-yellow pixels"
    fi
    # The report takes the help's place in the note area: its pixels change.
    note() { convert "$1" -crop 360x340+410+40 +repage "$2"; }
    note "$work/before.png" "$work/note-before.png"
    note "$work/after.png" "$work/note-after.png"
    changed=$(compare -metric AE "$work/note-before.png" "$work/note-after.png" null: 2>&1 || true)
    if [ "${changed%%.*}" -gt 2000 ] 2>/dev/null; then
        pass "the report replaces the help ($changed pixels changed)"
    else
        fail "the note area after the check: ${changed:-no answer} pixels changed"
    fi
    cp "$work/after.png" "$screenshot"
    import -window root "${screenshot%.png}-screen.png"
fi
kill "$pid" 2>/dev/null || true
"$wine_run" wineboot --end-session >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
kill "$wm" 2>/dev/null || true

# --- The error box at start ---
# The instructions missing: construction stops there, and the box naming the file is shown, in
# front and with the focus, before the window; once it is closed the window follows. Ten starts,
# since a box that comes up only sometimes is the fault to catch.
mkdir "$lab/../bez-pokynu"
cp "$data"/TyvorObsahCombo.txt "$data"/TyvorelNapoveda.txt "$lab/../bez-pokynu/"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
boxes_seen=0
for start in $(seq 10); do
    (cd "$lab/../bez-pokynu" && exec "$wine_run" "$program") >"$work/box.log" 2>&1 &
    pid=$!
    box="" active="" window_first=""
    for _ in $(seq 300); do
        box=$(xdotool search --onlyvisible --name '^Tyvorel$' 2>/dev/null | head -1 || true)
        [ -n "$window_first" ] || window_first=$(xdotool search --onlyvisible --name '^Tyvorel datových typů$' 2>/dev/null | head -1 || true)
        [ -z "$box" ] || break
        sleep 0.1
    done
    if [ -n "$box" ]; then
        for _ in $(seq 50); do
            active=$(xdotool getactivewindow 2>/dev/null || true)
            [ "$active" != "$box" ] || break
            sleep 0.1
        done
    fi
    if [ -z "$box" ]; then
        fail "start $start without the instructions: no box titled \"Tyvorel\" within 30 s"
    elif [ -n "$window_first" ]; then
        fail "start $start without the instructions: the window was shown before the box"
    elif [ "$active" != "$box" ]; then
        fail "start $start without the instructions: the box is not the active window"
    else
        # Closed with the keyboard, the box gives way to the window.
        xdotool key Return
        window=""
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --name '^Tyvorel datových typů$' 2>/dev/null | head -1 || true)
            [ -z "$window" ] || break
            sleep 0.1
        done
        if [ -n "$window" ]; then
            boxes_seen=$((boxes_seen + 1))
        else
            fail "start $start without the instructions: no window after the box was closed"
        fi
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
[ "$boxes_seen" != 10 ] || pass "without the instructions, 10 starts of 10: the box first, active, then the window"
kill "$wm" 2>/dev/null || true
wait "$wm" 2>/dev/null || true
"$wine_run" wineboot --end-session >/dev/null 2>&1 || true

# --- The MSI ---
drive_c=$WINEPREFIX/drive_c
program_files="$drive_c/Program Files/Tyvorel"
program_data="$drive_c/ProgramData/tyvorel"
start_menu="Microsoft/Windows/Start Menu/Programs/Tyvorel.lnk"
shortcut="$drive_c/ProgramData/$start_menu"
msiexec() { "$wine_run" msiexec "$@" >/dev/null 2>&1; }

# Per machine: ALLUSERS=1 in the package itself, and the shortcut in ProgramMenuFolder, which
# Windows then resolves to the all-users programs menu.
property=$(msiinfo export "$msi" Property | tr -d '\r')
shortcut_row=$(msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F'\t' '$1 == "TyvorelShortcut"')
if grep -qx $'ALLUSERS\t1' <<<"$property" && [ "$(cut -f2 <<<"$shortcut_row")" = ProgramMenuFolder ]; then
    pass "the package installs per machine (ALLUSERS 1) with its shortcut in ProgramMenuFolder"
else
    fail "the package's tables: $(grep ALLUSERS <<<"$property" || echo no ALLUSERS), shortcut in $(cut -f2 <<<"$shortcut_row")"
fi

if msiexec /i "$(windows_path "$msi")" /qn \
    && [ -f "$program_files/tyvorel.exe" ] && [ -f "$program_files/tyvorel.com" ] \
    && [ -f "$program_data/TyvorObsahCombo.txt" ] \
    && [ -f "$program_data/TyvorelNapoveda.txt" ] && [ -f "$program_data/StPoleInstr.txt" ]; then
    pass "silent install: program and data files"
else
    fail "silent install"
    # shellcheck disable=SC2012 # shown to a reader, not parsed
    ls -R "$program_files" "$program_data" 2>&1 | head
fi

# Wine 8's installer takes ProgramMenuFolder from the installing user's profile whatever
# ALLUSERS says (its msi/package.c: "FIXME: set to AllUsers profile path if ALLUSERS is set"),
# so there the shortcut is looked for in that user's menu as well, and where it is is told.
# shellcheck disable=SC2012 # the one profile Wine made, whose name is plain
user_shortcut=$(ls "$drive_c"/users/*/AppData/Roaming/"$start_menu" 2>/dev/null | head -1 || true)
if [ -f "$shortcut" ]; then
    pass "Start-menu shortcut in the all-users menu: C:\\ProgramData\\${start_menu//\//\\}"
elif [ -n "$user_shortcut" ]; then
    echo "NOTE: Wine put the shortcut in the installing user's menu: ${user_shortcut#"$drive_c"/}"
    shortcut=$user_shortcut
else
    fail "no Start-menu shortcut"
fi
if [ -f "$shortcut" ] && strings -el "$shortcut" | grep -qx 'C:\\ProgramData\\tyvorel\\\?' \
    && strings -el "$shortcut" | grep -q 'tyvorel.exe'; then
    pass "Start-menu shortcut starts the program in C:\\ProgramData\\tyvorel"
else
    fail "Start-menu shortcut: ${shortcut:-none}"
fi

# A lab's administrator vets the teachers' files from a batch file, as README says: the console
# companion waits, the report lands in the file and ERRORLEVEL tells the outcome. Once for the
# shipped files, once for a folder whose instructions are a folder.
admin="$drive_c/admin"
mkdir -p "$admin/vadna"
cp "$data"/TyvorObsahCombo.txt "$data"/TyvorelNapoveda.txt "$admin/vadna/"
mkdir "$admin/vadna/StPoleInstr.txt"
printf '%s\r\n' '@echo off' \
    '"C:\Program Files\Tyvorel\tyvorel.com" --check C:\ProgramData\tyvorel > kontrola.txt' \
    'echo shipped %ERRORLEVEL%' \
    '"C:\Program Files\Tyvorel\tyvorel.com" --check C:\admin\vadna > vadna.txt' \
    'echo broken %ERRORLEVEL%' \
    '"C:\Program Files\Tyvorel\tyvorel" --version' \
    'echo version %ERRORLEVEL%' >"$admin/kontrola.bat"
codes=$(cd "$admin" && "$wine_run" cmd /c kontrola.bat 2>/dev/null | tr -d '\r') || true
report=$(tr -d '\r' <"$admin/kontrola.txt" 2>/dev/null || true)
if grep -qx 'shipped 0' <<<"$codes" && grep -qF 'C:\ProgramData\tyvorel\TyvorObsahCombo.txt' <<<"$report" \
    && grep -qF 'C:\ProgramData\tyvorel\StPoleInstr.txt' <<<"$report"; then
    pass "batch file: tyvorel.com --check of the installed files, exit 0 and the report in kontrola.txt"
else
    fail "batch file, installed files: $(tr '\n' ' ' <<<"$codes"); kontrola.txt: $(head -2 <<<"$report")"
fi
broken=$(tr -d '\r' <"$admin/vadna.txt" 2>/dev/null || true)
if grep -qx 'broken 1' <<<"$codes" && grep -qF 'C:\admin\vadna\StPoleInstr.txt' <<<"$broken"; then
    pass "batch file: tyvorel.com --check of a folder with a problem, exit 1 and the report"
else
    fail "batch file, a folder with a problem: $(tr '\n' ' ' <<<"$codes"); vadna.txt: $(head -2 <<<"$broken")"
fi
if grep -q '^tyvorel [0-9]' <<<"$codes" && grep -qx 'version 0' <<<"$codes"; then
    pass "\"tyvorel\" without its extension runs tyvorel.com, which prints and waits"
else
    fail "\"tyvorel --version\" in a batch file: $(tr '\n' ' ' <<<"$codes")"
fi

# A repair as README gives it: a deleted file comes back, an edited one stays as it is.
sleep 1
printf 'Pokyny upravené učitelem\r\n' >"$program_data/StPoleInstr.txt"
rm "$program_data/TyvorelNapoveda.txt"
if msiexec /i "$(windows_path "$msi")" REINSTALL=ALL REINSTALLMODE=omus /qn \
    && cmp -s "$data/TyvorelNapoveda.txt" "$program_data/TyvorelNapoveda.txt" \
    && grep -q 'upravené učitelem' "$program_data/StPoleInstr.txt"; then
    pass "repair (REINSTALL=ALL REINSTALLMODE=omus): the deleted file is back, the edited one kept"
else
    fail "repair: $(ls "$program_data"); StPoleInstr.txt: $(head -c 60 "$program_data/StPoleInstr.txt")"
fi

# A later version goes over the teacher's edited file.
later=$work/later.msi
sh "$make_packages" 99.0.0 "$later" "$work/later.zip" "$work/stage" >/dev/null
if msiexec /i "$(windows_path "$later")" /qn && grep -q 'upravené učitelem' "$program_data/StPoleInstr.txt" \
    && [ -f "$program_files/tyvorel.exe" ] && cmp -s "$data/TyvorObsahCombo.txt" "$program_data/TyvorObsahCombo.txt"; then
    pass "upgrade keeps the edited file and the others"
else
    fail "upgrade: $(head -c 80 "$program_data/StPoleInstr.txt" 2>&1)"
fi
products=$("$wine_run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' | grep -c 'DisplayName.*Tyvorel' || true)
if [ "$products" = 1 ]; then
    pass "one product installed after the upgrade"
else
    fail "$products products named Tyvorel after the upgrade"
fi

if msiexec /x "$(windows_path "$later")" /qn && [ ! -e "$program_files/tyvorel.exe" ] \
    && [ ! -e "$program_files/tyvorel.com" ] && [ ! -e "$shortcut" ] \
    && [ ! -e "$program_data/TyvorObsahCombo.txt" ]; then
    pass "silent removal"
else
    fail "silent removal"
fi

echo "$failures failed"
[ "$failures" = 0 ]
