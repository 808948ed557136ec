# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Pass/fail reporting for the Python tests: a PASS or FAIL line per check and the closing
count "N passed, M failed", which test runners read."""
import subprocess


class Failure(Exception):
    """A check that failed; the message says what was seen."""


class Report:
    """Counts checks, printing a PASS or FAIL line for each."""

    def __init__(self):
        self.passed = self.failed = 0

    def check(self, ok, what, seen=None):
        """Reports `what` as passed when `ok`; a failure shows `seen`, what was found instead."""
        if ok:
            self.passed += 1
            print(f"PASS: {what}", flush=True)
        else:
            self.failed += 1
            print(f"FAIL: {what}" + (f" (seen: {seen!r})" if seen is not None else ""),
                  flush=True)
        return ok

    def case(self, description, run):
        """Runs `run`, which raises Failure (or times out) when its check fails."""
        try:
            run()
        except (Failure, subprocess.TimeoutExpired) as failure:
            return self.check(False, f"{description}: {failure}")
        return self.check(True, description)

    def summary(self):
        """Prints the count; returns the exit status, 1 when anything failed."""
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 1 if self.failed else 0
