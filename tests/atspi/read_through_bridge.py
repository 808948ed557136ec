#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Reads the running program from another process through the AT-SPI bridge, as a screen
reader does, while real key presses and wheel turns drive it.

usage: read_through_bridge.py TYPARIUM CLOSE_WINDOW

Needs an X display, a session bus with the accessibility bus running (bridge_session.sh sets
them up), FONTCONFIG_FILE pointing at the fixture fonts and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
Prints what a reader reads of each control, a PASS or FAIL line per check and a count.
"""
import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from atspi_bridge import Bridge, controls, pyatspi  # noqa: E402

bridge = Bridge(timeout=15)
check, give_up = bridge.report.check, bridge.give_up
wait_for, xdotool = bridge.wait_for, bridge.xdotool


def fixture_families():
    """The families in fontconfig's own order, as fc-list reports them."""
    listed = subprocess.run(["fc-list", "--format", "%{family[0]}\\n", ":", "family"],
                            capture_output=True, text=True, check=True)
    return listed.stdout.splitlines()


def has_state(obj, state):
    return obj.getState().contains(state)


def text_of(obj):
    if "Text" not in pyatspi.listInterfaces(obj):
        return None
    return obj.queryText().getText(0, -1)


def reading(obj):
    """What a reader reads of a control: role, name, description, text and value."""
    value = None
    if "Value" in pyatspi.listInterfaces(obj):
        value = obj.queryValue().currentValue
    return (obj.getRoleName(), obj.name, obj.description, text_of(obj), value)


def entries(box):
    """The names of the drop-down's entries as list items, and those marked selected."""
    lists = [child for child in box if child.getRole() == pyatspi.ROLE_LIST]
    if len(lists) != 1:
        return None, None
    items = [item for item in lists[0] if item.getRole() == pyatspi.ROLE_LIST_ITEM]
    names = [item.name for item in items]
    selected = [item.name for item in items if has_state(item, pyatspi.STATE_SELECTED)]
    return names, selected


def focused(all_controls):
    return [c.name for c in all_controls if has_state(c, pyatspi.STATE_FOCUSED)]


# Events from the bridge, recorded from before the program starts, so none is missed. Qt's
# bridge sends only the kinds some reader listens for; these are among those Orca asks for.
events = []


def record(event):
    events.append((event.type, event.source, event.any_data))


for kind in ("object:property-change:accessible-name", "object:text-changed:insert"):
    pyatspi.Registry.registerEventListener(record, kind)
pyatspi.Registry.registerEventListener(lambda event: None, "object:value-changed",
                                       "object:selection-changed", "object:state-changed:focused")


def events_carrying(source, text, since):
    """The kinds of event from `source` whose data is `text`, recorded since event `since`."""
    return sorted(
        {kind for kind, origin, data in events[since:] if origin == source and data == text})


def check_change(box, what, expected, since):
    """The drop-down reads `expected` after `what`, and said so in events carrying it."""
    check(wait_for(lambda: box.name == expected) and text_of(box) == expected,
          f"after {what} the drop-down reads {expected!r} (name and text)", box.name)
    wanted = ["object:property-change:accessible-name", "object:text-changed:insert"]
    check(wait_for(lambda: events_carrying(box, expected, since) == wanted),
          f"after {what} the bridge sent name-change and text-insert events carrying "
          f"{expected!r}", events_carrying(box, expected, since))
    names, selected = entries(box)
    check(selected == [expected], f"after {what} the entry {expected!r} is marked selected",
          selected)


start = time.monotonic()
bridge.start()
window_id, window = bridge.window("Typarium")

all_controls = controls(window)
print("What a reader reads (role | name | description | text | value):")
for control in all_controls:
    print("  " + " | ".join("-" if part is None else repr(part) for part in reading(control)))

# The sample and the colour controls describe what the sample really shows: which family it
# is drawn in, and how well its colour reads.
NOT_INSTALLED = "Arial is not installed here; the sample is drawn in "
CONTRAST = "Contrast "
expected_readings = [
    ("combo box", "Arial", "Font family", "Arial", None),
    ("combo box", "25", "Font size", "25", None),
    ("text", "Sample text", "", "", None),
    ("label", "Sample Text", NOT_INSTALLED, None, None),
    ("push button", "Choose Color", CONTRAST, None, None),
    ("push button", "Copy Font Name", "", None, None),
    ("label", "RGB (0, 0, 0) - CSS, JavaScript", CONTRAST, None, None),
    ("push button", "Copy RGB line", "", None, None),
    ("label", "Hex #000000 - CSS, HTML", CONTRAST, None, None),
    ("push button", "Copy hex line", "", None, None),
    ("push button", "Dark Mode", "", None, None),
    ("label", "© the Typarium authors", "", None, None),
]


def reads_as(seen, expected):
    """An expected description that is not empty is the start of the seen one."""
    role, name, description, text, value = expected
    return (seen[0], seen[1], seen[3], seen[4]) == (role, name, text, value) and (
        seen[2].startswith(description) if description else seen[2] == "")


readings = [reading(c) for c in all_controls]
check(len(readings) == len(expected_readings), "the window shows 12 controls", len(readings))
for seen, expected in zip(readings, expected_readings):
    check(reads_as(seen, expected), f"{expected[0]} reads {expected[1]!r}", seen)
if len(readings) != len(expected_readings):
    give_up("cannot go on without the controls")
(family, size, entry, sample, color_button, copy_font_button, rgb_line, _, hex_line, _,
 mode_button, _) = all_controls

families = fixture_families()
names, selected = entries(family)
check(names == families, f"the family entries are list items in fontconfig's order: {names}",
      names)
check(selected == [], "no family entry is selected while the caption 'Arial' is none of them",
      selected)
