#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built tree under a prefix with a space in it and checks what a desktop and a
# terminal would use: the command and the program, the data folder, the icons, the menu
# entry and metainfo, the manual page, and in which folder the command runs the drill.
# Usage: test-install.sh CMAKE BUILD_DIR APP_ID VERSION
set -euo pipefail
cmake=$1 build=$2 app_id=$3 version=$4
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/lab machine"

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

launcher=$prefix/bin/tyvorel
program=$prefix/libexec/tyvorel/tyvorel
data_folder=$prefix/etc/tyvorel
[ -x "$launcher" ] || fail "command not installed"
[ -x "$program" ] || fail "program not installed"
check_data_folder "$data_folder"
check_icons "$prefix/share"
check_appstream_valid validate "$prefix/share/metainfo/$app_id.metainfo.xml"
for document in man/man1/tyvorel.1.gz man/cs/man1/tyvorel.1.gz doc/tyvorel/copyright doc/tyvorel/changelog.gz; do
    [ -s "$prefix/share/$document" ] || fail "$document not installed"
done

entry=$prefix/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "desktop entry $app_id.desktop not installed"
check_desktop_entry_valid "$entry"
exec_line=$(desktop_value "$entry" Exec)
path_line=$(desktop_value "$entry" Path)
# Outside the search path the entry names the command, quoted: the prefix has a space.
[ "$exec_line" = "\"$launcher\"" ] || fail "Exec=$exec_line does not name the installed command"
[ "$path_line" = "$data_folder" ] || fail "Path=$path_line is not the installed data folder"

# Started from the menu: in the entry's folder, the drill runs there and keeps running.
check_program_starts "$launcher" "$path_line" "$scratch"
# Typed in a terminal, wherever the user is. The launcher's quoting meets the space here.
check_start_folder_rule "$launcher" "$program" "$data_folder" "$scratch"
# The command hands its arguments on: the two options answer from any folder, with no display.
empty=$(mktemp -d "$scratch/empty.XXXXXX")
(cd "$empty" && check_information_option "$launcher" --version "tyvorel $version" "$scratch")
(cd "$empty" && check_information_option "$launcher" --help "Usage: tyvorel [--help | --version | --check [FOLDER]]" "$scratch")
# --check looks at the files the drill would read there: the installed ones, which pass.
(cd "$empty" && check_information_option "$launcher" --check "Checking the drill's files in $data_folder" "$scratch")
# A folder given to --check is taken from where the user is, not from the data folder.
mkdir "$empty/mine"
cp "$data_folder"/* "$empty/mine/"
sed -i '7s/.*//' "$empty/mine/TyvorObsahCombo.txt"
for arguments in "--check mine" "--check=mine" "--check -- mine" "mine --check"; do
    read -r -a words <<<"$arguments"
    status=0
    (cd "$empty" && env -i PATH=/usr/bin:/bin HOME="$scratch" "$launcher" "${words[@]}" >"$scratch/out" 2>&1) ||
        status=$?
    [ "$status" -eq 1 ] || fail "$arguments on a list with a blank line exited $status: $(cat "$scratch/out")"
    [ "$(head -n1 "$scratch/out")" = "Checking the drill's files in $empty/mine" ] ||
        fail "$arguments from $empty checked elsewhere: $(head -n1 "$scratch/out")"
    grep -qF "$empty/mine/TyvorObsahCombo.txt, line 7: blank" "$scratch/out" ||
        fail "$arguments did not name the blank line: $(cat "$scratch/out")"
done
echo "ok: the command's --check checks the data folder, or the folder given, from where the user is"
echo "install tree under '$prefix' is complete and starts"
