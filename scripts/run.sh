#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds, and starts Trameline.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" -DTRAMELINE_TESTS=OFF -DTRAMELINE_BENCH=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Trameline is built but needs a graphical display to start: DISPLAY is not set." >&2
    exit 1
fi
exec "${TRAMELINE_BUILD_DIR:-$root/build}/app/trameline"
