#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Trameline needs from Debian 12's packages (only what is missing), then
# configures and builds it. Extra arguments go to CMake's configure step.
# TRAMELINE_BUILD_DIR chooses the build directory (default: build/).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
packages=(g++ make cmake pkg-config qt6-base-dev qt6-svg-dev libgtest-dev libgmock-dev
          libbenchmark-dev libzip-dev zlib1g-dev fonts-liberation xvfb xauth sigrok-cli
          poppler-utils gtkwave qt6-translations-l10n desktop-file-utils appstream librsvg2-bin
          man-db dpkg-dev file lintian hyperfine xdotool python3)
# Continuous integration also checks the code's format.
if [ "${CI:-}" = true ]; then
    packages+=(clang-format-14)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_dir="${TRAMELINE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j"$(nproc)"
