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

FACE_FUZZ_ONLY=TEXT runs only the settings whose name has TEXT (e.g. "damaged-interface",
where the interface font and the default sans-serif are damaged fonts).

The full product is too large for the test's time, so each setting draws a sample of the
combinations, chosen with a fixed seed: FACE_FUZZ_SAMPLES font and size combinations (60 by
default) and FACE_FUZZ_ROWS menu rows (15), the fonts damaged at one letter's outline, where
the fault is, drawn twice as often as the others (seed: FACE_FUZZ_SEED). The
figures are printed at the end.
"""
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
                           QT_QPA_PLATFORM="offscreen")
        # Qt alone crashes on purpose: no sanitizer report is wanted from it.
        qt_environment = dict(environment, ASAN_OPTIONS="detect_leaks=0:handle_segv=0"
                              ":allow_user_segv_handler=1")
        if only in name:
            plans.append((name, plan, combinations, environment, qt_environment))

    # One cache for all settings, made before any child runs.
    if shutil.which("fc-cache"):
        subprocess.run(["fc-cache", "-f"], env=plans[0][3], check=False,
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
            qt_code, qt_verdicts, qt_errors = qt
            program_code, program_verdicts, program_errors = program
            if qt_code != 0:
                failures.append(f"{name}: Qt alone's child ended with {qt_code}: "
                                f"{qt_errors[-2000:]}")
            if program_code != 0:
                failures.append(f"{name}: the program's child ended with {program_code}: "
                                f"{program_errors[-2000:]}")
            for identifier, what, family, size in combinations:
                figures["combinations"] += 1
                figures["rows" if what == "row" else "samples"] += 1
                if size:
                    sizes_run.add(int(size))
                truth = qt_verdicts.get(identifier)
                verdict = program_verdicts.get(identifier)
                where = f"{name} {family} " + (f"{size} pt" if size else "menu row")
                if truth is None or verdict is None:
                    failures.append(f"{where}: no verdict (Qt alone: {truth}, "
                                    f"program: {verdict})")
                    continue
                crashed = truth.startswith("crash")
                if crashed:
                    figures["qt_crashes"] += 1
                    figures["qt_crash_rows" if what == "row" else "qt_crash_samples"] += 1
                    crashing_fonts.add(family)
                if verdict.startswith("crash"):
                    failures.append(f"{where}: the program crashed ({verdict}); Qt alone: "
                                    f"{truth}")
                    continue
                fields = dict(field.split("=", 1) for field in verdict.split())
                refused = fields.get(what) == "fallback"
                if refused:
                    figures["refused"] += 1
                    if not crashed:
                        figures["refused_without_crash"] += 1
                if crashed and not refused:
                    failures.append(f"{where}: Qt alone crashed ({truth}), the check let the "
                                    f"face be drawn ({verdict})")
                if what == "sample" and fields.get("sample") not in ("own", "fallback"):
                    failures.append(f"{where}: the sample was drawn in {fields.get('sample')}")
                if what == "sample" and (fields.get("caption") != "ok" or
                                         fields.get("copy") != "ok"):
                    failures.append(f"{where}: caption or Copy Font Name changed ({verdict})")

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
          f"crash; {time.monotonic() - started:.0f} s")
    if figures["qt_crashes"] == 0:
        failures.append("Qt alone crashed on nothing: the corpus no longer reaches the fault, "
                        "so this test proves nothing")
    return report_failures(failures)


if __name__ == "__main__":
    sys.exit(main())
