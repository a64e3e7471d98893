#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lintian, pedantic tags and explanations included, finds nothing in the package: every tag
# is fixed or overridden in the package, each override under a comment that gives its reason.
# Usage: test-lintian.sh PACKAGES
set -euo pipefail
packages=$1
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"
command -v lintian >/dev/null || fail "lintian missing (package lintian)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$(package_in "$packages/current")

status=0
lintian -i -I --pedantic --fail-on error,warning,info,pedantic,experimental "$deb" \
    >"$scratch/report" 2>&1 || status=$?
case $status in
    0) ;;
    2) cat "$scratch/report" >&2
       fail "lintian reports $(grep -cE '^[EWIPX]: ' "$scratch/report") tags" ;;
    *) cat "$scratch/report" >&2
       fail "lintian failed to run, status $status" ;;
esac

dpkg-deb -x "$deb" "$scratch/root"
overrides=$scratch/root/usr/share/lintian/overrides/tyvorel
if [ -f "$overrides" ]; then
    awk '/^#/ { reason = 1; next }
         /^[^#[:space:]]/ { if (!reason) { print "override without a reason: " $0; bad = 1 } reason = 0 }
         END { exit bad }' "$overrides" >&2 || fail "every override needs a comment above it"
fi
echo "lintian: no tags in $(basename "$deb")"
