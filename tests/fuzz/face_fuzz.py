#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""The face check proven against Qt itself, by differential fuzzing.

usage: face_fuzz.py CHILD FIXTURE_FONTS WORK_DIR

A corpus of damaged fonts (make_damaged_corpus.py, fixed seed) is drawn in every setting that
changes how Qt renders a glyph: the scale factor (QT_SCALE_FACTOR 1, 1.25, 1.5, 2, 3) and, in a
private fonts.conf, the hint style (none, slight, full), anti-aliasing (on, off) and sub-pixel
order (none, rgb). In each setting one child process (CHILD qt) draws the combinations of a
font and a size (8 to 59 points, the sample's sizes, with the sample text; and the family
menu's row size, with the family's name) with Qt alone: the ground truth of which crash.
Another (CHILD program) draws the same combinations along the program's own path: the sample,
the caption, Copy Font Name and the family menu's row.

It passes when no combination crashes the program's path, every combination Qt alone crashed
on was refused by the face check (the sample or the row drawn in the interface font), the
caption and Copy Font Name name the chosen family every time, and Qt alone crashed on at
least one combination (otherwise the corpus no longer reaches the fault and proves nothing).

The whole program also runs a user's session (start, typing, Down, the family menu opened
and a family chosen in it, the tooltip) on three machines, each at QT_SCALE_FACTOR 1, 1.5,
2.5, 2.75 and 3.5, their damaged fonts a corpus font with characters mapped to its damaged
letter, its outlines unchanged: a family named with a character that only a damaged font has
(the caption), a damaged font as the only one with the footer's sign (the program's own
texts), both damaged fonts alone (no face passes). Every step must end with the program
answering, and Qt alone, drawing the program's texts in the interface font, must crash on
each machine at some scale.

FACE_FUZZ_ONLY=TEXT runs only the settings whose name has TEXT (e.g. "damaged-interface",
where the interface font and the default sans-serif are damaged fonts, or "paths", the
sessions).

