# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by scripts/build-windows-qt and scripts/build-web-qt: what building a static Qt from
# Debian's own qt6-base source takes, whatever the target.

# shellcheck source=scripts/apt-packages.sh
. "$(dirname "${BASH_SOURCE[0]}")/apt-packages.sh"

# Installs the packages the machine lacks, and deb-src entries for apt-get source when there are
# none, derived from the machine's own apt sources (add_deb_src_entries).
qt_install_packages() {
    add_deb_src_entries
    install_missing_packages "$@"
}

# The version of the qt6-base source, which must be the host Qt's own: the host's moc, rcc and
# uic generate code for the cross-built Qt.
qt_source_version() {
    local host_version src_version
    host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    src_version=$(apt-cache showsrc qt6-base | awk '/^Version:/ {print $2}' | sort -V | tail -1)
    if [ "$src_version" != "$host_version" ]; then
        echo "$(basename "$0"): qt6-base source $src_version differs from the host Qt $host_version" >&2
        return 1
    fi
    echo "$src_version"
}

# Makes the cache folder DIR, writable by whoever builds.
qt_cache_folder() {
    sudo_ mkdir -p "$1"
    [ -w "$1" ] || sudo_ chown "$(id -u):$(id -g)" "$1"
}

# Unpacks qt6-base VERSION into DIR/src, once.
qt_fetch_source() {
    local dir=$1 version=$2
    [ -f "$dir/src/.extracted" ] && return 0
    rm -rf "$dir/src" "$dir/fetch"
    mkdir -p "$dir/fetch"
    (cd "$dir/fetch" && apt-get source -qq "qt6-base=$version")
    mv "$dir/fetch"/qtbase-everywhere-src-*/ "$dir/src" 2>/dev/null \
        || mv "$(find "$dir/fetch" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir/src"
    rm -rf "$dir/fetch"
    touch "$dir/src/.extracted"
}

# Configures, builds and installs DIR/src into PREFIX with JOBS jobs at the lowest CPU priority,
# then prints PREFIX. A build that was cut off goes on where it stopped.
qt_build_and_install() {
    local dir=$1 prefix=$2 jobs=$3 start configured
    shift 3
    rm -rf "$prefix"
    start=$(date +%s)
    nice -n 19 cmake -S "$dir/src" -B "$dir/build" "$@" -DCMAKE_INSTALL_PREFIX="$prefix" >&2
    configured=$(date +%s)
    nice -n 19 cmake --build "$dir/build" --parallel "$jobs" >&2
    nice -n 19 cmake --install "$dir/build" >&2
    echo "$(basename "$0"): configured in $((configured - start)) s, built in $(($(date +%s) - configured)) s" >&2
    touch "$prefix/.complete"
    echo "$prefix"
}
