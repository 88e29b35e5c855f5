#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end suites (CTest label x11) and a short soak on Qt's X11 platform, as the
# program runs on a student's desktop: real fonts, clipboard and timers; GTKWave loads the
# exported signals there too. Two suites run at a time, each on a virtual X display (Xvfb)
# that it has to itself while it runs, so that their clipboards, focus and windows never
# meet; the displays are stopped at the end. Uses the build made by scripts/test.sh
# (TRAMELINE_BUILD_DIR, default build/); TRAMELINE_SOAK_ACTIONS sets the soak's length.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${TRAMELINE_BUILD_DIR:-$root/build}"
jobs=2

work="$(mktemp -d)"
servers=()
stop_servers() {
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_servers EXIT

# Each server picks a free display number itself and writes it to a file (-displayfd).
ids=()
for n in $(seq "$jobs"); do
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display$n" \
        >"$work/xvfb$n.log" 2>&1 &
    servers+=("$!")
done
for n in $(seq "$jobs"); do
    for _ in $(seq 100); do
        [ -s "$work/display$n" ] && break
        sleep 0.1
    done
    number="$(tr -dc '0-9' <"$work/display$n")"
    if [ -z "$number" ]; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb$n.log" >&2
        exit 1
    fi
    ids+=("{\"id\": \"display_$number\", \"slots\": 1}")
done
# The displays as CTest's resources: a suite labelled x11 asks for one (RESOURCE_GROUPS).
(
    IFS=,
    echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"display\": [${ids[*]}]}]}"
) >"$work/displays.json"

export QT_QPA_PLATFORM=xcb
export TRAMELINE_SOAK_ACTIONS="${TRAMELINE_SOAK_ACTIONS:-2000}"
ctest --test-dir "$build_dir" -L x11 -j"$jobs" --resource-spec-file "$work/displays.json" \
    --output-on-failure
