#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks its declared dependencies and contents, and starts
# the unpacked program from the folder its desktop entry names.
# Usage: test-deb.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2
source "$(dirname "$0")/test-lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$scratch"/out/tyvorel_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tyvorel_<version>_<arch>.deb, found: $(ls "$scratch/out")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
# The platform plugins are loaded at run time, unseen by dpkg-shlibdeps: whichever package
# holds the xcb plugin on this system must be a declared dependency.
xcb_plugin_package=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | cut -d: -f1 | head -n1)
for needed in libqt6widgets6 "$xcb_plugin_package" fonts-wine fonts-liberation2; do
    [[ ", $depends," =~ [\ ,]$needed[\ ,] ]] || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "Section is not education"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
entry=$root/usr/share/applications/tyvorel.desktop
[ -f "$entry" ] || fail "package has no desktop entry"
check_desktop_entry_valid "$entry"
exec_line=$(desktop_value "$entry" Exec)
path_line=$(desktop_value "$entry" Path)
[ "$exec_line" = /usr/bin/tyvorel ] || fail "Exec=$exec_line, expected /usr/bin/tyvorel"
[ "$path_line" = /usr/share/tyvorel ] || fail "Path=$path_line, expected /usr/share/tyvorel"
check_data_folder "$root$path_line"
check_icons "$root/usr/share"

program=$root$exec_line
# Built with no run path, it can only find the system's libraries.
! readelf -d "$program" | grep -qE 'RPATH|RUNPATH' || fail "program carries a run path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
libraries=$(ldd "$program")
! grep -q 'not found' <<<"$libraries" || fail "unresolved libraries: $libraries"
! grep '=>' <<<"$libraries" | grep -vqE '=> /(usr/)?lib' || fail "libraries from outside the system: $libraries"

check_program_starts "$program" "$root$path_line" "$scratch"
echo "$(basename "$deb"): Depends: $depends"
