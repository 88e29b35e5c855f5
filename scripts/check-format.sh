#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file the repository tracks is formatted as the project's
# .clang-format says (clang-format 14); lists the files that are not and fails. With --fix,
# formats them in place instead.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
format="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$format" >/dev/null; then
    echo "check-format: $format is not installed (Debian package clang-format-14)" >&2
    exit 2
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    "$format" -i -- "${files[@]}"
    exit 0
fi
# One run over every file: each mistake is reported as "file:line:column: error: ...".
status=0
report="$("$format" --dry-run --Werror -- "${files[@]}" 2>&1)" || status=$?
mapfile -t unformatted < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if ((status != 0 && ${#unformatted[@]} == 0)); then
    echo "$report" >&2
    exit 1
fi
if ((${#unformatted[@]} > 0)); then
    echo "Not formatted as .clang-format says (bash scripts/check-format.sh --fix):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
