#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""The real program among Debian's symbol fonts on a real X server, read as a person reads it:
the screen's pixels by OCR (tesseract, tests/support/ocr.py) and the sample's description
from another process through the AT-SPI bridge, while real key presses drive it.

usage: symbol_fonts_through_bridge.py TYPARIUM CLOSE_WINDOW DEBIAN_FONTS

DEBIAN_FONTS holds Debian's fonts-urw-base35, fonts-wine and fonts-dejavu-core unpacked
(tests/fonts/fetch_debian_fonts.sh); the program sees those fonts alone, with DejaVu Sans as
the interface font. Run by bridge_session.sh (READER) in a session bus of its own; it starts
its own X server, whose screen it reads from the file Xvfb keeps it in
(tests/support/x_screen.py).

- Each symbol family's row in the family menu reads as the family's name, highlighted and
  scrolled to as the keyboard reaches it; a text family's row too.
- D050000L and Standard Symbols PS chosen and "Hello 123" typed, the sample's description says
  the family is a symbol font, and the sample does not read "Hello 123": it is drawn in the
  family's own symbols. DejaVu Serif chosen, the sample reads "Hello 123", as it must for the
  reading of the others to mean anything.

Prints what was read, a PASS or FAIL line per check and a count.
"""
import atexit
import os
import pathlib
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from atspi_bridge import Bridge, controls, pyatspi  # noqa: E402
from font_files import fonts_conf  # noqa: E402
from ocr import bands, read_line, same_text  # noqa: E402
from session_checks import wait_until  # noqa: E402
from x_screen import Screen  # noqa: E402

FONT_FOLDERS = ["fonts-urw-base35/usr/share/fonts/opentype/urw-base35",
                "fonts-wine/usr/share/wine/fonts",
                "fonts-dejavu-core/usr/share/fonts/truetype/dejavu"]
# Every symbol family of the two packages: Ghostscript's two and Wine's Symbol map the code
# points of letters to symbol glyphs in a Unicode cmap; Wine's Wingdings, Webdings and Marlett
# have a Microsoft Symbol cmap.
SYMBOL_FAMILIES = ["D050000L", "Standard Symbols PS", "Symbol", "Wingdings", "Webdings",
                   "Marlett"]
TEXT_FAMILY = "DejaVu Serif"
TYPED = "Hello 123"

bridge = Bridge(timeout=15)
check, give_up = bridge.report.check, bridge.give_up
wait_for, xdotool = bridge.wait_for, bridge.xdotool
debian_fonts = pathlib.Path(sys.argv[3])


def family_items(box):
    """The drop-down's entries as list items."""
    lists = [child for child in box if child.getRole() == pyatspi.ROLE_LIST]
    return [item for item in lists[0] if item.getRole() == pyatspi.ROLE_LIST_ITEM] if lists else []


def highlighted(box):
    return [item.name for item in family_items(box)
            if item.getState().contains(pyatspi.STATE_SELECTED)]


def pixels_of(accessible):
    """What the screen shows where the bridge places `accessible`."""
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return screen.rows(x, y, width, height)


def settled_pixels(accessible):
    """What the screen shows where `accessible` is, once it has stayed the same for 0.2 s: the
    X server has drawn what the program painted last."""
    seen = [None]

    def unchanged():
        now = pixels_of(accessible)
        same, seen[0] = now == seen[0], now
        return same

    wait_until(unchanged, bridge.timeout, between=bridge.pump, interval=0.2)
    return seen[0]


