#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds, and runs every test, two suites at a time (on Qt's offscreen
# platform unless QT_QPA_PLATFORM says otherwise). Extra arguments go to CMake's configure
# step. In continuous integration (CI=true), warnings are errors and the code's format is
# checked too.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" -DTRAMELINE_TESTS=ON "$@"
if [ "${CI:-}" = true ]; then
    bash "$root/scripts/check-format.sh"
fi

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "${TRAMELINE_BUILD_DIR:-$root/build}" -j2 --output-on-failure
