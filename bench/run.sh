#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Builds the benchmarks and runs each in its own X server and session bus; each prints one
# table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTYPARIUM_BENCH=ON
cmake --build build-bench -j"$(nproc)" --target typarium_bench tooltip_bench huge_text_bench
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
session=(xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" dbus-run-session --)
for bench in typarium_bench tooltip_bench huge_text_bench; do
    QT_QPA_PLATFORM=xcb "${session[@]}" "build-bench/bench/$bench"
done

# The Windows program under Wine (Wine's figures, not Windows').
bash bench/run-wine.sh
