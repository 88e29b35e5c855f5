#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package's round trip, as on a student's machine: builds the package
# (scripts/package.sh), installs it with apt-get, checks what it installed, runs the
# installed program without a display (--version, and an export), then removes it and
# every package that its installation brought in, so the machine is left as it was found.
# Needs root (or sudo) for apt-get; can be run again after an interrupted run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
apt_get() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"
}
# The packages installed now, one name a line, sorted.
installed_packages() {
    dpkg-query -W -f='${Package} ${db:Status-Status}\n' | awk '$2 == "installed" { print $1 }' |
        sort -u
}
is_installed() {
    installed_packages | grep -qx "$1"
}

deb="$(bash "$root/scripts/package.sh" | tail -n 1)"
echo "== Package: $deb"

# A package left by an interrupted run would make apt-get keep it instead of the new one.
if is_installed trameline; then
    echo "trameline is installed already (an interrupted run?): removing it first"
    apt_get purge trameline
fi

work="$(mktemp -d)"
chmod 755 "$work" # apt-get reads the package as its own unprivileged user
cp "$deb" "$work/"
package="$work/$(basename "$deb")"
chmod 644 "$package"
installed_packages >"$work/before"

cleanup() {
    local status=$?
    set +e
    echo "== Removing trameline and what its installation brought in"
    local added
    added="$(comm -13 "$work/before" <(installed_packages) | grep -vx trameline)"
    # shellcheck disable=SC2086 # one package name a word
    apt_get purge trameline $added >/dev/null
    if ! diff <(installed_packages) "$work/before" >/dev/null; then
        echo "The installed packages differ from before the round trip:" >&2
        diff <(installed_packages) "$work/before" >&2
        status=1
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

echo "== apt-get install $package"
apt_get install "$package"

echo "== The installed files"
expected="$(sed 's|^|/|' "$root/desktop/installed-files.txt" | sort)"
actual="$(dpkg -L trameline | while read -r path; do [ -f "$path" ] && echo "$path"; done | sort)"
if [ "$actual" != "$expected" ]; then
    echo "dpkg -L trameline lists other files than desktop/installed-files.txt:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2
    exit 1
fi
[ "$(command -v trameline)" = /usr/bin/trameline ]
desktop-file-validate /usr/share/applications/org.example.trameline.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.example.trameline.metainfo.xml
[ "$(man -w trameline)" = /usr/share/man/man1/trameline.1.gz ]

# The installed program, without any display: it must not need one for these.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
echo "== trameline --version"
version="$("${no_display[@]}" trameline --version)"
echo "$version"
grep -q "1\.0" <<<"$version"

echo "== trameline --export (a byte, as VCD)"
"${no_display[@]}" trameline --export "$work/byte.vcd" --command byte --data 10100101
[ -s "$work/byte.vcd" ]
grep -q '\$enddefinitions' "$work/byte.vcd"

echo "== The installed package works"