The full product is too large for the test's time, so each setting draws a sample of the
combinations, chosen with a fixed seed: FACE_FUZZ_SAMPLES font and size combinations (60 by
default) and FACE_FUZZ_ROWS menu rows (15), the fonts damaged at one letter's outline, where
the fault is, drawn twice as often as the others (seed: FACE_FUZZ_SEED). The
figures are printed at the end.
"""
import collections
import concurrent.futures
import os
import pathlib
import random
import shutil
import subprocess
import sys
import time

sys.path[:0] = [str(pathlib.Path(__file__).resolve().parent),
                str(pathlib.Path(__file__).resolve().parent.parent / "support")]
import font_files  # noqa: E402
import make_damaged_corpus  # noqa: E402

SCALES = ["1", "1.25", "1.5", "2", "3"]
HINT_STYLES = ["none", "slight", "full"]
ANTIALIAS = ["true", "false"]
RGBA = ["none", "rgb"]
SIZES = list(range(8, 60))
# Where the interface font and the default sans-serif are damaged fonts themselves: 100 %,
# 150 % and 200 %, in the settings most desktops have.
INTERFACE_SCALES = ["1", "1.5", "2"]
INTERFACE_FONTS = 2
CORPUS_SIZE = 300
# Machines the whole program runs on, a user's session at each scale: a family named with a
# character that only a damaged font has, a damaged font as the only one with the footer's
# sign, and those two damaged fonts alone, where no face passes the check.
PATH_SCALES = ["1", "1.5", "2.5", "2.75", "3.5"]
# The corpus font whose damaged letter the machines' damaged fonts draw their characters
# with: Qt alone crashes on it at the interface size at every scale (the letters damaged in
# "Typarium Fuzz 025" and "040" load or render without a crash here).
PATH_FONT = 201
OMEGA_FAMILY = "\u03a9mega D"
SIGN_FAMILY = "Typarium Sign D"
SOUND_FAMILY = "Typarium Sound"
# A user's session: started, typing, Down, the menu opened and a family chosen in it, the
# sample's tooltip, more typing and Down; every step ends with every window drawn and the
# event loop answering.
SESSION = [("start",), ("type", "Typed \u03a9mega \u00a9"), ("down",), ("down",), ("down",),
           ("menu",), ("choose", "FAMILY"), ("tooltip",), ("type", " more"), ("down",)]


def wide_offscreen_platform(work):
    """Qt's offscreen platform with one screen far wider than its default 800 pixels: the
    sample is cut where it fills the desktop, and every combination must draw the whole
    sample text, all its letters, even at the largest size and scale."""
    config = work / "offscreen.json"
    config.write_text('{"screens": [{"name": "wide", "x": 0, "y": 0, "width": 65536, '
                      '"height": 1200}]}\n')
    return f"offscreen:configfile={config}"


def fonts_conf(fixture, corpus, cache, hint, antialias, rgba, interface=()):
    """`interface`: damaged families made the default sans-serif and the interface font."""
    damaged = [fixture / "damaged"] if interface else []
    return font_files.fonts_conf(
        [fixture / "installed", *damaged, corpus], cache, no_rescan=True,
        edits=[("hinting", f"<bool>{'false' if hint == 'none' else 'true'}</bool>"),
               ("hintstyle", f"<const>hint{hint}</const>"),
               ("antialias", f"<bool>{antialias}</bool>"),
               ("rgba", f"<const>{rgba}</const>")],
        interface=interface)


def path_machines(work, corpus_dir, corpus, damaged=None, tag=""):
    """The machines of the sessions: name -> (font folders, interface families, the family
    chosen in the menu, the texts Qt alone draws in the interface font). `damaged`: the font
    file and the letter whose glyph the damaged fonts draw their characters with, by default
    the corpus font PATH_FONT and its damaged letter; `tag` ends the machines' names and their
    folders' (for a second set of machines beside the first)."""
    if damaged:
        source, letter = damaged
    else:
        base = corpus[PATH_FONT]
        kind, what = base["kind"], base["what"].split()
        assert kind == "extreme" and what[0] == "glyf", f"{base['family']} is {kind} {what}"
        source, letter = corpus_dir / base["name"], what[1]
    folders = {name: work / "paths" / f"{name}{tag}" for name in ("sound", "omega", "sign")}
    for folder in folders.values():
        folder.mkdir(parents=True, exist_ok=True)
    # The sound font covers printable ASCII alone.
    boxes = make_damaged_corpus.fixture
    boxes.write_font(folders["sound"] / "sound.ttf", SOUND_FAMILY, boxes.PRINTABLE_ASCII, 600)
    make_damaged_corpus.font_with_characters_on(
        source, folders["omega"] / "omega.ttf", OMEGA_FAMILY, "\u03a9", letter)
    make_damaged_corpus.font_with_characters_on(
        source, folders["sign"] / "sign.ttf", SIGN_FAMILY, "\u00a9", letter)
    machines = {
        "caption": ([folders["sound"], folders["omega"]], (SOUND_FAMILY,), OMEGA_FAMILY,
                    [OMEGA_FAMILY]),
        "own-texts": ([folders["sound"], folders["sign"]], (SOUND_FAMILY,), SIGN_FAMILY,
                      ["\u00a9 the Typarium authors"]),
        "no-face-passes": ([folders["omega"], folders["sign"]], (), OMEGA_FAMILY,
                           ["Copy Font Name", "\u00a9 the Typarium authors"]),
    }
    return {f"{name}{tag}": machine for name, machine in machines.items()}


def session_plans(plans, name, chosen_family, texts):
    """Writes the plans of the session `name` into the folder `plans`: its steps (SESSION, the
    family chosen in the menu `chosen_family`) and the interface texts Qt alone draws. Each
    session has plans of its own: run_child writes pieces of a plan beside it, and sessions run
    side by side. Returns (steps, the session's plan, the texts' plan)."""
    plans.mkdir(parents=True, exist_ok=True)
    steps = [(f"s{i}", step[0], *(chosen_family if part == "FAMILY" else part
                                  for part in step[1:]))
             for i, step in enumerate(SESSION)]
    session_plan = plans / f"{name}.session.tsv"
    session_plan.write_text("".join("\t".join(step) + "\n" for step in steps))
    texts_plan = plans / f"{name}.texts.tsv"
    texts_plan.write_text("".join(f"q{i}\ttext\t{text}\n" for i, text in enumerate(texts)))
    return steps, session_plan, texts_plan