def ink(rows, margin=4):
    """The part of the image that holds anything unlike its top-left pixel, with `margin`
    pixels of the ground round it."""
    lines = bands(rows)
    if not lines:
        return rows
    top, end = max(lines[0][0] - margin, 0), min(lines[-1][1] + margin, len(rows))
    background = rows[0][:3]
    columns = [x for x in range(len(rows[0]) // 3)
               if any(row[3 * x:3 * x + 3] != background for row in rows[top:end])]
    left, right = max(columns[0] - margin, 0), min(columns[-1] + 1 + margin, len(rows[0]) // 3)
    return [row[3 * left:3 * right] for row in rows[top:end]]


def open_menu_at(box, family):
    """Opens the family menu and moves the highlight to `family` with the arrow keys, as a
    person does; the menu scrolls to it. Returns its list item, or None."""
    xdotool("key", "space")
    if not wait_for(lambda: box.getState().contains(pyatspi.STATE_EXPANDED)):
        give_up("Space does not open the family menu")
    names = [item.name for item in family_items(box)]
    if family not in names:
        return None
    # The first arrow key highlights a row where none is; from there to the family.
    xdotool("key", "Down")
    first = wait_for(lambda: highlighted(box))
    if not first:
        give_up("Down in the open family menu highlights no row")
    steps = names.index(family) - names.index(first[0])
    if steps:
        xdotool("key", *["Down" if steps > 0 else "Up"] * abs(steps))
    if not wait_for(lambda: highlighted(box) == [family]):
        return None
    return family_items(box)[names.index(family)]


def read_row(box, family):
    """The family's row in the open menu, read by OCR; the menu is closed again. Read again
    for up to 5 s until it reads as the name, in case the view had not yet scrolled to it."""
    item = open_menu_at(box, family)
    read = [None]

    def reads_name():
        read[0] = read_line(settled_pixels(item))
        return same_text(read[0], family)

    if item:
        wait_for(reads_name, timeout=5)
    xdotool("key", "Escape")
    wait_for(lambda: not box.getState().contains(pyatspi.STATE_EXPANDED))
    return read[0]


def choose_and_type(box, entry, sample, family):
    """Chooses `family` from the menu, types TYPED into the entry anew and returns the sample's
    description and the sample read by OCR."""
    if not open_menu_at(box, family):
        give_up(f"{family} cannot be highlighted in the family menu")
    xdotool("key", "Return")
    if not wait_for(lambda: box.name == family):
        give_up(f"choosing {family} leaves the drop-down at {box.name!r}")
    xdotool("key", "Tab", "Tab")
    if not wait_for(lambda: entry.getState().contains(pyatspi.STATE_FOCUSED)):
        give_up("Tab, Tab from the family drop-down does not reach the entry")
    xdotool("key", "ctrl+a", "BackSpace")
    xdotool("type", TYPED)
    if not wait_for(lambda: sample.name == TYPED):
        give_up(f"the sample reads {sample.name!r} after {TYPED!r} was typed")
    # Back to the drop-down for the next family.
    xdotool("key", "shift+Tab", "shift+Tab")
    wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED))
    return sample.description, read_line(ink(settled_pixels(sample)))


# The program sees Debian's fonts alone, DejaVu Sans first for the interface font.
work = tempfile.TemporaryDirectory(prefix="typarium-symbols-")
conf = pathlib.Path(work.name) / "fonts.conf"
conf.write_text(fonts_conf([debian_fonts / folder for folder in FONT_FOLDERS],
                           cache=pathlib.Path(work.name) / "cache", interface=["DejaVu Sans"]))
os.environ["FONTCONFIG_FILE"] = str(conf)
screen = Screen()
# Stopped last, once the program has ended (the bridge's close and give_up end the script).
atexit.register(screen.stop)
os.environ["DISPLAY"] = screen.display

start = time.monotonic()
bridge.start()
window_id, window = bridge.window("Typarium")
all_controls = controls(window)
roles = [control.getRoleName() for control in all_controls[:4]]
if roles != ["combo box", "combo box", "text", "label"]:
    give_up(f"the window's first controls are {roles}, not the two drop-downs, the entry and "
            "the sample")
family, _, entry, sample = all_controls[:4]
xdotool("windowfocus", "--sync", window_id)
# The pointer away from the window, so that it highlights no row.
xdotool("mousemove", "1279", "1023")
if not wait_for(lambda: family.getState().contains(pyatspi.STATE_FOCUSED)):
    give_up("the family drop-down does not have the focus")

for name in SYMBOL_FAMILIES + [TEXT_FAMILY]:
    read = read_row(family, name)
    print(f"the menu's row of {name} reads {read!r}")
    check(read is not None and same_text(read, name),
          f"the family menu's row of {name} reads as its name", read)

for name in ("D050000L", "Standard Symbols PS"):
    description, drawn = choose_and_type(family, entry, sample, name)
    print(f"{name}: the sample's description reads {description!r}; the sample reads {drawn!r}")
    check(description == f"{name} is a symbol font: it draws its own symbols in place of the "
          "letters typed.", f"{name} chosen, the sample's description says it is a symbol font",
          description)
    check(not same_text(drawn, TYPED),
          f"{name} chosen, the sample is drawn in its symbols, not as {TYPED!r}", drawn)
description, drawn = choose_and_type(family, entry, sample, TEXT_FAMILY)
print(f"{TEXT_FAMILY}: the sample's description reads {description!r}; the sample reads "
      f"{drawn!r}")
check(same_text(drawn, TYPED), f"{TEXT_FAMILY} chosen, the sample reads {TYPED!r}", drawn)

print(f"the symbol-font session took {time.monotonic() - start:.1f} s before closing")
bridge.close(window_id)
