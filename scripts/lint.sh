#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Checks the sources against .clang-format and .clang-tidy.
# usage: lint.sh BUILD_DIR   (a configured build with compile_commands.json, already built so
#                             that Qt's generated files exist)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.c')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"
echo "clang-format: clean"

# The translation units of this platform's build (Windows-only files are not compiled here).
mapfile -t units < <(git ls-files -- 'app/*.cpp' 'controls/*.cpp' 'faces/*.cpp' 'fonts/*.cpp' 'colour_codes/*.cpp' 'appearance/*.cpp' \
    'platform/*.cpp' 'tests/*.cpp' 'bench/*.cpp' |
    grep -v -e registry_in_memory -e windows -e gdi_ |
    while read -r unit; do
        grep -q "\"file\": \"$PWD/$unit\"" "$build/compile_commands.json" && echo "$unit"
    done)
echo "clang-tidy: ${#units[@]} files"
printf '%s\n' "${units[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy --quiet -p "$build" --warnings-as-errors='*' \
        > "$build/clang-tidy.log" 2>&1 || { cat "$build/clang-tidy.log"; exit 1; }
echo "clang-tidy: clean"
