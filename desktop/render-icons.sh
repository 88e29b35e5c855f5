#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons from the SVG icon, at the usual sizes of the hicolor theme.
# Run it after changing icons/scalable/org.example.trameline.svg, and commit the PNGs;
# test_desktop_integration checks that they are still the SVG's renderings, and the
# install rules and the program's resources take every size found here.
# Needs rsvg-convert (Debian package librsvg2-bin, installed by scripts/setup.sh).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
svg="$here/icons/scalable/org.example.trameline.svg"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$here/icons/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$here/icons/${size}x${size}/org.example.trameline.png" "$svg"
done
