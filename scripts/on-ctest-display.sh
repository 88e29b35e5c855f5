#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test suite on the X display that CTest handed it (a "display" resource group, see
# scripts/test-x11.sh); without one, runs it as it is.
set -euo pipefail

group="${CTEST_RESOURCE_GROUP_0_DISPLAY:-}"
if [ -n "$group" ]; then
    # "id:display_61,slots:1" -> ":61"
    id="${group#id:}"
    id="${id%%,*}"
    export DISPLAY=":${id#display_}"
fi
exec "$@"
