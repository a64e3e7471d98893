#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With dpkg's flags on, every compilation optimises at dpkg's level and at no other: the build
# type's own -O would come later on the command line and win.
# Usage: test-build-flags.sh COMPILE_COMMANDS_JSON
set -euo pipefail
commands=$1
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"

expected=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS | grep -oE -- '(^| )-O[0-9sgz]?( |$)' | tr -d ' ')
[ -n "$expected" ] || fail "dpkg-buildflags gives no -O option"
count=0
while IFS= read -r line; do
    levels=$(grep -oE -- ' -O[0-9sgz]?( |")' <<<"$line" | tr -d ' "' | paste -sd' ')
    [ "$levels" = "$expected" ] || fail "a compilation optimises with '$levels', not '$expected' alone: $line"
    count=$((count + 1))
done < <(grep '"command":' "$commands")
[ "$count" -gt 0 ] || fail "no compilation in $commands"
echo "ok: all $count compilations use $expected alone"
