#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Checks that the code's dependencies point one way and that CMake mirrors them.

- Each folder includes only the folders docs/design.md lets it include: platform/ and
  appearance/ only themselves, fonts/ and colour_codes/ platform/, faces/ fonts/ and
  platform/, controls/ faces/, fonts/ and appearance/; app/ every folder; no folder but app/
  includes app/.
- No cycle between source units (a header and its .cpp are one unit).
- Each library target links exactly the project targets whose headers its files include:
  PUBLIC for what its headers include, PRIVATE for what only its .cpp files include.

usage: check_dependencies.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

FOLDERS = ["app", "controls", "faces", "fonts", "colour_codes", "appearance", "platform"]
MAY_INCLUDE = {
    "app": set(FOLDERS),
    "controls": {"controls", "faces", "fonts", "appearance"},
    "faces": {"faces", "fonts", "platform"},
    "fonts": {"fonts", "platform"},
    "colour_codes": {"colour_codes", "platform"},
    "appearance": {"appearance"},
    "platform": {"platform"},
}
LIBRARY = re.compile(r"add_library\((\w+)\s+STATIC([^)]*)\)", re.S)
SOURCES = re.compile(r"target_sources\((\w+)\s+PRIVATE([^)]*)\)", re.S)
LINKS = re.compile(r"target_link_libraries\((\w+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^#include "((?:' + "|".join(FOLDERS) + r')/[^"]+)"', re.M)

root = Path(sys.argv[1])
failures = []

owner = {}  # "folder/file.h" -> target
sources = {}  # target -> ["folder/file", ...]
links = {}  # target -> {"PUBLIC": set, "PRIVATE": set}
for folder in FOLDERS:
    cmake = (root / folder / "CMakeLists.txt").read_text()
    for target, files in LIBRARY.findall(cmake) + SOURCES.findall(cmake):
        for name in files.split():
            sources.setdefault(target, []).append(f"{folder}/{name}")
            owner[f"{folder}/{name}"] = target
    for target, arguments in LINKS.findall(cmake):
        scope = "PUBLIC"
        for word in arguments.split():
            if word in ("PUBLIC", "PRIVATE", "INTERFACE"):
                scope = word
            elif word.startswith("typarium_"):
                links.setdefault(target, {"PUBLIC": set(), "PRIVATE": set()})[scope].add(word)


def includes(path):
    return INCLUDE.findall((root / path).read_text(encoding="utf-8"))


for folder in FOLDERS:
    for path in sorted((root / folder).glob("*.[ch]*")):
        for header in includes(path.relative_to(root)):
            if header.split("/")[0] not in MAY_INCLUDE[folder]:
                failures.append(f"{folder}/{path.name} includes {header}: {folder}/ may include "
                                + ", ".join(f"{name}/" for name in sorted(MAY_INCLUDE[folder])))

units = {}  # "folder/name" -> set of units it includes
for target, files in sources.items():
    needed = {"PUBLIC": set(), "PRIVATE": set()}
    for path in files:
        for header in includes(path):
            if header not in owner:
                failures.append(f"{path} includes {header}, which no target lists")
                continue
            if owner[header] != target:
                needed["PUBLIC" if path.endswith(".h") else "PRIVATE"].add(owner[header])
            unit, other = path.rsplit(".", 1)[0], header.rsplit(".", 1)[0]
            if unit != other:
                units.setdefault(unit, set()).add(other)
    needed["PRIVATE"] -= needed["PUBLIC"]
    linked = links.get(target, {"PUBLIC": set(), "PRIVATE": set()})
    for scope in ("PUBLIC", "PRIVATE"):
        for missing in sorted(needed[scope] - linked[scope]):
            failures.append(f"{target} includes {missing} but does not link it {scope}")
        for extra in sorted(linked[scope] - needed[scope]):
            failures.append(f"{target} links {extra} {scope} but its files do not need it so")


def find_cycle(start, unit, path, seen):
    for other in sorted(units.get(unit, ())):
        if other == start:
            return path + [other]
        if other not in seen:
            seen.add(other)
            cycle = find_cycle(start, other, path + [other], seen)
            if cycle:
                return cycle
    return None


reported = set()
for unit in sorted(units):
    cycle = find_cycle(unit, unit, [unit], {unit})
    if cycle and frozenset(cycle) not in reported:
        reported.add(frozenset(cycle))
        failures.append("source cycle: " + " -> ".join(cycle))

checked = sum(len(files) for files in sources.values())
for failure in failures:
    print("FAIL:", failure)
print(f"{len(sources)} targets, {checked} files: {len(failures)} problems")
sys.exit(1 if failures else 0)