def run_session_children(child, texts_plan, session_plan, qt_environment, environment,
                         arguments=(), timeout=600):
    """Qt alone drawing the interface texts, then the program's session: run_child's answers
    for each."""
    qt = run_child(child, "qt", texts_plan, qt_environment, arguments, timeout)
    program = run_child(child, "session", session_plan, environment, arguments, timeout)
    return qt, program


def judge_session(name, steps, texts, qt, program, failures):
    """Appends to `failures` the session's exit failures, each step that did not end with the
    program answering and the steps never reached. `qt`, `program`: run_child's answers.
    Returns the interface texts Qt alone crashed on."""
    failures += exit_failures(name, qt, program, "session")
    crashed = [text for i, text in enumerate(texts)
               if qt[1].get(f"q{i}", "crash none").startswith("crash")]
    unreached = []
    for identifier, *step in steps:
        verdict = program[1].get(identifier)
        if verdict is None:
            unreached.append(" ".join(step))
        elif not verdict.startswith("answered"):
            failures.append(f"{name} {' '.join(step)}: {verdict} (Qt alone crashed on "
                            f"{crashed or 'none'} of the interface texts)")
    if unreached:
        failures.append(f"{name}: {len(unreached)} steps not reached ({', '.join(unreached)})")
    return crashed


def setting_name(scale, hint, antialias, rgba, damaged_interface):
    name = f"scale{scale}-hint{hint}-aa{antialias}-rgba{rgba}"
    return name + "-damaged-interface" if damaged_interface else name


def report_failures(failures):
    """Prints the first 50 failures; returns the exit status, 1 when there is any."""
    for failure in failures[:50]:
        print("FAIL: " + failure)
    if len(failures) > 50:
        print(f"FAIL: ... and {len(failures) - 50} more")
    return 1 if failures else 0


Judged = collections.namedtuple(
    "Judged", "where what family truth verdict fields crashed loaded refused")


def compare_verdicts(name, combinations, qt_verdicts, program_verdicts, figures, failures,
                     loaded=lambda truth: True, check=lambda judged: [], crashed="crashed"):
    """Compares, combination by combination of the setting `name`, what Qt alone did with what
    the program's path did, appending what went wrong to `failures`: no verdict, the program
    crashed, Qt alone crashed where the check let the face be drawn, the sample drawn in
    neither its own face nor the interface font, the caption or Copy Font Name changed.
    Counts "combinations", "samples", "rows", "qt_crashes", "refused" and
    "refused_without_crash" in `figures`.
    `loaded(truth)`: whether Qt alone found a font of the family (a fallback where it did not
    is no refusal). `check(judged)`: a driver's own failures of a combination the program
    drew, listed before the sample's. `crashed`: the word for the program's crash.
    Returns the combinations with both verdicts, as Judged."""
    judged_all = []
    for identifier, what, family, size in combinations:
        figures["combinations"] += 1
        figures["rows" if what == "row" else "samples"] += 1
        truth = qt_verdicts.get(identifier)
        verdict = program_verdicts.get(identifier)
        where = f"{name} {family} " + (f"{size} pt" if size else "menu row")
        if truth is None or verdict is None:
            failures.append(f"{where}: no verdict (Qt alone: {truth}, program: {verdict})")
            continue
        qt_crashed = truth.startswith("crash")
        figures["qt_crashes"] += qt_crashed
        if verdict.startswith("crash"):
            judged_all.append(Judged(where, what, family, truth, verdict, {}, qt_crashed,
                                     qt_crashed or loaded(truth), False))
            failures.append(f"{where}: the program {crashed} ({verdict}); Qt alone: {truth}")
            continue
        fields = dict(field.split("=", 1) for field in verdict.split())
        found = qt_crashed or loaded(truth)
        refused = fields.get(what) == "fallback" and found
        judged = Judged(where, what, family, truth, verdict, fields, qt_crashed, found, refused)
        judged_all.append(judged)
        figures["refused"] += refused
        figures["refused_without_crash"] += refused and not qt_crashed
        if qt_crashed and not refused:
            failures.append(f"{where}: Qt alone crashed ({truth}), the check let the face be "
                            f"drawn ({verdict})")
        failures.extend(check(judged))
        if what == "sample" and fields.get("sample") not in ("own", "fallback"):
            failures.append(f"{where}: the sample was drawn in {fields.get('sample')}")
        if what == "sample" and (fields.get("caption") != "ok" or fields.get("copy") != "ok"):
            failures.append(f"{where}: caption or Copy Font Name changed ({verdict})")
    return judged_all


