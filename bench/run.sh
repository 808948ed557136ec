#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Builds the benchmarks and runs each in its own X server and session bus; each prints one
# table.
# usage: run.sh [--real-fonts]   (--real-fonts: only Typarium beside the bare Qt sampler on
#        the real font collection and the slices of Unicode, bench/real_fonts_bench.cpp)
set -euo pipefail
cd "$(dirname "$0")/.."
only_real=false
[[ ${1:-} == --real-fonts ]] && only_real=true
bash scripts/install-deps.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTYPARIUM_BENCH=ON
benches=(real_fonts_bench)
$only_real || benches+=(typarium_bench tooltip_bench huge_text_bench)
cmake --build build-bench -j"$(nproc)" --target "${benches[@]}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
session=(xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" dbus-run-session --)
for bench in "${benches[@]}"; do
    # Qt's warnings for fonts it finds no OpenType tables in, one line a family and script,
    # are left out.
    QT_QPA_PLATFORM=xcb "${session[@]}" "build-bench/bench/$bench" \
        2> >(grep -v "OpenType support missing for" >&2)
done
$only_real && exit 0

# The Windows program under Wine (Wine's figures, not Windows').
bash bench/run-wine.sh
