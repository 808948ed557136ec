#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Writes one font with printable ASCII and Latin-1 ("Bench Latin", the default and interface
family) and N tiny fonts ("Bench Slice 00001" ...), each with its own slice of 16 characters
of Unicode that no other has; a fonts.conf that shows fontconfig only them, with its cache
built; and rare.txt: 2,048 characters, words of 7 of 716 distinct characters taken from
slices spread over the whole set, so that drawing it falls back to 716 fonts.

usage: make_slice_set.py OUTPUT_DIR N
"""
import os
import pathlib
import random
import subprocess
import sys
import unicodedata

tests = pathlib.Path(__file__).resolve().parent.parent / "tests"
sys.path[:0] = [str(tests / "fonts"), str(tests / "support")]
from box_fonts import box_font  # noqa: E402
from font_files import fonts_conf  # noqa: E402

LATIN = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA1, 0x100)]
SLICE = 16
RARE = 716
TEXT_LENGTH = 2048
WORD = 7


# Where the slices are taken from, in turn: Han (CJK Extension A, the unified ideographs,
# Extension B), Yi and Hangul syllables, characters few fonts have. Qt falls back separately
# for each script of a text, trying the fallback families one by one; three scripts keep what
# the bare sampler pays in seconds.
BLOCKS = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xA000, 0xA48C), (0xAC00, 0xD7A3),
          (0x20000, 0x2A6DF)]


def slice_characters():
    """The letters of BLOCKS, in order."""
    return [chr(c) for first, last in BLOCKS for c in range(first, last + 1)
            if unicodedata.category(chr(c))[0] in "LS"]


def main():
    out = pathlib.Path(sys.argv[1])
    count = int(sys.argv[2])
    fonts = out / "fonts"
    done = out / "complete"
    if done.exists():
        return
    fonts.mkdir(parents=True, exist_ok=True)
    characters = slice_characters()
    slices = [characters[i * SLICE:(i + 1) * SLICE] for i in range(count)]
    (fonts / "latin.ttf").write_bytes(box_font("Bench Latin", LATIN, 500,
                                               postscript_name="BenchLatin"))
    for i, own in enumerate(slices, start=1):
        family = "Bench Slice %05d" % i
        data = box_font(family, own, 500, postscript_name="BenchSlice%05d" % i)
        (fonts / ("slice-%05d.ttf" % i)).write_bytes(data)
    # One character from each of 716 slices spread evenly over the set.
    rare = [slices[j * count // RARE][j % SLICE] for j in range(RARE)]
    # Words of 7 with a space after each but the last, which gets one more character: every
    # rare character at least once, the rest drawn at random, all in a shuffled order.
    words = TEXT_LENGTH // (WORD + 1)
    order = random.Random(1)
    slots = rare + order.choices(rare, k=words * WORD + 1 - len(rare))
    order.shuffle(slots)
    text = " ".join("".join(slots[w * WORD:(w + 1) * WORD]) for w in range(words)) + slots[-1]
    (out / "rare.txt").write_text(text, encoding="utf-8")
    conf = out / "fonts.conf"
    conf.write_text(fonts_conf([fonts], out / "cache", interface=["Bench Latin"]))
    subprocess.run(["fc-cache", "-f"], env=dict(os.environ, FONTCONFIG_FILE=str(conf.resolve())),
                   check=True)
    done.write_text("ok\n")


if __name__ == "__main__":
    main()
