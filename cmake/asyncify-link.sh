#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the link given as arguments and fails it where the optimiser found a name of the
# asyncify list in no function: that name has gone stale, and a box on its path would abort.
log=$(mktemp) || exit 1
"$@" 2>"$log"
status=$?
cat "$log" >&2
if grep -q 'list contained a non-matching pattern' "$log"; then
    echo "error: cmake/asyncify-functions.txt names a function the program no longer has" >&2
    status=1
fi
rm -f "$log"
exit $status
