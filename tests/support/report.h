// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#pragma once

// Pass/fail reporting for the small C++ check programs that are no Qt Test (the Windows ones,
// run under Wine): a PASS or FAIL line per check, and last "N passed, N failed", as test
// runners read it.

#include <cstdio>

namespace check_report {

inline int passed = 0;
inline int failed = 0;

inline void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    ++(ok ? passed : failed);
}

inline int summary() {
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace check_report
