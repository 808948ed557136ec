#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""The face check of the Windows build proven against Qt itself, under Wine.

usage: face_fuzz_windows.py CHILD_EXE WORK_DIR

A sample of the damaged-font corpus of face_fuzz.py (make_damaged_corpus.py, the same seed),
with fonts whose one glyph is absurdly large among it, is drawn by the Windows build of the
fuzz child at 100 %, where Qt draws text with GDI, and at 150 % (WINEQT_SCALE_FACTOR, which
Wine hands on as QT_SCALE_FACTOR), where Qt draws it with DirectWrite. In each, one child
draws the combinations with Qt alone and another along the program's own path: the sample,
the caption, Copy Font Name and the family menu's row. Windows has no fork: a child that
dies is started again after the combination it had begun (face_fuzz.run_child). The fonts of
the sample are installed for each child's process alone, before Qt reads the system's fonts.

The whole program also runs face_fuzz.py's user's sessions (start, typing, Down, the family
menu opened and a family chosen in it, the tooltip) on its three machines, each at
face_fuzz.PATH_SCALES: a family named with a character that only a damaged font has, a damaged
font as the only one with the footer's sign, both damaged fonts alone; and on the same three
machines again ("-large"), their damaged characters drawn with a glyph of 2,000 ems
(PATH_LARGE_GLYPH) in place of the corpus font's damaged letter. A machine is the fonts
installed for the child's process, in a Wine prefix of the sessions' own whose Fonts folder
is empty, with fontconfig shown no folder (through which Wine would list the host's fonts and
its own): the child's menu lists the machine's families alone, which each session checks.

It passes when the program's path never crashes or hangs, every combination Qt alone crashed
on was refused by the check (drawn in the interface font), the caption and Copy Font Name
name the chosen family, every verdict was drawn at the scale asked for, the large glyphs
are judged as the check's bound says (refused past 32 ems, drawn in their own face within
it), and every step of every session ends with the program answering, its menu listing the
machine's families alone. Wine draws with FreeType, so Qt alone may crash on nothing here:
the figures say how often it did, on the combinations and on the sessions' interface texts.

WORK_DIR/SCALE.verdicts.tsv: each combination's verdicts, Qt alone's and the program's.
TYPARIUM_WINE_PREFIX: the Wine prefix of the combinations (default: one made in WORK_DIR).
FACE_FUZZ_SAMPLES (40) and FACE_FUZZ_ROWS (10): the sample's size per scale, the large
glyphs among it; FACE_FUZZ_SEED (20). FACE_FUZZ_ONLY=TEXT runs only the scales and sessions
whose name has TEXT ("scale1.5", or "paths" for the sessions alone).
"""
import concurrent.futures
import os
import pathlib
import random
import shutil
import subprocess
import sys
import threading
import time

sys.path[:0] = [str(pathlib.Path(__file__).resolve().parent),
                str(pathlib.Path(__file__).resolve().parent.parent / "fonts"),
                str(pathlib.Path(__file__).resolve().parent.parent / "support")]
import face_fuzz  # noqa: E402
import font_files  # noqa: E402
import make_damaged_corpus  # noqa: E402
import make_fixture_fonts  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
SCALES = ["1", "1.5"]
SIZES = face_fuzz.SIZES
# Sizes at which Qt draws a glyph into an image of its black box first, at both scales: up to
# 64 device pixels per em, so 32 pt at 150 %.
IMAGE_SIZES = range(8, 33)
# The check refuses a glyph whose black box is more than this many ems wide or tall.
BOUND_EMS = 32
# Fonts with one glyph a box reaching this many ems from its origin each way, so twice as
# wide and tall, and the letter it is: "g" is in the family name, which the menu row draws;
# "k" is not.
LARGE_GLYPHS = [(1000, "g"), (1000, "k"), (100, "g"), (20, "k"), (12, "g"), (12, "k")]
# The large glyph the second set of the sessions' machines draws its damaged characters with:
# 2,000 ems, which DirectWrite under Wine crashes on where Qt draws it into an image.
PATH_LARGE_GLYPH = 0


def large_glyph_fonts(folder):
    """Writes the large-glyph fonts; returns their entries as corpus.tsv's."""
    folder.mkdir(parents=True, exist_ok=True)
    fonts = []
    for number, (ems, letter) in enumerate(LARGE_GLYPHS):
        family = f"Typarium Fuzz Large {number}"
        name = f"large-{number}.ttf"
        make_fixture_fonts.write_huge_glyph_font(folder / name, family,
                                                 make_damaged_corpus.LATIN, 580, letter, ems)
        fonts.append({"family": family, "kind": "large", "name": name, "letter": letter,
                      "refused": 2 * ems > BOUND_EMS, "what": f"'{letter}' {2 * ems} ems"})
    return fonts


