#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Runs the real typarium.exe under Wine as a Windows user sees it: scaled to 100, 125, 150
and 200 % (the prefix's LogPixels), its title bar asked for in Dark Mode and Light Mode, and a
copy while another program holds the clipboard open. Uses the helpers of exe_session.py: a
private prefix with only the fixture fonts, a private Xvfb, keys through xdotool, pixels from
the frame buffer.

usage: look_session.py TYPARIUM_EXE HOLD_CLIPBOARD_EXE FIXTURE_FONTS_DIR

HOLD_CLIPBOARD_EXE opens the Windows clipboard and holds it until a line arrives on its input
(tests/windows/hold_clipboard.cpp).

Under Wine 8, DwmSetWindowAttribute is a stub that changes nothing on screen and logs only its
first call, without the value; so the title-bar calls are read from the program's own log
(the category typarium.title_bar, on for this session), written as the call returns.

Prints one PASS or FAIL line per check and "N passed, M failed" last; exits 1 on a failure.
"""
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import exe_session
from exe_session import (Session, check, drawn_icon, find_window, icon_difference,
                         icon_images, prepare_prefix, wait_until, window_geometry,
                         window_shown)

# (percent, LogPixels, screen): each factor on a screen a machine at that factor has.
FACTORS = [(100, 96, "1280x1024"), (125, 120, "1920x1080"), (150, 144, "1920x1080"),
           (200, 192, "2560x1440")]
CLIPBOARD_IN_USE = "The clipboard is in use by another program; nothing was copied."
RGB_LINE = "RGB (0, 0, 0) - CSS, JavaScript"
TITLE_BAR_CALL = re.compile(
    r"typarium\.title_bar: DwmSetWindowAttribute\((\w+), (\d+), (TRUE|FALSE)\) = 0x([0-9a-f]+)")


class Program:
    """typarium.exe running with its log categories on, its log written to a file."""

    def __init__(self, session, exe, log):
        self.log = log
        env = dict(session.env, QT_FORCE_STDERR_LOGGING="1",
                   QT_LOGGING_RULES="typarium.title_bar.debug=true;typarium.copy.info=true")
        self.log_file = open(log, "wb")
        self.process = subprocess.Popen([exe_session.WINE, str(exe)], env=env,
                                        stdout=subprocess.DEVNULL, stderr=self.log_file)

    def log_lines(self):
        return self.log.read_text(encoding="utf-8", errors="replace").splitlines()

    def title_bar_calls(self):
        """The program's DwmSetWindowAttribute calls: (window, attribute, dark, succeeded)."""
        calls = []
        for line in self.log_lines():
            found = TITLE_BAR_CALL.search(line)
            if found:
                window, attribute, value, result = found.groups()
                calls.append((window, int(attribute), value == "TRUE",
                              int(result, 16) & 0x80000000 == 0))
        return calls

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.log_file.close()


def set_log_pixels(session, dpi):
    # Wine reads the factor when its server starts: the server of the last run is gone.
    for key in (r"HKCU\Control Panel\Desktop", r"HKCU\Software\Wine\Fonts",
                r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"):
        session.wine("reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi),
                     "/f")
    session.wait_for_wine()


def lowest_block(rows):
    """The last run of consecutive row numbers in the sorted `rows`."""
    block = []
    for row in rows:
        if block and row != block[-1] + 1:
            block = []
        block.append(row)
    return block


def sample_text_height(session, window, geometry, factor):
    """The height in pixels of "Sample Text" as the sample draws it: the rows that change
    below the entry when the empty entry's key release empties the sample."""
    # The family drop-down takes the focus from a click; the entry is two Tabs on.
    session.xdotool("mousemove", "--window", window, str(geometry["width"] // 2),
                    str(round(22 * factor)), "click", "1")
    time.sleep(1)
    session.xdotool("key", "Escape")
    time.sleep(0.5)
    session.xdotool("key", "Tab", "Tab")
    time.sleep(0.5)
    area = (geometry["x"], geometry["y"], geometry["width"], geometry["height"])
    before = session.region(*area)
    session.xdotool("key", "BackSpace")
    time.sleep(1)
    after = session.region(*area)
    changed = [row for row, (a, b) in enumerate(zip(before, after)) if a != b]
    # The entry's blinking cursor may change rows too; the sample is below it.
    block = lowest_block(changed)
    return len(block)


def dialog_fits(session, screen):
    """Opens the colour dialog from the focused Choose Color and closes it again; returns
    (opened, the dialog's geometry, whether it fits on the screen)."""
    session.xdotool("key", "space")
    dialog = find_window(session, "Choose color", timeout=20)
    if dialog is None:
        return False, None, False
    time.sleep(1)
    geometry = window_geometry(session, dialog)
    width, height = map(int, screen.split("x"))
    fits = (geometry["x"] >= 0 and geometry["y"] >= 0 and
            geometry["x"] + geometry["width"] <= width and
            geometry["y"] + geometry["height"] <= height)
    session.xdotool("windowfocus", "--sync", dialog)
    session.xdotool("key", "Escape")
    wait_until(lambda: not window_shown(session, "Choose color"))
    return True, geometry, fits


def check_scaled_run(session, typarium, svg, work, percent, screen, heights):
    factor = percent / 100
    program = Program(session, typarium, work / f"typarium-{percent}.log")
    try:
        window = find_window(session, "Typarium")
        if not check(window is not None, f'{percent} %: a window titled "Typarium" opens'):
            return
        session.xdotool("windowfocus", "--sync", window)
        time.sleep(1)
        geometry = window_geometry(session, window)
        size = (geometry["width"], geometry["height"])
        wanted = (round(600 * factor), round(400 * factor))
        check(size == wanted, f"{percent} %: the window is {wanted[0]}x{wanted[1]} (600x400 "
              f"times {factor})", f"{size[0]}x{size[1]}")

        images = icon_images(session, window)
        squares = sorted(w for w, h in images if w == h)
        worst = {w: icon_difference(images[(w, w)], drawn_icon(svg, w, work)) for w in squares}
        check(bool(squares) and all(d <= 48 for d in worst.values()),
              f"{percent} %: the icons Wine gives X ({', '.join(map(str, squares))} px) are the "
              "program's drawing", f"differences of up to {worst} of 255")

        height = sample_text_height(session, window, geometry, factor)
        heights[percent] = height
        if percent == 100:
            check(height > 0, "100 %: the sample's text is drawn", "no row changed")
        else:
            ratio = height / heights[100] if heights.get(100) else 0
            check(0.85 * factor <= ratio <= 1.15 * factor,
                  f"{percent} %: the sample's text is {factor} times as high as at 100 %",
                  f"{height} px against {heights.get(100)} px at 100 %")

        # Choose Color follows the entry.
        session.xdotool("key", "Tab")
        time.sleep(0.3)
        opened, dialog, fits = dialog_fits(session, screen)
        check(opened, f"{percent} %: Choose Color opens the colour dialog")
        if opened:
            check(fits, f"{percent} %: the colour dialog fits on the {screen} screen",
                  f"{dialog['width']}x{dialog['height']} at {dialog['x']},{dialog['y']}")
        if percent == 100:
            session.xdotool("windowfocus", "--sync", window)
            time.sleep(0.5)
            check_title_bar(session, program)
            check_held_clipboard(session, program, work)
    finally:
        program.stop()


def check_title_bar(session, program):
    """Dark Mode and Light Mode each ask DWM for their title bar. The focus is on Choose
    Color; Dark Mode is four Tabs on."""
    created = program.title_bar_calls()
    check(bool(created) and not created[-1][2] and created[-1][3],
          "the window created in Light Mode asks for a light title bar (attribute 20, FALSE)",
          f"calls: {created}")
    session.xdotool("key", "Tab", "Tab", "Tab", "Tab", "space")
    dark = wait_until(lambda: program.title_bar_calls()[len(created):], timeout=5)
    check(any(attribute in (19, 20) and value and ok for _, attribute, value, ok in dark),
          "Dark Mode makes a DwmSetWindowAttribute call with attribute 20 (or 19) and TRUE",
          f"calls after the press: {dark}")
    asked = len(program.title_bar_calls())
    session.xdotool("key", "space")
    light = wait_until(lambda: program.title_bar_calls()[asked:], timeout=5)
    check(any(attribute in (19, 20) and not value and ok for _, attribute, value, ok in light),
          "Light Mode makes a DwmSetWindowAttribute call with attribute 20 (or 19) and FALSE",
          f"calls after the press: {light}")
    windows = {call[0] for call in program.title_bar_calls()}
    check(len(windows) == 1, "every title-bar call is made on the one window", str(windows))


def check_held_clipboard(session, program, work):
    """A copy while another program holds the clipboard is said at the button and copies
    nothing; the next press, once it let go, copies. The focus is on Dark Mode; the RGB
    line's Copy is two back."""
    marker = "put there before the clipboard was held"
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=marker.encode(),
                   env=session.env, timeout=10)
    session.wait_for_clipboard(marker)
    time.sleep(1)  # Wine takes the X clipboard's news into its own
    holder = subprocess.Popen([exe_session.WINE, str(work / "hold_clipboard.exe")],
                              env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    try:
        held = holder.stdout.readline().decode().strip()
        if not check(held == "held", "another program holds the clipboard open", held):
            return
        session.xdotool("key", "shift+Tab", "shift+Tab", "space")
        said = wait_until(lambda: [line for line in program.log_lines()
                                   if "nothing copied" in line], timeout=10)
        check(bool(said) and CLIPBOARD_IN_USE in said[-1] and
              "rgb_frame_copy_button" in said[-1],
              f'a press while it is held says "{CLIPBOARD_IN_USE}" at the button',
              f"the program's log: {said}")
        # What Qt's Windows clipboard does on its own: it retries, warns, and setText
        # returns as after any copy.
        check(any("OleSetClipboard: Failed to set mime data" in line
                  for line in program.log_lines()),
              "Qt only warns that the copy failed (OleSetClipboard refused)",
              "no warning from Qt in the program's log")
        tip = wait_until(lambda: tooltip_shown(session, program), timeout=5)
        check(tip, "the message shows in a window beside the main one (the tooltip)")
        time.sleep(1)
        check(session.clipboard() != RGB_LINE, "nothing was copied while it was held",
              f"the clipboard holds {session.clipboard()!r}")

        holder.stdin.write(b"\n")
        holder.stdin.flush()
        released = holder.stdout.readline().decode().strip()
        check(released == "released", "the other program lets the clipboard go", released)
        holder.wait(timeout=30)
        session.xdotool("key", "space")
        copied = session.wait_for_clipboard(RGB_LINE)
        check(copied == RGB_LINE, "the next press, once it is free, copies the RGB line",
              f"the clipboard holds {copied!r}")
    finally:
        if holder.poll() is None:
            holder.kill()


def tooltip_shown(session, program):
    """Whether a shown window other than the main one belongs to the program: by its X class
    (Wine names it after the exe) or by its process."""

    def shown(*criteria):
        return set(subprocess.run(["xdotool", "search", "--onlyvisible", *criteria],
                                  env=session.env, capture_output=True).stdout.split())

    main = shown("--name", "^Typarium$")
    program_windows = shown("--classname", "typarium") | shown("--pid",
                                                                str(program.process.pid))
    return bool(program_windows - main)


def main():
    typarium, hold_clipboard, fonts = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    svg = pathlib.Path(__file__).resolve().parents[2] / "data" / "icons" / \
        "org.typarium.Typarium.svg"
    work = pathlib.Path(tempfile.mkdtemp(prefix="typarium-wine-look-"))
    shutil.copy(hold_clipboard, work / "hold_clipboard.exe")
    session = Session(work, fonts)
    heights = {}
    try:
        session.start_x()
        prepare_prefix(session, fonts)
        for percent, dpi, screen in FACTORS:
            session.stop()
            session.start_x(screen)
            set_log_pixels(session, dpi)
            check_scaled_run(session, typarium, svg, work, percent, screen, heights)
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{exe_session.passed} passed, {exe_session.failed} failed")
    sys.exit(0 if exe_session.failed == 0 else 1)


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # a broken session is a failure, reported as such
        check(False, "the Wine look session ran to its end", repr(error))
        print(f"{exe_session.passed} passed, {exe_session.failed} failed")
        sys.exit(1)
