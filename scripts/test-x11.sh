#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end suites and a short soak on Qt's X11 platform, on a virtual X display
# of their own (Xvfb, stopped at the end), as the program runs on a student's desktop:
# real fonts, clipboard and timers; GTKWave loads the exported signals there too. Uses the
# build made by scripts/test.sh (TRAMELINE_BUILD_DIR, default build/);
# TRAMELINE_SOAK_ACTIONS sets the soak's length.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${TRAMELINE_BUILD_DIR:-$root/build}"
suites='^test_(commands|pause_step|clipboard|entry_fields|unit1|affichage|a_propos|soak|uncover|desktop_integration|window_wiring|diagram_export|command_line|export_files|keyboard|small_screen_x11)$'

export QT_QPA_PLATFORM=xcb
export TRAMELINE_SOAK_ACTIONS="${TRAMELINE_SOAK_ACTIONS:-2000}"
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" -R "$suites" --output-on-failure
