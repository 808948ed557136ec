# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Pass/fail reporting for the shell tests: a PASS or FAIL line per check and the closing count
# "N passed, M failed", which test runners read.

passed=0
failed=0

pass() {
    echo "PASS: $*"
    passed=$((passed + 1))
}

fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}

# result DESCRIPTION COMMAND...: passes when COMMAND succeeds, else fails.
result() {
    if "${@:2}"; then pass "$1"; else fail "$1"; fi
}

# counted OUTPUT: shows another reporter's OUTPUT without its closing count and adds its PASS
# and FAIL lines to this count; fails when it ran to no closing count or counted a failure it
# printed no FAIL line for.
counted() {
    local closing
    closing=$(tail -1 <<<"$1")
    grep -v '^[0-9]* passed, [0-9]* failed$' <<<"$1" || true
    local own_passes own_failures
    own_passes=$(grep -c '^PASS' <<<"$1" || true)
    own_failures=$(grep -c '^FAIL' <<<"$1" || true)
    passed=$((passed + own_passes))
    failed=$((failed + own_failures))
    if [[ ! $closing =~ ^[0-9]+\ passed,\ ([0-9]+)\ failed$ ]]; then
        fail "the checks above ran to their closing count"
    elif ((BASH_REMATCH[1] > 0 && own_failures == 0)); then
        fail "the checks above reported $closing without a FAIL line"
    fi
}

# Prints the count and ends the test: status 0 when nothing failed, else 1.
finish() {
    echo "$passed passed, $failed failed"
    exit $((failed > 0 ? 1 : 0))
}

# A failure after which the test cannot go on.
give_up() {
    fail "$*"
    finish
}