names, selected = entries(size)
check(names == [str(points) for points in range(8, 60)], "the size entries are 8 to 59", names)
check(selected == ["25"], "the size entry '25' is selected", selected)

# The drop-down's action opens its list and closes it again; Down is its key for that.
actions = family.queryAction()
action_names = [actions.getName(i) for i in range(actions.nActions)]
check("ShowMenu" in action_names and actions.getKeyBinding(action_names.index("ShowMenu")) ==
      "Down", "the family drop-down offers ShowMenu, bound to Down", action_names)
for opened in (True, False):
    actions.doAction(action_names.index("ShowMenu"))
    check(wait_for(lambda: has_state(family, pyatspi.STATE_EXPANDED) == opened),
          f"ShowMenu {'opens' if opened else 'closes'} the family list")

# The keyboard focus goes to the window; its first control takes it.
xdotool("windowfocus", "--sync", window_id)
check(wait_for(lambda: focused(all_controls) == ["Arial"]),
      "the window's first control, the family drop-down, has the focus", focused(all_controls))

# Choosing from the open list: the caption becomes the entry that was highlighted.
xdotool("key", "space")
check(wait_for(lambda: has_state(family, pyatspi.STATE_EXPANDED)),
      "Space opens the family list (expanded)")
# No entry is selected before, so the first one selected is the one a single Down reached.
xdotool("key", "Down")
highlighted = wait_for(lambda: entries(family)[1]) or []
check(len(highlighted) == 1, "Down in the open list highlights one entry", highlighted)
mark = len(events)
xdotool("key", "Return")
chosen = highlighted[0] if highlighted else ""
check_change(family, f"choosing {chosen!r}", chosen, mark)


def family_caption():
    """The family drop-down's caption as read, which from here on must be a family."""
    if family.name not in families:
        give_up(f"the family drop-down reads {family.name!r}, no family; cannot go on")
    return family.name


def step(caption, by):
    """Where Up or Down goes: the neighbour among the families each counted once."""
    distinct = list(dict.fromkeys(families))
    return distinct[(distinct.index(caption) + by) % len(distinct)]


for key, by in (("Down", 1), ("Up", -1)):
    caption = family_caption()
    mark = len(events)
    xdotool("key", key)
    check_change(family, f"the {key} key", step(caption, by), mark)

# A wheel turn over the closed drop-down moves to the next entry, or from the last one back.
row = families.index(family_caption())
button, row = ("5", row + 1) if row + 1 < len(families) else ("4", row - 1)
x, y, width, height = family.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
mark = len(events)
xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", button)
check_change(family, "a wheel turn", families[row], mark)

# Keys on the drop-down itself: End goes to the last family, Home to the smallest size.
mark = len(events)
xdotool("key", "End")
check_change(family, "the End key on the drop-down", families[-1], mark)
xdotool("key", "Tab")
check(wait_for(lambda: focused(all_controls) == ["25"]), "Tab moves on to the size drop-down",
      focused(all_controls))
mark = len(events)
xdotool("key", "Home")
check_change(size, "the Home key on the size drop-down", "8", mark)

# The entry and the sample read what was typed.
xdotool("key", "Tab")
check(wait_for(lambda: focused(all_controls) == ["Sample text"]), "Tab moves on to the entry",
      focused(all_controls))
xdotool("type", "Hello")
check(wait_for(lambda: text_of(entry) == "Hello" and sample.name == "Hello"),
      "the entry's text and the sample read the typed 'Hello'", (text_of(entry), sample.name))
xdotool("key", "Tab")
check(wait_for(lambda: focused(all_controls) == ["Choose Color"]),
      "Tab moves on to 'Choose Color'", focused(all_controls))


def dialog_button(dialog, name):
    for control in controls(dialog):
        if control.getRole() == pyatspi.ROLE_PUSH_BUTTON and control.name == name:
            return control
    return None


def open_colour_dialog():
    xdotool("key", "space")
    return bridge.window("Choose color")[1]


def close_by_cancel_button(dialog):
    cancel = dialog_button(dialog, "Cancel")
    action = cancel.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))


# Accepted with Return, cancelled with Escape and with its "Cancel" button: each time the
# focus is back on the button that opened it.
dialog = open_colour_dialog()
html = next(c for c in controls(dialog) if c.getRole() == pyatspi.ROLE_TEXT and c.name == "HTML:")
picked = text_of(html)
xdotool("key", "Return")
check(wait_for(lambda: focused(all_controls) == ["Choose Color"]),
      "after the colour dialog is accepted the focus is on 'Choose Color'", focused(all_controls))
check(wait_for(lambda: hex_line.name == f"Hex {picked} - CSS, HTML"),
      f"the hex line reads the accepted colour {picked!r}", hex_line.name)
check(rgb_line.name.startswith("RGB (") and rgb_line.name != "RGB (0, 0, 0) - CSS, JavaScript",
      f"the RGB line reads the accepted colour: {rgb_line.name!r}", rgb_line.name)

for how, close in (("Escape", lambda d: xdotool("key", "Escape")),
                   ("its Cancel button", close_by_cancel_button)):
    close(open_colour_dialog())
    check(wait_for(lambda: focused(all_controls) == ["Choose Color"]),
          f"after the colour dialog is cancelled with {how} the focus is on 'Choose Color'",
          focused(all_controls))

# Tab goes on top to bottom, then around to the first control.
for expected in ("Copy Font Name", "Copy RGB line", "Copy hex line", "Dark Mode",
                 family.name):
    xdotool("key", "Tab")
    check(wait_for(lambda: focused(all_controls) == [expected]),
          f"Tab moves on to {expected!r}", focused(all_controls))

print(f"the bridge session took {time.monotonic() - start:.1f} s before closing")
# The window manager's close request.
bridge.close(window_id)
