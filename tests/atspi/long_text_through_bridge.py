#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Reads the sample entry of the running program through the AT-SPI bridge, as a screen reader
does, after pastes from owners that serve their text once and after a paste of a megabyte.

usage: long_text_through_bridge.py TYPARIUM CLOSE_WINDOW

Needs what read_through_bridge.py needs (bridge_session.sh sets it up), and xclip.
Prints a PASS or FAIL line per check and a count.
"""
import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from atspi_bridge import Bridge, pyatspi  # noqa: E402

bridge = Bridge(timeout=20)
check, give_up = bridge.report.check, bridge.give_up
wait_for, xdotool = bridge.wait_for, bridge.xdotool


def offer_once(selection, text):
    """Owns `selection` (primary or clipboard) with xclip, which hands the text to one
    request and then ends, as several paste-once tools do. Returns the owner's process."""
    owner = subprocess.Popen(["xclip", "-quiet", "-loops", "1", "-selection", selection],
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    owner.stdin.write(text.encode())
    owner.stdin.close()

    # Asking for the list of targets is no request for the text: xclip serves it freely.
    def owned():
        targets = subprocess.run(["xclip", "-o", "-selection", selection, "-t", "TARGETS"],
                                 capture_output=True, timeout=bridge.timeout)
        return targets.returncode == 0 and b"UTF8_STRING" in targets.stdout
    if not wait_for(owned):
        give_up(f"xclip did not take the {selection} selection")
    return owner


def served(owner):
    try:
        return owner.wait(timeout=bridge.timeout) == 0
    except subprocess.TimeoutExpired:
        owner.kill()
        return False


def entry_text():
    return entry.queryText().getText(0, -1)


events = []


def record(event):
    if event.source == entry:
        events.append((event.type, event.detail1, event.any_data))


for kind in ("object:text-changed:insert", "object:text-caret-moved"):
    pyatspi.Registry.registerEventListener(record, kind)

bridge.start()
window_id, window = bridge.window("Typarium")


def find_entry(parent):
    for child in parent:
        if child.name == "Sample text":
            return child
        inner = find_entry(child) if child.childCount else None
        if inner:
            return inner
    return None


entry = find_entry(window)
if not entry:
    give_up("no control named 'Sample text'")
x, y, width, height = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
middle = (str(x + width // 2), str(y + height // 2))
xdotool("windowfocus", "--sync", window_id)
xdotool("mousemove", *middle, "click", "1")
check(wait_for(lambda: entry.getState().contains(pyatspi.STATE_FOCUSED)),
      "a click gives the entry the focus")

# Each way of pasting asks the owner for the text once: a second request would find the owner
# gone, and the paste would bring nothing.
pastes = [
    ("a middle click", "primary", "middle", lambda: xdotool("click", "2")),
    ("Ctrl+V", "clipboard", " ctrl-v", lambda: xdotool("key", "ctrl+v")),
    ("Shift+Insert", "clipboard", " shift-insert", lambda: xdotool("key", "shift+Insert")),
    # The menu opens under the pointer; P chooses its "&Paste".
    ("the context menu's Paste", "clipboard", " menu",
     lambda: (xdotool("click", "3"), time.sleep(0.5), xdotool("key", "p"))),
]
expected = ""
for how, selection, text, paste in pastes:
    owner = offer_once(selection, text)
    paste()
    expected += text
    check(wait_for(lambda: entry_text() == expected),
          f"{how} pastes from an owner that serves once", entry_text())
    check(served(owner), f"the owner served {how} and ended")
    xdotool("key", "End")

# A megabyte in lines; the first ends after its line feed, as a reader's line does.
lines = [f"line {number:06} of the pasted megabyte, to be read by range\n"
         for number in range(1, 20000)]
long_text = "".join(lines)
long_text = long_text[:1 << 20]
owner = offer_once("clipboard", long_text)
xdotool("key", "ctrl+a", "ctrl+v")
check(wait_for(lambda: entry.queryText().characterCount == len(long_text)),
      f"after a paste of {len(long_text)} characters the character count is the text's length",
      entry.queryText().characterCount)
check(served(owner), "the megabyte's owner served one request and ended")
check(entry.getRoleName() == "text", "the entry with a megabyte reads as a text, no password field",
      entry.getRoleName())
state = entry.getState()
check(state.contains(pyatspi.STATE_EDITABLE) and state.contains(pyatspi.STATE_FOCUSED),
      "the entry is editable and has the focus")
text = entry.queryText()
check(text.getText(0, len(lines[0])) == lines[0], "the first line reads by range",
      text.getText(0, len(lines[0])))
line, start, end = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
check((line, start, end) == (lines[0], 0, len(lines[0])), "the first line reads as a line",
      (line, start, end))
check(text.caretOffset == len(long_text), "the caret is after the pasted text", text.caretOffset)

# Caret moves by keys, each told in a caret event, and the characters around the caret.
mark = len(events)
xdotool("key", "Home")
check(wait_for(lambda: text.caretOffset == 0), "Home moves the caret to 0", text.caretOffset)
xdotool("key", "Right", "Right", "Right", "Right", "Right")
check(wait_for(lambda: text.caretOffset == 5), "five Right keys move the caret to 5",
      text.caretOffset)
check(wait_for(lambda: ("object:text-caret-moved", 5) in
               [(kind, detail) for kind, detail, _ in events[mark:]]),
      "a caret event told the move to 5",
      [(kind, detail) for kind, detail, _ in events[mark:]])
check(text.getText(2, 8) == long_text[2:8], "the characters around the caret read by range",
      text.getText(2, 8))
word, start, end = text.getTextAtOffset(5, pyatspi.TEXT_BOUNDARY_WORD_START)
check((word, start, end) == ("000001", 5, 11), "the word at the caret reads as a word",
      (word, start, end))
xdotool("key", "End")
check(wait_for(lambda: text.caretOffset == len(long_text)), "End moves the caret to the end",
      text.caretOffset)

# An edit at the end: the bridge tells the inserted character and its place.
mark = len(events)
xdotool("type", "Z")
check(wait_for(lambda: ("object:text-changed:insert", len(long_text), "Z") in events[mark:]),
      "typing Z sends a text-changed event carrying it at the end",
      [(kind, detail, data[:20] if isinstance(data, str) else data)
       for kind, detail, data in events[mark:]])
check(text.getText(len(long_text) - 3, -1) == long_text[-3:] + "Z",
      "the typed Z reads at the end", text.getText(len(long_text) - 3, -1))

bridge.close(window_id)
