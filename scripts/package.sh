#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Trameline's Debian package: sets up what is missing, builds the program alone
# (Release with Debian's hardening flags, no tests or benchmarks) in build-package/ and
# runs CPack. Prints the package's path on the last line. TRAMELINE_PACKAGE_DIR chooses
# another build directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${TRAMELINE_PACKAGE_DIR:-$root/build-package}"
TRAMELINE_BUILD_DIR="$build_dir" bash "$root/scripts/setup.sh" \
    -DCMAKE_BUILD_TYPE=Release -DTRAMELINE_HARDENING=ON -DTRAMELINE_TESTS=OFF \
    -DTRAMELINE_BENCH=OFF
rm -f "$build_dir"/trameline_*.deb
(cd "$build_dir" && cpack -G DEB)
ls "$build_dir"/trameline_*.deb
