#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Builds Typarium with its tests and runs every test: the Linux suite, the format and lint
# checks, the suite again under the sanitizers, and the Windows build with its checks under
# Wine. Ends with the time each stage took.
#
# The Windows build (Qt for Windows first, where the cache has none, then the program and its
# tests) starts at once in the background at the lowest priority, so it takes only the time
# the Linux stages leave idle; its output goes to build-windows/build.log, and its failure
# fails the command. The Linux suites run one test at a time (docs/testing.md says why).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
stage_times=()
# usage: stage NAME COMMAND...   runs COMMAND and records how long it took
stage() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    stage_times+=("$(printf '%-28s %5d s' "$name" $((SECONDS - started)))")
}
print_stage_times() {
    echo "Stage times:"
    printf '  %s\n' "${stage_times[@]}"
    echo "  $(printf '%-28s %5d s' "whole command" "$SECONDS")"
}

install_tools() {
    bash scripts/install-deps.sh test
    bash scripts/check-tools.sh
}
stage "install" install_tools

work=$(mktemp -d)
mkdir -p build-windows
windows_log=$PWD/build-windows/build.log
# In a process group of its own (setsid), so that it can be ended with all it started.
setsid bash -c 'started=$SECONDS
    TYPARIUM_WINDOWS_TESTS=ON nice -n 19 bash scripts/build-windows.sh build-windows
    status=$?
    echo $((SECONDS - started)) > "$1"
    exit $status' _ "$work/windows-seconds" > "$windows_log" 2>&1 &
windows_build=$!
# Whatever ends the command, the background build does not outlive it (an interrupted Qt
# build resumes where it was at the next run).
trap 'kill -- -"$windows_build" 2> /dev/null || true; rm -rf "$work"' EXIT

stage "build" bash -c "cmake --preset linux > /dev/null && cmake --build --preset linux -j$jobs"
stage "ctest" ctest --preset linux
stage "lint" bash scripts/lint.sh build-tests

# The same suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
stage "sanitizer build" \
    bash -c "cmake --preset sanitize > /dev/null && cmake --build --preset sanitize -j$jobs"
stage "sanitizer ctest" ctest --preset sanitize

# The Windows program: its build is waited for, then its Qt tests run under Wine and the exe
# is checked under Wine.
echo "Waiting for the Windows build (log: $windows_log)"
wait_for_windows() {
    if ! wait "$windows_build"; then
        tail -50 "$windows_log"
        echo "FAIL: the Windows build; its whole output is in $windows_log" >&2
        return 1
    fi
}
stage "Windows build (waited for)" wait_for_windows
stage_times+=("$(printf '%-28s %5d s' "  (Windows build alone)" "$(cat "$work/windows-seconds")")")
stage "Windows tests and exe" env TYPARIUM_WINDOWS_BUILD_LOG="$windows_log" \
    bash scripts/test-windows.sh build-windows

print_stage_times
