#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Writes scripts.txt: 2,048 characters in 40 scripts, from Latin to Mongolian, CJK and emoji,
one run of words a script, each word 5 letters of its script taken in turn from its block,
all of them drawn by Debian's Noto fonts.

usage: make_texts.py OUTPUT_DIR
"""
import pathlib
import sys
import unicodedata

# (script, first, last): the block its letters are taken from.
SCRIPTS = [
    ("Latin", 0x61, 0x7A), ("Greek", 0x3B1, 0x3C9), ("Cyrillic", 0x430, 0x44F),
    ("Armenian", 0x561, 0x586), ("Hebrew", 0x5D0, 0x5EA), ("Arabic", 0x628, 0x64A),
    ("Syriac", 0x710, 0x72C), ("Thaana", 0x780, 0x7A5), ("NKo", 0x7CA, 0x7EA),
    ("Devanagari", 0x905, 0x939), ("Bengali", 0x985, 0x9B9), ("Gurmukhi", 0xA05, 0xA39),
    ("Gujarati", 0xA85, 0xAB9), ("Oriya", 0xB05, 0xB39), ("Tamil", 0xB85, 0xBB9),
    ("Telugu", 0xC05, 0xC39), ("Kannada", 0xC85, 0xCB9), ("Malayalam", 0xD05, 0xD39),
    ("Sinhala", 0xD85, 0xDC6), ("Thai", 0xE01, 0xE2E), ("Lao", 0xE81, 0xEAE),
    ("Tibetan", 0xF40, 0xF6C), ("Myanmar", 0x1000, 0x102A), ("Georgian", 0x10D0, 0x10FA),
    ("Hangul", 0xAC00, 0xAC80), ("Ethiopic", 0x1200, 0x1248), ("Cherokee", 0x13A0, 0x13F4),
    ("Canadian Aboriginal", 0x1401, 0x1480), ("Ogham", 0x1681, 0x169A),
    ("Runic", 0x16A0, 0x16EA), ("Khmer", 0x1780, 0x17B3), ("Mongolian", 0x1820, 0x1877),
    ("Tifinagh", 0x2D30, 0x2D67), ("Hiragana", 0x3041, 0x3096), ("Katakana", 0x30A1, 0x30FA),
    ("Han", 0x4E00, 0x4F00), ("Yi", 0xA000, 0xA080), ("Javanese", 0xA984, 0xA9B2),
    ("Balinese", 0x1B05, 0x1B33), ("Emoji", 0x1F600, 0x1F64F),
]
LENGTH = 2048
WORD = 5


def letters(first, last):
    return [chr(c) for c in range(first, last + 1)
            if unicodedata.category(chr(c)) in ("Lu", "Ll", "Lo", "So")]


def main():
    out = pathlib.Path(sys.argv[1])
    share = LENGTH // len(SCRIPTS)
    runs = []
    for _, first, last in SCRIPTS:
        block = letters(first, last)
        run = []
        taken = 0
        while len(" ".join(run)) + WORD + 1 <= share:
            run.append("".join(block[(taken + i) % len(block)] for i in range(WORD)))
            taken += WORD
        runs.append(" ".join(run))
    text = " ".join(runs)
    # Latin words to make up the length.
    text += " fghij" * ((LENGTH - len(text)) // (WORD + 1) + 1)
    out.mkdir(parents=True, exist_ok=True)
    (out / "scripts.txt").write_text(text[:LENGTH], encoding="utf-8")


if __name__ == "__main__":
    main()
