#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package's round trip, as on a student's machine: builds the package
# (scripts/package.sh) and has lintian check it, installs it with apt-get, checks what it
# installed (its files, its licence, its hardening), runs the installed program without a
# display (--version, an export, and the window that cannot open), then removes it and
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

# Every error and warning fails; one that is meant would be explained in the package's
# lintian overrides file. The informational tags are shown.
echo "== lintian"
lintian --fail-on error,warning --display-info "$deb"
# The program works without Qt's French texts: they are recommended, not required.
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n ]
if grep -q qt6-translations-l10n <<<"$(dpkg-deb -f "$deb" Depends)"; then
    echo "The package depends on qt6-translations-l10n, which it only recommends" >&2
    exit 1
fi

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

echo "== The licence: GPL 3 or later, in a machine-readable copyright file"
copyright=/usr/share/doc/trameline/copyright
[ "$(head -n 1 "$copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]
grep -qx 'License: GPL-3+' "$copyright"
grep -q '"/usr/share/common-licenses/GPL-3"' "$copyright"
# LICENSE in the sources is the very text that the copyright file points to.
cmp "$root/LICENSE" /usr/share/common-licenses/GPL-3
changelog_top="$(zcat /usr/share/doc/trameline/changelog.gz | sed -n 1p)"
[[ "$changelog_top" == "trameline ($(dpkg-query -W -f='${Version}' trameline)) "* ]]

echo "== The installed program's hardening"
program=/usr/bin/trameline
grep -q GNU_RELRO <<<"$(readelf -lW "$program")"                               # RELRO,
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$(readelf -dW "$program")" # full
grep -q __stack_chk_fail <<<"$(readelf --dyn-syms -W "$program")"              # stack protector
# FORTIFY_SOURCE leaves a mark only where a call can be checked (lintian reports a
# program whose calls could all be but are not): every file must have been compiled with it.
compiled="$(grep '"command"' "$(dirname "$deb")/compile_commands.json")"
if grep -v -q -- -D_FORTIFY_SOURCE=2 <<<"$compiled"; then
    echo "Files of the package were compiled without -D_FORTIFY_SOURCE=2" >&2
    exit 1
fi

# The installed program, without any display: it must not need one for these.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
echo "== trameline --version"
version="$("${no_display[@]}" trameline --version)"
echo "$version"
grep -q "1\.0" <<<"$version"
grep -q "GNU GPL version 3 ou ultérieure" <<<"$version"

echo "== trameline --export (a byte, as VCD)"
"${no_display[@]}" trameline --export "$work/byte.vcd" --command byte --data 10100101
[ -s "$work/byte.vcd" ]
grep -q '\$enddefinitions' "$work/byte.vcd"

# Started for its window where none can open: one French line that says why, status 1.
no_window() {
    local why="$1" message status=0
    shift
    message="$("${no_display[@]}" "$@" trameline 2>&1)" || status=$?
    echo "$message (status $status)"
    [ "$status" -eq 1 ] && [ "$message" = "trameline : $why ; la fenêtre ne peut pas s'ouvrir." ]
}
echo "== trameline without a display"
no_window "aucun affichage graphique, DISPLAY n'est pas défini"
unserved=99
while [ -e "/tmp/.X11-unix/X$unserved" ] || [ -e "/tmp/.X$unserved-lock" ]; do
    unserved=$((unserved + 1))
done
echo "== trameline with a display that cannot be opened"
no_window "impossible d'ouvrir l'affichage « :$unserved »" DISPLAY=":$unserved"

echo "== The installed package works"
