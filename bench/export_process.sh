#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process time of an export from the command line: "Ecrire donnée" written as a PNG
# (QApplication, the main window never shown, 781 ticks, the picture, the file) and as a
# VCD, a transaction of ten bytes read, played and written as a VCD and as a PNG (the
# workshop's diagram, never shown), against "trameline --version" (the process start and
# the reading of the arguments alone).
# Uses hyperfine (Debian package hyperfine); extra arguments go to it.
# TRAMELINE_BUILD_DIR chooses the build (default build/; a Release build gives the figures).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${TRAMELINE_BUILD_DIR:-$root/build}/app/trameline"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

ten="S 0x50 W 0x00 0x11 0x22 0x33 0x44 0x55 0x66 0x77 0x88 0x99 P"
hyperfine -N --warmup 3 "$@" \
    "$program --version" \
    "$program --export $out/x.png --command write --address 1010000 --data 11001010" \
    "$program --export $out/x.vcd --command write --address 1010000 --data 11001010" \
    "$program --export $out/t.vcd --transaction '$ten'" \
    "$program --export $out/t.png --transaction '$ten'"
