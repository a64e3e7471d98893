#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package's declared dependencies, conffiles and contents, and starts the
# unpacked program from the folder its desktop entry names.
# Usage: test-deb.sh PACKAGES APP_ID VERSION
set -euo pipefail
packages=$1 app_id=$2 version=$3
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$(package_in "$packages/current")

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
# The platform plugins are loaded at run time, unseen by dpkg-shlibdeps: whichever package
# holds the xcb plugin on this system must be a declared dependency.
xcb_plugin_package=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | cut -d: -f1 | head -n1)
for needed in libqt6widgets6 "$xcb_plugin_package" fonts-wine fonts-liberation2; do
    [[ ", $depends," =~ [\ ,]${needed}[\ ,] ]] || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "Section is not education"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"

# Every data file, and nothing else, is a conffile: dpkg keeps a teacher's edits of these.
data_folder=/etc/tyvorel
dpkg-deb -e "$deb" "$scratch/control"
expected_conffiles=$(printf "$data_folder/%s\n" "${data_names[@]}" | sort)
[ "$(sort "$scratch/control/conffiles")" = "$expected_conffiles" ] ||
    fail "conffiles are '$(cat "$scratch/control/conffiles")', expected '$expected_conffiles'"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
check_data_folder "$root$data_folder"
check_icons "$root/usr/share"
# The tree check also matches the metainfo's launchable to the desktop entry; it passes a
# tree without metainfo, hence the first check.
[ -f "$root/usr/share/metainfo/$app_id.metainfo.xml" ] || fail "package has no metainfo $app_id.metainfo.xml"
check_appstream_valid validate-tree "$root"

program=/usr/libexec/tyvorel/tyvorel
entry=$root/usr/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "package has no desktop entry $app_id.desktop"
check_desktop_entry_valid "$entry"
[ "$(desktop_value "$entry" Exec)" = tyvorel ] || fail "Exec=$(desktop_value "$entry" Exec), expected tyvorel"
[ "$(desktop_value "$entry" Path)" = $data_folder ] || fail "Path=$(desktop_value "$entry" Path), expected $data_folder"
# Qt names the window's class after the program's file, which docks match to this key.
[ "$(desktop_value "$entry" StartupWMClass)" = "$(basename "$program")" ] ||
    fail "StartupWMClass=$(desktop_value "$entry" StartupWMClass) does not name the window's class $(basename "$program")"
launcher=$root/usr/bin/tyvorel
[ -x "$launcher" ] || fail "no tyvorel command"
grep -qF "$program" "$launcher" || fail "the tyvorel command does not run $program: $(cat "$launcher")"

# The latest changelog entry is this very version.
gzip -dc "$root/usr/share/doc/tyvorel/changelog.gz" >"$scratch/changelog"
changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's latest entry is $changelog_version, the package $version"

# Built with no run path, it can only find the system's libraries.
! readelf -d "$root$program" | grep -qE 'RPATH|RUNPATH' || fail "program carries a run path: $(readelf -d "$root$program" | grep -E 'RPATH|RUNPATH')"
libraries=$(ldd "$root$program")
! grep -q 'not found' <<<"$libraries" || fail "unresolved libraries: $libraries"
! grep '=>' <<<"$libraries" | grep -vqE '=> /(usr/)?lib' || fail "libraries from outside the system: $libraries"

check_program_starts "$root$program" "$root$data_folder" "$scratch"
echo "$(basename "$deb"): Depends: $depends"
