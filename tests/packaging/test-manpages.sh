#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Both manual pages render without a single groff warning under LC_ALL=C, where the terminal
# has ASCII only, and under C.UTF-8, and their Czech letters come out as letters in each.
# Usage: test-manpages.sh BUILT_PAGES_DIR
set -euo pipefail
pages=$1
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"
command -v man >/dev/null || fail "man missing (package man-db)"
command -v groff >/dev/null || fail "groff missing (package groff-base)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One case a line: the page, the locale, a text it must show.
while IFS='|' read -r page locale expected; do
    status=0
    # Blanks squeezed, so that justification does not hide a text.
    LC_ALL=$locale MANWIDTH=80 man --warnings -l "$pages/$page" 2>"$scratch/err" | tr -s ' ' >"$scratch/out" ||
        status=$?
    [ "$status" -eq 0 ] || fail "$page under $locale: man exited $status: $(cat "$scratch/err")"
    [ ! -s "$scratch/err" ] || fail "$page under $locale: $(cat "$scratch/err")"
    grep -qF -- "$expected" "$scratch/out" || fail "$page under $locale does not show '$expected': $(cat "$scratch/out")"
    grep -qF -- "--check" "$scratch/out" || fail "$page under $locale does not document --check"
    # groff at its strictest, on the page as it stands and for both terminals.
    for device in ascii utf8; do
        groff -ww -z -man -T$device "$pages/$page" 2>"$scratch/err" || fail "groff -T$device failed on $page"
        [ ! -s "$scratch/err" ] || fail "groff -ww -T$device on $page: $(cat "$scratch/err")"
    done
    echo "ok: $page under $locale"
done <<EOF_CASES
tyvorel.1|C|"cele cislo -> desetinne cislo:
tyvorel.1|C.UTF-8|“celé číslo → desetinné číslo:
tyvorel.1|C.UTF-8|--force-confold
tyvorel.1|C.UTF-8|End the options:
cs/tyvorel.1|C|Kontrola vysledku
cs/tyvorel.1|C.UTF-8|POVÝŠENÍ BEZ DOTAZŮ
cs/tyvorel.1|C.UTF-8|.dpkg-dist
cs/tyvorel.1|C.UTF-8|Konec voleb:
EOF_CASES
