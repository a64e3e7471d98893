#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into OUT/current, the same tree as a later version into
# OUT/upgrade, which an upgrade installs over the first, and a version later still whose
# instructions file differs from the shipped one into OUT/changed.
# Usage: make-test-packages.sh CPACK BUILD_DIR OUT
set -euo pipefail
cpack=$1 build=$2 out=$3
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out/current" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
version=$(dpkg-deb -f "$(package_in "$out/current")" Version)
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out/upgrade" \
    -D CPACK_PACKAGE_VERSION="$version+upgrade1" >"$out/cpack-upgrade.log" 2>&1 ||
    { cat "$out/cpack-upgrade.log" >&2; fail "cpack -G DEB of the later version failed"; }
rm -rf "$out"/*/_CPack_Packages
upgrade_version=$(dpkg-deb -f "$(package_in "$out/upgrade")" Version)
dpkg --compare-versions "$upgrade_version" gt "$version" ||
    fail "the later package has version $upgrade_version, not later than $version"

# The later package, unpacked, its instructions changed as a new release would change them,
# and packed again under a later version.
unpacked=$out/changed-tree
dpkg-deb -R "$(package_in "$out/upgrade")" "$unpacked"
instructions=etc/tyvorel/StPoleInstr.txt
[ -f "$unpacked/$instructions" ] || fail "the package holds no $instructions"
printf 'Nov\xc3\xa1 verze pokyn\xc5\xaf.\n' >>"$unpacked/$instructions"
(cd "$unpacked" && md5sum "$instructions") >"$out/changed.md5"
sed -i "s|^[0-9a-f]*  $instructions\$|$(cat "$out/changed.md5")|" "$unpacked/DEBIAN/md5sums"
grep -qxF "$(cat "$out/changed.md5")" "$unpacked/DEBIAN/md5sums" || fail "md5sums of the changed package not updated"
sed -i "s/^Version: .*/Version: $version+upgrade2/" "$unpacked/DEBIAN/control"
mkdir -p "$out/changed"
dpkg-deb --root-owner-group -b "$unpacked" "$out/changed/tyvorel_$version+upgrade2_$(dpkg --print-architecture).deb" \
    >"$out/changed.log" 2>&1 || { cat "$out/changed.log" >&2; fail "dpkg-deb -b of the changed package failed"; }
rm -rf "$unpacked" "$out/changed.md5"
echo "built $(basename "$(package_in "$out/current")"), $(basename "$(package_in "$out/upgrade")")" \
    "and $(basename "$(package_in "$out/changed")")"
