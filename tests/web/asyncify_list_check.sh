#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The link of the web build fails when the asyncify list names a function the program does
# not have (cmake/asyncify-link.sh). This links a two-function program with a list that fits
# and with one holding a stale name: the first must link, the second must fail, so a linker
# whose warning reads differently cannot leave a stale list unnoticed.
# Arguments: the link launcher, then the compiler.
set -u
launcher=$1
compiler=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cat >"$work/wait.cpp" <<'SOURCE'
#include <emscripten.h>
__attribute__((noinline)) void WaitForBox() { emscripten_sleep(1); }
int main() { WaitForBox(); }
SOURCE
printf 'main\nWaitForBox*\n' >"$work/fitting.txt"
printf 'main\nWaitForBox*\nShowVanishedBox*\n' >"$work/stale.txt"
link() {
    "$launcher" "$compiler" -O1 "$work/wait.cpp" -o "$work/$1.js" -sASYNCIFY "-sASYNCIFY_ONLY=@$work/$1.txt" \
        >"$work/$1.log" 2>&1
}
failed=0
if ! link fitting; then
    echo "FAIL: the fitting list did not link:"; cat "$work/fitting.log"; failed=1
fi
if link stale; then
    echo "FAIL: the list with a stale name linked:"; cat "$work/stale.log"; failed=1
elif ! grep -q 'ShowVanishedBox' "$work/stale.log"; then
    echo "FAIL: the stale link failed without naming the stale entry:"; cat "$work/stale.log"; failed=1
fi
[ $failed = 0 ] && echo "the asyncify list check passes a fitting list and stops a stale one"
exit $failed