def plan_for(rng, corpus, large, samples, rows):
    """The combinations of one scale: every large glyph in a sample at a size Qt draws into an
    image (IMAGE_SIZES) and at any size, and in a menu row; the rest of the sample and rows
    from the corpus, its fonts damaged at an outline twice as often."""
    chosen = {(index, rng.choice(sizes)) for index in large for sizes in (IMAGE_SIZES, SIZES)}
    chosen.update((index, 0) for index in rng.sample(large, min(len(large), rows // 2)))
    others = [index for index in range(len(corpus)) if index not in large]
    weights = [2 if corpus[index]["kind"] == "extreme" else 1 for index in others]
    while len({c for c in chosen if c[1]}) < samples:
        chosen.add((rng.choices(others, weights)[0], rng.choice(SIZES)))
    while len({c for c in chosen if not c[1]}) < rows:
        chosen.add((rng.choice(others), 0))
    combinations = []
    for index, size in sorted(chosen):
        family = corpus[index]["family"]
        if size:
            combinations.append((f"{index}:{size}", "sample", family, str(size)))
        else:
            combinations.append((f"{index}:row", "row", family, ""))
    return combinations


def expected_for_large(font, what):
    """Whether the program's path is to refuse a large-glyph font's sample or row."""
    return font["refused"] and (what == "sample" or font["letter"] in font["family"])


def ratio_failures(name, who, verdicts, scale):
    """A verdict drawn at another device pixel ratio than the scale factor asked for."""
    failures = []
    for identifier, verdict in verdicts.items():
        ratio = dict(f.split("=", 1) for f in verdict.split() if "=" in f).get("ratio")
        if not verdict.startswith("crash") and float(ratio or 0) != float(scale):
            failures.append(f"{name} {identifier}: {who} drew at the device pixel ratio "
                            f"{ratio}, not {scale}")
    return failures


def path_sessions(work, corpus, environment):
    """face_fuzz.py's sessions as Windows runs them: the machines' fonts each in a folder
    installed for the children's processes, in a Wine prefix made here with no font of its
    own. Returns the sessions, (name, scale, steps, texts, session plan, texts plan, font
    folder, its families, environment), and the environment of the prefix."""
    empty_conf = work / "paths" / "no-fonts.conf"
    empty_conf.parent.mkdir(parents=True, exist_ok=True)
    empty_conf.write_text(font_files.fonts_conf([]))
    prefix_environment = dict(environment, WINEPREFIX=str(work / "paths" / "prefix"),
                              FONTCONFIG_FILE=str(empty_conf))
    subprocess.run([WINE, "wineboot", "--init"], env=prefix_environment, timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    subprocess.run([WINESERVER, "-w"], env=prefix_environment, timeout=300, check=True)
    machines = face_fuzz.path_machines(work, work / "corpus" / "fonts", corpus)
    large = corpus[-len(LARGE_GLYPHS) + PATH_LARGE_GLYPH]
    machines.update(face_fuzz.path_machines(
        work, work / "corpus" / "fonts", corpus,
        damaged=(work / "corpus" / "large" / large["name"], large["letter"]), tag="-large"))
    sessions = []
    for machine, (folders, _, chosen_family, texts) in machines.items():
        fonts = work / "paths" / f"{machine}-fonts"
        fonts.mkdir()
        for folder in folders:
            for font in folder.glob("*.ttf"):
                shutil.copy(font, fonts)
        # The machines have one font a family.
        families = len(list(fonts.glob("*.ttf")))
        for scale in face_fuzz.PATH_SCALES:
            name = f"paths-{machine}-scale{scale}"
            steps, session_plan, texts_plan = face_fuzz.session_plans(work / "plans", name,
                                                                      chosen_family, texts)
            sessions.append((name, scale, steps, texts,
                             session_plan, texts_plan, fonts, families,
                             dict(prefix_environment, WINEQT_SCALE_FACTOR=scale)))
    return sessions, prefix_environment


def wide_display():
    """An X server of the children's own whose screen is far wider than the test display's:
    the sample is cut where it fills the desktop, and every combination must draw the whole
    sample text, all its letters, even at the largest size and scale. Returns the server
    and its display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                               "-screen", "0", "16384x1200x24"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as told:
        number = told.readline().strip()
    if not number:
        sys.exit("FAIL: Xvfb did not start")
    return server, f":{number}"


def main():
    child, work = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    seed = int(os.environ.get("FACE_FUZZ_SEED", "20"))
    samples = int(os.environ.get("FACE_FUZZ_SAMPLES", "40"))
    rows = int(os.environ.get("FACE_FUZZ_ROWS", "10"))
    only = os.environ.get("FACE_FUZZ_ONLY", "")
    started = time.monotonic()

    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    sys.argv = ["make_damaged_corpus.py", str(work / "corpus"), str(face_fuzz.CORPUS_SIZE),
                str(seed)]
    make_damaged_corpus.main()
    corpus = []
    for line in (work / "corpus" / "corpus.tsv").read_text().splitlines():
        _, name, family, kind, what = line.split("\t")
        corpus.append({"family": family, "kind": kind, "what": what, "name": name})
    large_folder = work / "corpus" / "large"
    large = list(range(len(corpus), len(corpus) + len(LARGE_GLYPHS)))
    corpus += large_glyph_fonts(large_folder)

    display_server, display = wide_display()
    environment = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                       WINEPREFIX=os.environ.get("TYPARIUM_WINE_PREFIX", str(work / "prefix")),
                       DISPLAY=display)
    # Wine's processes of the prefix started on another display are ended first.
    subprocess.run([WINESERVER, "-k"], env=environment, stderr=subprocess.DEVNULL)
    rng = random.Random(seed)
    plans = []
    for scale in SCALES:
        name = f"scale{scale}"
        combinations = plan_for(rng, corpus, large, samples, rows)
        plan = work / "plans" / f"{name}.tsv"
        plan.parent.mkdir(exist_ok=True)
        plan.write_text("".join("\t".join(c) + "\n" for c in combinations))
        # Only the fonts of this sample are installed for the children, from a folder of
        # their own: Wine reaches the build machine's files through the drive Z:.
        fonts = work / "fonts" / name
        fonts.mkdir(parents=True)
        for index in {int(c[0].split(":")[0]) for c in combinations}:
            folder = large_folder if index in large else work / "corpus" / "fonts"
            shutil.copy(folder / corpus[index]["name"], fonts)
        if only in name:
            plans.append((name, scale, plan, combinations, fonts,
                          dict(environment, WINEQT_SCALE_FACTOR=scale)))
    sessions, sessions_environment = path_sessions(work, corpus, environment)
    sessions = [session for session in sessions if only in session[0]]

    # Under Wine the clipboard is the X display's, which both scales share: one program
    # child at a time, so that Copy Font Name is read back from its own copy.
    clipboard = threading.Lock()

    def run_setting(entry):
        name, scale, plan, combinations, fonts, setting_environment = entry
        command = [WINE, str(child)]
        arguments = [f"Z:{fonts}"]
        qt = face_fuzz.run_child(command, "qt", plan, setting_environment, arguments, 600)
        with clipboard:
            program = face_fuzz.run_child(command, "program", plan, setting_environment,
                                          arguments, 600)
        with (work / f"{name}.verdicts.tsv").open("w") as verdicts:
            for identifier, _, family, _ in combinations:
                verdicts.write(f"{identifier}\t{family}\t{qt[1].get(identifier)}\t"
                               f"{program[1].get(identifier)}\n")
        return name, scale, combinations, qt, program

    failures = []
    figures = {"combinations": 0, "samples": 0, "rows": 0, "qt_crashes": 0, "refused": 0,
               "refused_large": 0, "refused_without_crash": 0, "not_loaded": 0}
    by_family = {font["family"]: font for font in corpus}

    def large_and_unloaded(judged):
        """The large glyphs judged as the check's bound says, and a family Qt alone found no
        font of (too damaged to load) not drawn in its own face."""
        font = by_family[judged.family]
        large = font["kind"] == "large"
        figures["not_loaded"] += not judged.loaded
        figures["refused_large"] += judged.refused and large
        found = []
        if large and not judged.loaded:
            found.append(f"{judged.where}: the large-glyph font did not load ({judged.truth})")
        if large and judged.refused != expected_for_large(font, judged.what):
            found.append(f"{judged.where}: a glyph {font['what']} wide and tall was "
                         f"{'refused' if judged.refused else 'drawn in its own face'}")
        if judged.what == "sample" and not judged.loaded and judged.fields.get("sample") == "own":
            found.append(f"{judged.where}: Qt alone found no font of the family, the program "
                         f"drew it in its own face ({judged.verdict})")
        return found

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for name, scale, combinations, qt, program in pool.map(run_setting, plans):
            failures += face_fuzz.exit_failures(name, qt, program, "child")
            for who, (_, verdicts, _) in (("Qt alone", qt), ("the program", program)):
                failures += ratio_failures(name, who, verdicts, scale)
            face_fuzz.compare_verdicts(name, combinations, qt[1], program[1], figures, failures,
                                       loaded=lambda truth: "face=own" in truth,
                                       check=large_and_unloaded, crashed="crashed or hung")

    def run_session(entry):
        name, scale, steps, texts, session_plan, texts_plan, fonts, families, env = entry
        qt, program = face_fuzz.run_session_children([WINE, str(child)], texts_plan,
                                                     session_plan, env, env, [f"Z:{fonts}"])
        return name, scale, steps, texts, families, qt, program

    qt_crashed_texts = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for name, scale, steps, texts, families, qt, program in pool.map(run_session,
                                                                          sessions):
            qt_crashed_texts += len(face_fuzz.judge_session(name, steps, texts, qt, program,
                                                            failures))
            for who, (_, verdicts, _) in (("Qt alone", qt), ("the program", program)):
                failures += ratio_failures(name, who, verdicts, scale)
            # Started: the menu lists the machine's families, and no font of Wine's own.
            started_fields = program[1].get(steps[0][0], "").split()
            if started_fields[:1] == ["answered"] and f"rows={families}" not in started_fields:
                failures.append(f"{name}: the family menu did not list the machine's "
                                f"{families} families alone ({' '.join(started_fields)})")
    subprocess.run([WINESERVER, "-k"], env=sessions_environment, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-k"], env=environment, stderr=subprocess.DEVNULL)
    display_server.terminate()

    fonts_run = {c[2] for plan in plans for c in plan[3]}
    print(f"face fuzz under Wine: {len(fonts_run)} fonts of {face_fuzz.CORPUS_SIZE} in the "
          f"corpus and {len(LARGE_GLYPHS)} with one glyph absurdly large "
          f"({', '.join(font['what'] for font in corpus if font['kind'] == 'large')}), at "
          f"{' and '.join(s + 'x' for s in SCALES)} (GDI, DirectWrite), seed {seed}")
    print(f"face fuzz under Wine: {figures['combinations']} combinations drawn by Qt alone "
          f"and by the program ({figures['samples']} samples, {figures['rows']} menu rows)")
    print(f"face fuzz under Wine: Qt alone crashed on {figures['qt_crashes']} combinations "
          f"and found no font of the family in {figures['not_loaded']} (too damaged to load); "
          f"the check refused {figures['refused']} ({figures['refused_large']} of them large "
          f"glyphs), {figures['refused_without_crash']} of them where Qt alone did not crash")
    machines = {session[6] for session in sessions}
    scales = {session[1] for session in sessions}
    print(f"face fuzz under Wine: {len(sessions)} sessions of the program ({len(machines)} "
          f"machines x {len(scales)} scale factors, "
          f"{sum(len(session[2]) for session in sessions)} steps); Qt alone crashed on "
          f"{qt_crashed_texts} of their interface texts; {time.monotonic() - started:.0f} s")
    return face_fuzz.report_failures(failures)


if __name__ == "__main__":
    sys.exit(main())