def exit_failures(name, qt, program, program_run):
    """The failures of the two children's runs (run_child's answers) that did not end with
    status 0: Qt alone's, and the program's (`program_run`: "child" or "session"), each with
    the end of what it wrote to stderr."""
    failures = []
    for code, errors, what in ((qt[0], qt[2], "Qt alone's child"),
                               (program[0], program[2], f"the program's {program_run}")):
        if code != 0:
            failures.append(f"{name}: {what} ended with {code}: {errors[-2000:]}")
    return failures


def run_child(child, mode, plan_path, environment, arguments=(), timeout=600):
    """The children's verdicts: id -> "crash ..." or what was drawn. A child that dies is
    reported for the combination it had begun, and a new one goes on after it. `child`: the
    program, or the command that runs it (a list); `arguments` follow the plan."""
    command = child if isinstance(child, list) else [child]
    combinations = plan_path.read_text().splitlines(keepends=True)
    verdicts = {}
    errors = ""
    code = 0
    part = 0
    while combinations:
        part += 1
        plan = plan_path.with_suffix(f".{mode}.{part}")
        plan.write_text("".join(combinations))
        try:
            result = subprocess.run([*command, mode, str(plan), *arguments], env=environment,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    timeout=timeout)
            output, code = result.stdout, result.returncode
            errors = result.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired as expired:
            output, code, errors = expired.stdout or b"", "timeout", ""
        begun = None
        for line in output.decode("utf-8", "replace").splitlines():
            word, _, rest = line.partition(" ")
            identifier, _, verdict = rest.partition(" ")
            if word == "begin":
                begun = identifier
            elif word == "end":
                verdicts[identifier] = verdict
                begun = None
            elif word == "crash":
                verdicts[identifier] = "crash " + verdict
        if code == 0 or begun is None:
            break
        verdicts.setdefault(begun, f"crash exit={code}")
        ids = [c.split("\t", 1)[0] for c in combinations]
        combinations = combinations[ids.index(begun) + 1:]
        code = 0
    return code, verdicts, errors


