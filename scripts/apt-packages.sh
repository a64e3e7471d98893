# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by every script that installs Debian packages: scripts/install-deps, build-web,
# build-windows and qt-source.sh.

# Runs a command as root: directly when we are root, through sudo otherwise.
sudo_() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Installs those of the named packages the machine lacks; one dpkg query when none is missing.
install_missing_packages() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    sudo_ apt-get update -qq
    sudo_ env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Prints, for apt-get source, a deb-src entry beside every entry of the machine's own apt sources
# that serves this release (its codename, -updates or -security), with the same server, options
# and keyring: a lab with its own mirror or proxy keeps using it. The one-line entries of
# sources.list and *.list come first, then a line "--" and the deb822 stanzas of *.sources.
# APT_ETC (default /etc/apt) is the folder read.
derived_deb_src_entries() {
    local etc=${APT_ETC:-/etc/apt} codename
    # shellcheck source=/dev/null
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    local lists=() stanzas=() file
    [ -f "$etc/sources.list" ] && lists+=("$etc/sources.list")
    for file in "$etc"/sources.list.d/*.list; do [ -f "$file" ] && lists+=("$file"); done
    for file in "$etc"/sources.list.d/*.sources; do [ -f "$file" ] && stanzas+=("$file"); done
    if [ ${#lists[@]} -gt 0 ]; then
        # deb [options] URI suite components...: the suite is the first word after the URI.
        awk -v codename="$codename" '
            $1 == "deb" {
                i = 2
                if ($2 ~ /^\[/) {
                    while ($i !~ /\]$/ && i < NF) i++
                    i++
                }
                suite = $(i + 1)
                if (suite == codename || suite == codename "-updates" || suite == codename "-security") {
                    line = $0
                    sub(/^[ \t]*deb[ \t]+/, "deb-src ", line)
                    print line
                }
            }' "${lists[@]}"
    fi
    echo --
    if [ ${#stanzas[@]} -gt 0 ]; then
        # Field names are case-insensitive; a line starting with a blank continues the field
        # before it (an inline key), a blank line ends a stanza.
        awk -v codename="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && types !~ /deb-src/ && tolower(enabled) != "no" && suites != "") {
                    print "Types: deb-src"
                    print "Suites:" suites
                    printf "%s", kept
                    print ""
                }
                types = ""; suites = ""; enabled = ""; kept = ""; keep = 0
            }
            FNR == 1 { flush() }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^[ \t]/ { if (keep) kept = kept $0 "\n"; next }
            {
                name = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
                keep = 0
                if (name == "types") types = value
                else if (name == "enabled") { enabled = value; gsub(/[ \t]/, "", enabled) }
                else if (name == "suites") {
                    n = split(value, words, /[ \t]+/)
                    for (w = 1; w <= n; w++)
                        if (words[w] == codename || words[w] == codename "-updates" || words[w] == codename "-security")
                            suites = suites " " words[w]
                } else { kept = kept $0 "\n"; keep = 1 }
            }
            END { flush() }' "${stanzas[@]}"
    fi
}

# Gives apt-get source the sources of this release when no deb-src entry exists yet: an entry
# derived from the machine's own (derived_deb_src_entries) in
# /etc/apt/sources.list.d/tyvorel-deb-src.list or .sources, then apt-get update.
add_deb_src_entries() {
    local etc=${APT_ETC:-/etc/apt} entries one_line deb822
    grep -rqsE '^(deb-src|Types:.*deb-src)' "$etc/sources.list" "$etc/sources.list.d/" && return 0
    entries=$(derived_deb_src_entries)
    one_line=$(sed -n '/^--$/q;p' <<<"$entries")
    deb822=$(sed '1,/^--$/d' <<<"$entries")
    if [ -z "$one_line" ] && [ -z "$deb822" ]; then
        echo "$(basename "$0"): no apt source of this release to add a deb-src entry beside;" \
            "add one for qt6-base's source (apt-get source)" >&2
        return 1
    fi
    echo "Adding deb-src entries beside the machine's apt sources (apt-get source qt6-base)"
    [ -z "$one_line" ] || sudo_ tee "$etc/sources.list.d/tyvorel-deb-src.list" >/dev/null <<<"$one_line"
    [ -z "$deb822" ] || sudo_ tee "$etc/sources.list.d/tyvorel-deb-src.sources" >/dev/null <<<"$deb822"
    sudo_ apt-get update -qq
}
