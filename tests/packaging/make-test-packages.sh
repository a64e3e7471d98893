#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into OUT/current, and the same tree as a later version into
# OUT/upgrade, which an upgrade installs over the first.
# Usage: make-test-packages.sh CPACK BUILD_DIR OUT
set -euo pipefail
cpack=$1 build=$2 out=$3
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
echo "built $(basename "$(package_in "$out/current")") and $(basename "$(package_in "$out/upgrade")")"
