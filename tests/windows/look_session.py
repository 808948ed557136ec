#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Runs the real typarium.exe under Wine as a Windows user sees it: scaled to 100, 125, 150
and 200 % (the prefix's LogPixels), its title bar asked for in Dark Mode and Light Mode, and a
copy while another program holds the clipboard open. Uses the helpers of exe_session.py: a
private prefix with only the fixture fonts, a private Xvfb, keys through xdotool, pixels from
the frame buffer.

usage: look_session.py TYPARIUM_EXE HOLD_CLIPBOARD_EXE ADD_FONT_EXE FIXTURE_FONTS_DIR

HOLD_CLIPBOARD_EXE opens the Windows clipboard and holds it until a line arrives on its input
(tests/windows/hold_clipboard.cpp). ADD_FONT_EXE installs a font for a running program
(tests/windows/add_font_to.cpp): the fixture font late/late.ttf, once the program has read its
fonts.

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
from exe_session import (Session, check, drawn_icon, icon_difference, icon_images,
                         prepare_prefix, window_geometry)
from session_checks import wait_until, x_window, x_window_shown

# (percent, LogPixels, screen): each factor on a screen a machine at that factor has.
FACTORS = [(100, 96, "1280x1024"), (125, 120, "1920x1080"), (150, 144, "1920x1080"),
           (200, 192, "2560x1440")]
CLIPBOARD_IN_USE = "The clipboard is in use by another program; nothing was copied."
RGB_LINE = "RGB (0, 0, 0) - CSS, JavaScript"
# The fixture font installed while the program runs, and its advance in units of 1,000 an em.
LATE_FAMILY = "Typarium Late"
LATE_ADVANCE = 650
# The family whose name GDI cuts at 31 characters, and its advance.
LONG_ADVANCE = 720
TITLE_BAR_CALL = re.compile(
    r"typarium\.title_bar: DwmSetWindowAttribute\((\w+), (\d+), (TRUE|FALSE)\) = 0x([0-9a-f]+)")


class Program:
    """typarium.exe running with its log categories on, its log written to a file."""

    def __init__(self, session, exe, log):
        self.log = log
        # Wine hands on no QT_ variable; it turns WINEQT_NAME into QT_NAME. A Windows program
        # without a console logs to the debugger unless told to use its standard error.
        env = dict(session.env, WINEQT_FORCE_STDERR_LOGGING="1",
                   WINEQT_LOGGING_RULES="typarium.title_bar.debug=true;typarium.copy.info=true;"
                                        "typarium.fonts.debug=true")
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


def blocks(rows):
    """The runs of consecutive row numbers in the sorted `rows`."""
    runs = []
    for row in rows:
        if runs and row == runs[-1][-1] + 1:
            runs[-1].append(row)
        else:
            runs.append([row])
    return runs


def redrawn(session, area, earlier, timeout=15):
    """The pixels of `area` once they differ from `earlier` and have held still for half a
    second (Wine draws late on a busy machine)."""
    deadline = time.monotonic() + timeout
    last = session.region(*area)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = session.region(*area)
        if now == last and now != earlier:
            return now
        last = now
    return last


def sample_text_height(session, window, geometry, factor):
    """The height in pixels of the sample's letters: the rows that change below the entry when
    the sample goes from "HHHH" to "H". Both keep the sample's line height, so nothing else in
    the window moves. None when the entry's rows and the sample's do not both change."""
    # The family drop-down takes the focus from a click; the entry is two Tabs on.
    session.xdotool("mousemove", "--window", window, str(geometry["width"] // 2),
                    str(round(22 * factor)), "click", "1")
    time.sleep(1)
    session.xdotool("key", "Escape")
    time.sleep(0.5)
    session.xdotool("key", "Tab", "Tab")
    time.sleep(0.5)
    area = (geometry["x"], geometry["y"], geometry["width"], geometry["height"])
    empty = session.region(*area)
    session.xdotool("type", "HHHH")
    before = redrawn(session, area, empty)
    session.xdotool("key", "ctrl+a")
    session.xdotool("type", "H")
    after = redrawn(session, area, before)
    changed = [row for row, (a, b) in enumerate(zip(before, after)) if a != b]
    # The entry's own text and blinking cursor change rows too; the sample is below it.
    runs = blocks(changed)
    return len(runs[-1]) if len(runs) >= 2 else None


def dialog_fits(session, screen):
    """Opens the colour dialog from the focused Choose Color and closes it again; returns
    (opened, the dialog's geometry, whether it fits on the screen)."""
    session.xdotool("key", "space")
    dialog = x_window("Choose color", 20, env=session.env)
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
    wait_until(lambda: not x_window_shown("Choose color", session.env), 10, interval=0.1)
    return True, geometry, fits


def check_scaled_run(session, typarium, svg, work, percent, screen, heights):
    factor = percent / 100
    program = Program(session, typarium, work / f"typarium-{percent}.log")
    try:
        window = x_window("Typarium", 120, env=session.env)
        if not check(window is not None, f'{percent} %: a window titled "Typarium" opens',
                     f"exit status {program.process.poll()}, log ending "
                     f"{program.log_lines()[-5:]}"):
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
            check(height is not None and height >= 8,
                  f"100 %: the sample's text is drawn ({height} px high)", f"{height} px")
        else:
            ratio = height / heights[100] if height and heights.get(100) else 0
            check(0.85 * factor <= ratio <= 1.15 * factor,
                  f"{percent} %: the sample's text is {factor} times as high as at 100 % "
                  f"({height} px against {heights.get(100)} px)",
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
            check_font_added_while_running(session, program, work, window, geometry)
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
    dark = wait_until(lambda: program.title_bar_calls()[len(created):], timeout=5, interval=0.1)
    check(any(attribute in (19, 20) and value and ok for _, attribute, value, ok in dark),
          "Dark Mode makes a DwmSetWindowAttribute call with attribute 20 (or 19) and TRUE",
          f"calls after the press: {dark}")
    asked = len(program.title_bar_calls())
    session.xdotool("key", "space")
    light = wait_until(lambda: program.title_bar_calls()[asked:], timeout=5, interval=0.1)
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
        shown_before = visible_window_ids(session)
        session.xdotool("key", "shift+Tab", "shift+Tab", "space")
        # The message shows for a few seconds: look for it first.
        tip = wait_until(lambda: visible_window_ids(session) - shown_before, timeout=15,
                         interval=0.1)
        said = wait_until(lambda: [line for line in program.log_lines()
                                   if "nothing copied" in line], timeout=10, interval=0.1)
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
        check(tip, "the message shows in a window beside the main one (the tooltip)",
              f"visible windows: {visible_windows(session)}")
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


def check_font_added_while_running(session, program, work, window, geometry):
    """A font installed while the program runs is reached by the next Down presses and drawn
    in its own face. Windows adds an installed font to the session's font table, which every
    program sees at once; Wine keeps fonts per process, so add_font_to.exe makes the same
    AddFontResourceW call inside the program's own process. Down steps from a family the
    system lists, so one is chosen from the drop-down first; the entry is two Tabs on from it,
    Copy Font Name two more."""
    shown_before = visible_window_ids(session)
    session.xdotool("mousemove", "--window", window, str(geometry["width"] // 2), "22",
                    "click", "1")
    # The family menu draws each row in its family first: wait for it to open and close.
    wait_until(lambda: visible_window_ids(session) - shown_before, timeout=20, interval=0.1)
    time.sleep(0.5)
    session.xdotool("type", "--delay", "50", "Typarium Alpha")
    session.xdotool("key", "Return")
    wait_until(lambda: not visible_window_ids(session) - shown_before, timeout=20, interval=0.1)
    time.sleep(0.5)
    session.xdotool("key", "Tab", "Tab", "ctrl+a")
    session.xdotool("type", "HHHH")
    session.xdotool("key", "Tab", "Tab", "space")
    chosen = session.wait_for_clipboard("Typarium Alpha", timeout=10)
    if not check(chosen == "Typarium Alpha", "a family the system lists is chosen to step from",
                 f"the clipboard holds {chosen!r}"):
        return
    added = subprocess.run([exe_session.WINE, str(work / "add_font_to.exe"), "typarium.exe",
                            "Z:" + str(work / "late.ttf").replace("/", "\\")],
                           env=session.env, capture_output=True, timeout=60)
    said = added.stdout.decode(errors="replace").strip()
    if not check(said == "added 1", "another program installs a font while the program runs",
                 said or added.stderr.decode(errors="replace")[-300:]):
        return
    # Down from the family chosen until the late family and the family whose name GDI cuts
    # have both been drawn; each copied with Copy Font Name, its sample's boxes measured.
    wanted = {LATE_FAMILY: LATE_ADVANCE, exe_session.LONG_FAMILY: LONG_ADVANCE}
    copied, pitches = [chosen], {}
    area = (geometry["x"], geometry["y"], geometry["width"], geometry["height"])
    for _ in range(40):
        session.xdotool("key", "Down", "space")
        copied.append(wait_until(lambda: session.clipboard() not in (None, copied[-1]) and
                                 session.clipboard(), timeout=5, interval=0.1))
        if copied[-1] in wanted:
            time.sleep(1)
            pitches[copied[-1]] = box_pitch(session.region(*area))
        if len(pitches) == len(wanted):
            break
    check(LATE_FAMILY in copied, f'the next Down presses reach "{LATE_FAMILY}"',
          f"copied {copied}")
    check(any("Qt reads the system's fonts again" in line for line in program.log_lines()),
          "Qt is made to read the system's fonts again (the fonts log)",
          f"the program's log ends {program.log_lines()[-5:]}")
    # Each fixture family has its own advance; at 25 points and 96 dots an inch an em is
    # 33.3 pixels, so the late font's boxes (650 units an em) stand 21.7 pixels apart.
    for family, advance in wanted.items():
        pixels = advance / 1000 * 25 * 96 / 72
        pitch = pitches.get(family)
        check(pitch is not None and abs(pitch - pixels) <= 1,
              f'"{family}" is drawn in its own face (boxes {pixels:.1f} px apart)',
              f"boxes {pitch} px apart")


def box_pitch(rows):
    """How far apart the sample's four boxes stand: the glyphs of the fixture fonts are black
    boxes, and the sample's are the only ones over 8 pixels tall. None unless four are seen."""
    width = len(rows[0]) // 4

    def black(row, x):
        return max(rows[row][4 * x:4 * x + 3]) < 60

    columns = []
    for x in range(width):
        run = longest = 0
        for row in range(len(rows)):
            run = run + 1 if black(row, x) else 0
            longest = max(longest, run)
        if longest > 8:
            columns.append(x)
    boxes = blocks(columns)
    if len(boxes) != 4:
        return None
    return (boxes[-1][0] - boxes[0][0]) / 3


def visible_window_ids(session):
    """The visible windows. Wine gives a tooltip's window neither the program's class nor
    its process, so a tooltip is found as a window that was not there before."""
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                              env=session.env, capture_output=True).stdout.split())


def visible_windows(session):
    """Each visible window's id, class and name, for a failure's report."""
    return [(window.decode(), session.run("xprop", "-id", window, "WM_CLASS",
                                          check_status=False).strip(),
             session.run("xdotool", "getwindowname", window, check_status=False).strip())
            for window in visible_window_ids(session)]


def main():
    typarium, hold_clipboard, add_font, fonts = (pathlib.Path(a).resolve()
                                                 for a in sys.argv[1:5])
    svg = pathlib.Path(__file__).resolve().parents[2] / "data" / "icons" / \
        "org.typarium.Typarium.svg"
    work = pathlib.Path(tempfile.mkdtemp(prefix="typarium-wine-look-"))
    shutil.copy(hold_clipboard, work / "hold_clipboard.exe")
    shutil.copy(add_font, work / "add_font_to.exe")
    shutil.copy(fonts / "late" / "late.ttf", work / "late.ttf")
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
    sys.exit(exe_session.report.summary())


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # a broken session is a failure, reported as such
        check(False, "the Wine look session ran to its end", repr(error))
        sys.exit(exe_session.report.summary())