def main():
    child, fixture, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    seed = int(os.environ.get("FACE_FUZZ_SEED", "20"))
    samples = int(os.environ.get("FACE_FUZZ_SAMPLES", "60"))
    rows = int(os.environ.get("FACE_FUZZ_ROWS", "15"))
    jobs = int(os.environ.get("FACE_FUZZ_JOBS", "2"))
    only = os.environ.get("FACE_FUZZ_ONLY", "")
    started = time.monotonic()

    work.mkdir(parents=True, exist_ok=True)
    platform = wide_offscreen_platform(work)
    sys.argv = ["make_damaged_corpus.py", str(work / "corpus"), str(CORPUS_SIZE), str(seed)]
    make_damaged_corpus.main()
    corpus = []
    for line in (work / "corpus" / "corpus.tsv").read_text().splitlines():
        index, name, family, kind, what = line.split("\t")
        corpus.append({"family": family, "kind": kind, "what": what, "name": name})

    rng = random.Random(seed)
    # Damaged at a letter every text of the program has: the interface fonts crash Qt alone
    # wherever they are drawn at a size where that letter fails, the fixture's damaged font
    # ("g") at every size.
    extreme_fonts = [font["family"] for font in corpus if font["kind"] == "extreme"]
    interface = ["Typarium Damaged"] + rng.sample(extreme_fonts, INTERFACE_FONTS - 1)
    settings = []
    for scale in SCALES:
        for hint in HINT_STYLES:
            for antialias in ANTIALIAS:
                for rgba in RGBA:
                    settings.append((scale, hint, antialias, rgba, ()))
    for scale in INTERFACE_SCALES:
        settings.append((scale, "full", "true", "none", tuple(interface)))

    plans = []
    for number, (scale, hint, antialias, rgba, damaged_interface) in enumerate(settings):
        name = setting_name(scale, hint, antialias, rgba, damaged_interface)
        conf = work / "conf" / f"{name}.conf"
        conf.parent.mkdir(exist_ok=True)
        conf.write_text(fonts_conf(fixture, work / "corpus" / "fonts", work / "cache",
                                   hint, antialias, rgba, damaged_interface))
        weights = [2 if font["kind"] == "extreme" else 1 for font in corpus]
        chosen = set()
        while len(chosen) < samples:
            index = rng.choices(range(len(corpus)), weights)[0]
            chosen.add((index, rng.choice(SIZES)))
        for index in rng.sample(range(len(corpus)), rows):
            chosen.add((index, 0))
        combinations = []
        if damaged_interface:
            # The interface fonts themselves chosen, at every size a sample may have.
            for family in damaged_interface:
                for index, font in enumerate(corpus):
                    if font["family"] == family:
                        chosen.update((index, size) for size in rng.sample(SIZES, 10))
        for index, size in sorted(chosen):
            family = corpus[index]["family"]
            if size:
                combinations.append((f"{index}:{size}", "sample", family, str(size)))
            else:
                combinations.append((f"{index}:row", "row", family, ""))
        plan = work / "plans" / f"{name}.tsv"
        plan.parent.mkdir(exist_ok=True)
        plan.write_text("".join("\t".join(c) + "\n" for c in combinations))
        environment = dict(os.environ, QT_SCALE_FACTOR=scale, FONTCONFIG_FILE=str(conf),
                           QT_QPA_PLATFORM=platform)
        # Qt alone crashes on purpose: no sanitizer report is wanted from it.
        qt_environment = dict(environment, ASAN_OPTIONS="detect_leaks=0:handle_segv=0"
                              ":allow_user_segv_handler=1")
        if only in name:
            plans.append((name, plan, combinations, environment, qt_environment))

    # The sessions: the machine's fonts alone, in the settings most desktops have.
    sessions = []
    for machine, (folders, preferred, chosen_family, texts) in path_machines(
            work, work / "corpus" / "fonts", corpus).items():
        conf = work / "conf" / f"paths-{machine}.conf"
        conf.write_text(font_files.fonts_conf(
            folders, work / "cache", no_rescan=True,
            edits=[("hinting", "<bool>true</bool>"), ("hintstyle", "<const>hintfull</const>"),
                   ("antialias", "<bool>true</bool>"), ("rgba", "<const>none</const>")],
            interface=preferred))
        for scale in PATH_SCALES:
            name = f"paths-{machine}-scale{scale}"
            steps, session_plan, texts_plan = session_plans(work / "plans", name,
                                                            chosen_family, texts)
            environment = dict(os.environ, QT_SCALE_FACTOR=scale, FONTCONFIG_FILE=str(conf),
                               QT_QPA_PLATFORM=platform)
            qt_environment = dict(environment, ASAN_OPTIONS="detect_leaks=0:handle_segv=0"
                                  ":allow_user_segv_handler=1")
            if only in name:
                sessions.append((name, machine, steps, texts, session_plan, texts_plan,
                                 environment, qt_environment))

    # One cache for all settings, made before any child runs: the corpus's folders, and each
    # machine's.
    if shutil.which("fc-cache"):
        machines = {session[1]: session[6] for session in sessions}
        for environment in [plan[3] for plan in plans[:1]] + list(machines.values()):
            subprocess.run(["fc-cache", "-f"], env=environment, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run_setting(entry):
        name, plan, combinations, environment, qt_environment = entry
        qt = run_child(child, "qt", plan, qt_environment)
        program = run_child(child, "program", plan, environment)
        return name, combinations, qt, program

    failures = []
    figures = {"combinations": 0, "samples": 0, "rows": 0, "qt_crashes": 0,
               "qt_crash_samples": 0, "qt_crash_rows": 0, "refused": 0,
               "refused_without_crash": 0}
    crashing_fonts = set()
    sizes_run = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, combinations, qt, program in pool.map(run_setting, plans):
            _, qt_verdicts, _ = qt
            _, program_verdicts, _ = program
            failures += exit_failures(name, qt, program, "child")
            sizes_run.update(int(size) for *_, size in combinations if size)
            for judged in compare_verdicts(name, combinations, qt_verdicts, program_verdicts,
                                           figures, failures):
                if judged.crashed:
                    figures["qt_crash_rows" if judged.what == "row" else "qt_crash_samples"] += 1
                    crashing_fonts.add(judged.family)

    def run_session(entry):
        name, machine, steps, texts, session_plan, texts_plan, environment, qt_environment = entry
        qt, program = run_session_children(child, texts_plan, session_plan, qt_environment,
                                           environment)
        return name, machine, steps, texts, qt, program

    crashed_machines = {}
    steps_run = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, machine, steps, texts, qt, program in pool.map(run_session, sessions):
            crashed = judge_session(name, steps, texts, qt, program, failures)
            crashed_machines.setdefault(machine, []).extend(crashed)
            steps_run += len(steps)
    for machine in sorted({session[1] for session in sessions}):
        if not crashed_machines.get(machine):
            failures.append(f"paths-{machine}: Qt alone crashed on none of the texts at any "
                            "scale: the machine no longer reaches the fault")

    sessions_line = (
        f"face fuzz: {len(sessions)} sessions of the program ({len(crashed_machines)} machines "
        f"x {len(PATH_SCALES)} scale factors, {steps_run} steps); Qt alone crashed on "
        f"{sum(len(crashed) for crashed in crashed_machines.values())} of their interface "
        f"texts; {time.monotonic() - started:.0f} s")
    if not plans:
        print(sessions_line)
        return report_failures(failures)

    extreme = sum(1 for font in corpus if font["kind"] == "extreme")
    settings = [setting for setting in settings if only in setting_name(*setting)]
    fonts_run = {c[2] for plan in plans for c in plan[2]}
    print(f"face fuzz: {len(fonts_run)} of {len(corpus)} fonts ({extreme} with one outline "
          f"pushed to extremes, {len(corpus) - extreme} with random bytes damaged), "
          f"{len(sizes_run)} sizes "
          f"({min(sizes_run)}-{max(sizes_run)} pt) and the menu row, {len(settings)} settings "
          f"({len(SCALES)} scale factors x {len(HINT_STYLES)} hint styles x {len(ANTIALIAS)} "
          f"anti-aliasing x {len(RGBA)} sub-pixel orders, and {len(INTERFACE_SCALES)} scale "
          f"factors with damaged fonts as the interface font and sans-serif: "
          f"{', '.join(interface)}), seed {seed}")
    print(f"face fuzz: {figures['combinations']} combinations drawn by Qt alone and by the "
          f"program ({figures['samples']} samples, {figures['rows']} menu rows) of "
          f"{len(corpus) * (len(SIZES) + 1) * len(settings)} in the full product")
    print(f"face fuzz: Qt alone crashed on {figures['qt_crashes']} combinations "
          f"({figures['qt_crash_samples']} samples, {figures['qt_crash_rows']} menu rows) "
          f"of {len(crashing_fonts)} fonts; the check refused {figures['refused']} "
          f"combinations, {figures['refused_without_crash']} of them where Qt alone did not "
          f"crash")
    if sessions:
        print(sessions_line)
    if figures["qt_crashes"] == 0:
        failures.append("Qt alone crashed on nothing: the corpus no longer reaches the fault, "
                        "so this test proves nothing")
    return report_failures(failures)


if __name__ == "__main__":
    sys.exit(main())
