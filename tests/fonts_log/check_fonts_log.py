#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""The fonts log of the real program, turned on and left off.

usage: check_fonts_log.py TYPARIUM

Runs the program where fontconfig (FONTCONFIG_FILE, from the test) makes the damaged fixture
font "Typarium Damaged" the default sans-serif, and so the interface font. At start-up the
program refuses that face for the letter that fails and falls back. With
QT_LOGGING_RULES="typarium.*=true" both decisions are to appear on its standard error; without
it, no line of the log.
"""
import os
import subprocess
import sys
import time

SECONDS = 4


def run(program, rules):
    """The program's standard error over its first seconds, after which it is ended."""
    environment = dict(os.environ)
    environment.pop("QT_LOGGING_RULES", None)
    if rules:
        environment["QT_LOGGING_RULES"] = rules
    process = subprocess.Popen([program], env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(SECONDS)
    still_running = process.poll() is None
    process.terminate()
    _, errors = process.communicate(timeout=30)
    return still_running, errors.decode("utf-8", "replace")


def main():
    program = sys.argv[1]
    on_failures = []
    running, on = run(program, "typarium.*=true")
    if not running:
        on_failures.append("the program did not keep running with the log on:\n" + on)
    wanted = {
        "a refused damaged face": lambda line: line.startswith("typarium.fonts: refused the face "
                                                               "Typarium Damaged")
        and "(U+0067)" in line,
        "a fallback from it": lambda line: line.startswith("typarium.fonts: fallback: "
                                                           "Typarium Damaged")
        and "drawn in" in line,
    }
    lines = on.splitlines()
    for what, matches in wanted.items():
        if not any(matches(line) for line in lines):
            on_failures.append(f"with the log on, no line shows {what}; the output was:\n{on}")

    off_failures = []
    running, off = run(program, "")
    if not running:
        off_failures.append("the program did not keep running with the log off:\n" + off)
    logged = [line for line in off.splitlines() if line.startswith("typarium.")]
    if logged:
        off_failures.append("with the log off, it printed:\n" + "\n".join(logged))

    for failure in on_failures + off_failures:
        print("FAIL: " + failure)
    failed = bool(on_failures) + bool(off_failures)
    print(f"{2 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
