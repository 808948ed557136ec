#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Prints "x y", the middle of a running program's control on the screen, found through the
AT-SPI bridge by its accessible role and name, as a screen reader finds it.

usage: control_centre.py PID ROLE NAME   (ROLE as AT-SPI names it, e.g. "push button")

A drop-down's accessible name is the text it shows and its label is its description, so NAME
matches either.

Waits up to 20 s for the control to appear; exits 1, saying so, when it does not.
"""
import sys

import pyatspi

from session_checks import wait_until

pid, role, name = int(sys.argv[1]), sys.argv[2], sys.argv[3]


def find(accessible):
    if accessible.getRoleName() == role and name in (accessible.name, accessible.description):
        return accessible
    for child in accessible:
        found = child and find(child)
        if found:
            return found
    return None


def control():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return find(application)
    return None


found = wait_until(control, 20)
if not found:
    sys.exit(f"no {role} named {name!r} in program {pid} on the accessibility bus")
x, y, width, height = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
print(x + width // 2, y + height // 2)
