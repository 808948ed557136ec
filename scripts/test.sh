#!/usr/bin/env bash
# Builds Typarium with its tests and runs every test, then the format and lint checks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/check-tools.sh

cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON
cmake --build build-tests -j"$(nproc)"
ctest --test-dir build-tests --output-on-failure

bash scripts/lint.sh build-tests

# The same suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DTYPARIUM_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure

# The Windows program: cross-built with a static Qt (built once, then taken from a cache) and
# checked as it ships, the real exe under Wine.
windows_build=$(bash scripts/build-windows.sh build-windows | tee /dev/stderr | tail -2)
bash tests/windows/check_exe.sh build-windows $windows_build
