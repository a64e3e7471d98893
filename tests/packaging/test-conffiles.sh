#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the package on this machine and edits every data file in its folder; a reinstall
# and an upgrade keep the edits, and so does an unattended upgrade to a version that changed
# one of them too (its copy left as .dpkg-dist); a removal keeps the files, a purge removes them. Needs root;
# leaves the package purged however it ends. A machine that has the package already is left
# alone: the test would take a teacher's files away.
# Usage: test-conffiles.sh PACKAGES
set -euo pipefail
packages=$1
# shellcheck source=tests/packaging/test-lib.sh
source "$(dirname "$0")/test-lib.sh"

[ "$(id -u)" -eq 0 ] || skip "installs the package on this machine, so it needs root"
current=$(package_in "$packages/current")
upgrade=$(package_in "$packages/upgrade")
changed=$(package_in "$packages/changed")

# One round trip at a time on this machine, whichever tree it comes from.
mkdir -p /run/lock
exec 9>/run/lock/tyvorel-conffiles-test.lock
flock --timeout 600 9 || fail "another round trip held the lock for 10 minutes"
state=$(dpkg-query -W -f='${db:Status-Status}' tyvorel 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = not-installed ] ||
    skip "tyvorel is $state on this machine, and the test would purge its data files"

scratch=$(mktemp -d)
log=$scratch/apt.log
purge() {
    state=$(dpkg-query -W -f='${db:Status-Status}' tyvorel 2>/dev/null || true)
    [ -z "$state" ] || [ "$state" = not-installed ] ||
        apt-get purge -y -q -o DPkg::Lock::Timeout=300 tyvorel </dev/null >>"$log" 2>&1
}
clean_up() {
    local purged=0
    purge || purged=$?
    [ "$purged" -eq 0 ] || cat "$log" >&2
    rm -rf "$scratch"
    [ "$purged" -eq 0 ] || fail "could not purge tyvorel: the machine is left with it"
}
trap clean_up EXIT

apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" </dev/null >>"$log" 2>&1 ||
        { cat "$log" >&2; fail "apt-get $* failed"; }
}

installed_version() {
    dpkg-query -W -f='${Version}' tyvorel
}

data_folder=/etc/tyvorel
check_edits_kept() {
    local when=$1 name
    for name in "${data_names[@]}"; do
        cmp -s "$scratch/edited/$name" "$data_folder/$name" ||
            fail "$when: $data_folder/$name lost its edit: $(diff "$scratch/edited/$name" "$data_folder/$name")"
    done
    echo "ok: $when: every edited data file is kept"
}

apt install "$current"
check_data_folder "$data_folder"
# The installed command, typed in a folder that holds none of the files, runs the drill there.
launcher=/usr/bin/tyvorel program=/usr/libexec/tyvorel/tyvorel
check_start_folder "$launcher" "$program" "$data_folder" "$scratch" "the installed command in an empty folder" data

mkdir "$scratch/edited"
for name in "${data_names[@]}"; do
    echo "A line a teacher added to $name" >>"$data_folder/$name"
    cp "$data_folder/$name" "$scratch/edited/$name"
done

apt install --reinstall "$current"
check_edits_kept "after apt-get install --reinstall"

apt install "$upgrade"
[ "$(installed_version)" = "$(dpkg-deb -f "$upgrade" Version)" ] ||
    fail "the upgrade left version $(installed_version) installed"
check_edits_kept "after an upgrade to $(installed_version)"

# Both the teacher and the new version changed the instructions. Without a terminal, dpkg's
# question would end the upgrade; the lab's command keeps the teacher's file and leaves the
# new version's beside it.
apt -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold install "$changed"
[ "$(installed_version)" = "$(dpkg-deb -f "$changed" Version)" ] ||
    fail "the unattended upgrade left version $(installed_version) installed"
[ "$(dpkg-query -W -f='${db:Status-Status}' tyvorel)" = installed ] || fail "the unattended upgrade left tyvorel half-configured"
check_edits_kept "after an unattended upgrade to a version with changed instructions"
instructions=$data_folder/StPoleInstr.txt
dpkg-deb --fsys-tarfile "$changed" | tar -xO ".$instructions" >"$scratch/new-instructions"
cmp -s "$scratch/new-instructions" "$instructions.dpkg-dist" ||
    fail "the new version's instructions are not left as $instructions.dpkg-dist"
leftovers=$(find "$data_folder" -name '*.dpkg-*' ! -path "$instructions.dpkg-dist")
[ -z "$leftovers" ] || fail "dpkg left copies of files the new version did not change: $leftovers"
echo "ok: the new version's instructions are left as $instructions.dpkg-dist"
# The teacher's files pass the check; so do the new copies, put under their own names.
(cd / && /usr/bin/tyvorel --check "$data_folder" >"$scratch/check.out") ||
    fail "tyvorel --check $data_folder found problems: $(cat "$scratch/check.out")"
mkdir "$scratch/new"
cp "$data_folder"/*.txt "$scratch/new/"
for copy in "$data_folder"/*.dpkg-dist; do cp "$copy" "$scratch/new/$(basename "$copy" .dpkg-dist)"; done
/usr/bin/tyvorel --check "$scratch/new" >"$scratch/check.out" ||
    fail "tyvorel --check on the new copies found problems: $(cat "$scratch/check.out")"
echo "ok: tyvorel --check passes the teacher's files and the new version's copies"

apt remove tyvorel
[ ! -e /usr/bin/tyvorel ] || fail "apt-get remove left /usr/bin/tyvorel"
check_edits_kept "after apt-get remove"

apt purge tyvorel
[ ! -e "$data_folder" ] || fail "apt-get purge left $data_folder: $(ls -A "$data_folder")"
echo "ok: apt-get purge removes $data_folder"
