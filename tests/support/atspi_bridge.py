# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""The real program read from another process through the AT-SPI bridge, as a screen reader
reads it, and driven by real key presses and pointer moves (xdotool). Needs an X display and a
session bus with the accessibility bus running (tests/atspi/bridge_session.sh sets them up)."""
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

from report import Report  # noqa: E402
from session_checks import wait_until, x_window  # noqa: E402


def controls(window):
    """The window's controls in the order it shows them, inside their frames."""
    found = []
    for child in window:
        if child.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL):
            found.extend(controls(child))
        else:
            found.append(child)
    return found


class Bridge:
    """One run of the program named on the command line (TYPARIUM CLOSE_WINDOW), read through
    the bridge; checks go to `report`, and a step that fails after which nothing can go on
    ends the test with the count so far."""

    def __init__(self, timeout):
        self.typarium, self.close_window = sys.argv[1], sys.argv[2]
        self.report = Report()
        self.timeout = timeout
        self.context = GLib.MainContext.default()
        self.program = None
        self.application = None

    def give_up(self, what):
        self.report.check(False, what)
        self.report.summary()
        if self.program and self.program.poll() is None:
            self.program.kill()
        sys.exit(1)

    def pump(self):
        """Delivers the bridge's events that have come in."""
        while self.context.iteration(False):
            pass

    def wait_for(self, condition, timeout=None):
        """Polls `condition` (events delivered in between) until it holds or time runs out."""
        return wait_until(condition, timeout or self.timeout, between=self.pump)

    def xdotool(self, *args):
        try:
            subprocess.run(["xdotool", *args], check=True, timeout=self.timeout,
                           stdout=subprocess.DEVNULL)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
            self.give_up(f"xdotool {' '.join(args)}: {error}")

    def start(self):
        """Starts the program and waits until it is on the accessibility bus; every read goes
        to the program then, not to a copy kept in this process."""
        self.program = subprocess.Popen([self.typarium])

        def find_application():
            for application in pyatspi.Registry.getDesktop(0):
                if application is not None and application.get_process_id() == self.program.pid:
                    return application
            return None

        self.application = self.wait_for(find_application)
        if not self.application:
            self.give_up("the program did not appear on the accessibility bus")
        self.application.set_cache_mask(Atspi.Cache.NONE)

    def window(self, title):
        """The shown window titled `title`: its X id and its accessible object."""
        window_id = x_window(title, self.timeout)
        if not window_id:
            self.give_up(f"no window titled {title!r} appeared")
        window = self.wait_for(
            lambda: next((w for w in self.application if w.name == title), None))
        if not window:
            self.give_up(f"the window {title!r} is not on the accessibility bus")
        return window_id, window

    def close(self, window_id):
        """Closes the window as the window manager does; the program must end cleanly (no leak
        under a sanitizer). Ends the test with the count."""
        subprocess.run([self.close_window, window_id], timeout=self.timeout)
        try:
            status = self.program.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            status = "still running"
        self.report.check(status == 0, "the program ends with status 0 when its window is closed",
                          status)
        sys.exit(self.report.summary())
