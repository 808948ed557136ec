# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""What the Python tests of the real program share beside the reporter (report.py): waits on a
condition rather than for a fixed time, the program's X window and a session bus of the test's
own."""
import re
import subprocess
import time

from report import Failure


def wait_until(condition, timeout, between=None, interval=0.02):
    """Polls `condition` until it returns something true or `timeout` seconds have passed, and
    returns its last result; `between` runs before each poll (to deliver events, say)."""
    deadline = time.monotonic() + timeout
    while True:
        if between:
            between()
        result = condition()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(interval)


def wait_for(what, condition, seconds=10.0, interval=0.02):
    """As wait_until, but raises Failure naming `what` when time runs out."""
    result = wait_until(condition, seconds, interval=interval)
    if not result:
        raise Failure(f"timed out after {seconds:g} s waiting for {what}")
    return result


def x_window(title, timeout, env=None):
    """The id of the shown X window titled exactly `title`, or None when none appears within
    `timeout` seconds; `env` is the environment (its DISPLAY) xdotool runs in."""
    try:
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
            capture_output=True, text=True, timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout else None


def x_window_shown(title, env=None):
    """Whether a shown X window titled exactly `title` is there now."""
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
        capture_output=True, text=True, timeout=30, env=env)
    return bool(found.stdout.split())


def start_session_bus(start):
    """Starts a session bus of the test's own with `start(arguments, **popen_options)`, which
    returns the process; returns the process and the bus's address."""
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise Failure("the session bus did not start")
    return bus, address
