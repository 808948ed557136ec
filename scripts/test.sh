#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Builds Typarium with its tests and runs every test, then the format and lint checks, the
# suite again under the sanitizers, and last the Windows build and its checks under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/check-tools.sh

cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DTYPARIUM_REQUIRE_TEST_TOOLS=ON
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure

bash scripts/lint.sh build-tests

# The same suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DTYPARIUM_SANITIZE=ON -DTYPARIUM_REQUIRE_TEST_TOOLS=ON
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure


# The Windows program: cross-built, its Qt tests run under Wine, the exe checked under Wine.
bash scripts/test-windows.sh
