#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built tree under a prefix with a space in it and checks what a desktop
# would use: the program, its data folder, the icons and a desktop entry pointing at both.
# Usage: test-install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
source "$(dirname "$0")/test-lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/lab machine"

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

[ -x "$prefix/bin/tyvorel" ] || fail "program not installed"
check_data_folder "$prefix/share/tyvorel"
check_icons "$prefix/share"

entry=$prefix/share/applications/tyvorel.desktop
[ -f "$entry" ] || fail "desktop entry not installed"
check_desktop_entry_valid "$entry"
exec_line=$(desktop_value "$entry" Exec)
path_line=$(desktop_value "$entry" Path)
# The prefix has a space, so the program's path must be quoted to stay one argument.
[ "$exec_line" = "\"$prefix/bin/tyvorel\"" ] || fail "Exec=$exec_line does not name the installed program"
[ "$path_line" = "$prefix/share/tyvorel" ] || fail "Path=$path_line is not the installed data folder"

check_program_starts "$prefix/bin/tyvorel" "$path_line" "$scratch"
echo "install tree under '$prefix' is complete and starts"
