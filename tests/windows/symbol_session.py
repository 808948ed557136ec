#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Runs the real typarium.exe under Wine among symbol fonts, and reads what it shows as a
person reads it (tesseract-ocr, tests/support/ocr.py). Uses the helpers of exe_session.py: a
private prefix, a private Xvfb, keys through xdotool, pixels from the frame buffer.

usage: symbol_session.py TYPARIUM_EXE DEBIAN_FONTS_DIR

DEBIAN_FONTS_DIR holds Debian's fonts-wine, fonts-urw-base35 and fonts-dejavu-core unpacked
(tests/fonts/fetch_debian_fonts.sh). Two prefixes:
- Wine's Tahoma (the interface font Wine gives), Wine's Symbol, and Ghostscript's D050000L
  and Standard Symbols PS: the family menu's rows of the three symbol fonts read as their
  names;
- no interface font, only DejaVu Serif and those symbol fonts: GDI's substitute for the
  interface font is then a symbol font, and the window's own texts, the start caption
  "Arial" and the sample read as the texts they are, which of the fonts installed only DejaVu
  Serif draws; the fonts log says it was taken in place of the symbol font.

Prints one PASS or FAIL line per check and "N passed, M failed" last; exits 1 on a failure.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

import exe_session
from exe_session import Session, check, window_geometry

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from ocr import contains_text, read_lines, same_text  # noqa: E402
from session_checks import x_window  # noqa: E402
from x_screen import screen_rows  # noqa: E402

WINE_FONTS = "fonts-wine/usr/share/wine/fonts"
URW_FONTS = "fonts-urw-base35/usr/share/fonts/opentype/urw-base35"
DEJAVU_FONTS = "fonts-dejavu-core/usr/share/fonts/truetype/dejavu"
SYMBOL_FONTS = [f"{WINE_FONTS}/symbol.ttf", f"{URW_FONTS}/D050000L.otf",
                f"{URW_FONTS}/StandardSymbolsPS.otf"]
SYMBOL_FAMILIES = ["Symbol", "D050000L", "Standard Symbols PS"]
# The window's own texts, and the sample and the drop-down's caption at start.
OWN_TEXTS = ["Choose Color", "Copy Font Name", "JavaScript", "HTML", "Copy", "Dark Mode",
             "the Typarium authors"]
START_TEXTS = ["Arial", "Sample Text"]


def rgb_rows(session, x, y, width, height):
    """The screen's pixels in the area as rows of RGB bytes."""
    return screen_rows(session.work / "Xvfb_screen0", x, y, width, height)


def start_program(session, fonts, folder, log):
    """A fresh prefix with the fonts given installed, and the program started in it."""
    if session.prefix.exists():
        subprocess.run([exe_session.WINESERVER, "-k"], env=session.env,
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(session.prefix)
    session.wine("wineboot", "--init", timeout=300)
    session.wait_for_wine()
    for font in fonts:
        shutil.copy(folder / font, session.prefix / "drive_c" / "windows" / "Fonts")
    env = dict(session.env, WINEQT_FORCE_STDERR_LOGGING="1",
               WINEQT_LOGGING_RULES="typarium.fonts.debug=true")
    program = subprocess.Popen([exe_session.WINE, str(session.typarium)], env=env,
                               stdout=subprocess.DEVNULL, stderr=open(log, "wb"))
    window = x_window("Typarium", 60, env=session.env)
    return program, window


def stop_program(session, program):
    if program.poll() is None:
        program.kill()
        program.wait()
    subprocess.run([exe_session.WINESERVER, "-k"], env=session.env, stderr=subprocess.DEVNULL)


def menu_rows(session, folder, work):
    """The family menu's rows of the symbol fonts, among Tahoma and the symbol fonts."""
    program, window = start_program(
        session, [f"{WINE_FONTS}/tahoma.ttf", f"{WINE_FONTS}/tahomabd.ttf"] + SYMBOL_FONTS,
        folder, work / "menu.log")
    try:
        if not check(window is not None, 'a window titled "Typarium" opens among Tahoma and '
                     'the symbol fonts'):
            return
        geometry = window_geometry(session, window)
        session.xdotool("windowfocus", "--sync", window)
        # Away from the window, so that no row is drawn highlighted under the pointer.
        session.xdotool("mousemove", "1279", "1023")
        time.sleep(1)
        # Below the drop-down, where its menu opens over the window.
        area = (geometry["x"], geometry["y"] + 34, geometry["width"], geometry["height"] - 34)
        closed = rgb_rows(session, *area)
        # The family drop-down is the first control; Alt+Down opens its menu.
        session.xdotool("key", "alt+Down")
        time.sleep(2)
        opened = rgb_rows(session, *area)
        changed = [y for y, (a, b) in enumerate(zip(closed, opened)) if a != b]
        if not check(bool(changed), "the family menu opens"):
            return
        columns = [x for x in range(area[2]) for y in (changed[0], changed[-1])
                   if closed[y][3 * x:3 * x + 3] != opened[y][3 * x:3 * x + 3]]
        # The menu's inside, within its frame.
        left, right = min(columns) + 2, max(columns) - 1
        menu = [row[3 * left:3 * right] for row in opened[changed[0] + 2:changed[-1] - 1]]
        read = read_lines(menu)
        print(f"the menu reads: {read}")
        for family in SYMBOL_FAMILIES:
            check(any(same_text(line, family) for line in read),
                  f"the family menu's row of {family} reads as its name", read)
    finally:
        stop_program(session, program)


def interface_font(session, folder, work):
    """The window where no interface font is installed, only DejaVu Serif and symbol fonts."""
    log = work / "interface.log"
    program, window = start_program(session, [f"{DEJAVU_FONTS}/DejaVuSerif.ttf"] + SYMBOL_FONTS,
                                    folder, log)
    try:
        if not check(window is not None, 'a window titled "Typarium" opens among DejaVu Serif '
                     'and the symbol fonts'):
            return
        geometry = window_geometry(session, window)
        session.xdotool("mousemove", "1279", "1023")
        time.sleep(2)
        read = read_lines(rgb_rows(session, geometry["x"], geometry["y"], geometry["width"],
                                   geometry["height"]))
        print(f"the window reads: {read}")
        text = " ".join(read)
        for own in OWN_TEXTS + START_TEXTS:
            check(contains_text(text, own), f'"{own}" reads as written: drawn in DejaVu Serif, '
                  'the one installed font that draws letters', read)
        lines = log.read_text(encoding="utf-8", errors="replace").splitlines()
        substituted = [line for line in lines if "a symbol font; text is drawn in" in line]
        check(any(line.endswith("text is drawn in DejaVu Serif instead") for line in substituted),
              "the fonts log says DejaVu Serif was taken in place of a symbol font", substituted)
    finally:
        stop_program(session, program)


def main():
    typarium, folder = (pathlib.Path(a).resolve() for a in sys.argv[1:3])
    work = pathlib.Path(tempfile.mkdtemp(prefix="typarium-wine-symbols-"))
    session = Session(work, folder)
    session.typarium = typarium
    try:
        session.start_x()
        menu_rows(session, folder, work)
        interface_font(session, folder, work)
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)
    return exe_session.report.summary()


if __name__ == "__main__":
    sys.exit(main())
