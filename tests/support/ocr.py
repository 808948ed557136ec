# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Reads text off the screen as a person reads it, with Debian's tesseract-ocr: what a check
compares with the text a control should show, so that text drawn in symbols of a symbol font
reads as what it looks like, not as the characters it was given.

An image is a list of rows, each a bytes object of RGB pixels (3 bytes each)."""
import pathlib
import re
import subprocess
import tempfile

# Characters tesseract takes one for another in interface-sized sans-serif text, each read
# as one: O and 0, S and 5, and the upright strokes l, I, i, 1, | and !.
_LOOKALIKES = str.maketrans({"o": "0", "s": "5", "|": "l", "i": "l", "1": "l", "!": "l"})


def _plain(text):
    return re.sub(r"[\s_'‘’`.,]+", "", text.lower()).translate(_LOOKALIKES)


def same_text(read, expected):
    """Whether the text tesseract `read` is `expected`, letter case, spaces, stray dots and
    quotes and the characters it takes one for another aside."""
    return _plain(read) == _plain(expected)


def contains_text(read, expected):
    """Whether `expected` stands in the text tesseract `read`, as same_text compares."""
    return _plain(expected) in _plain(read)


def bands(rows):
    """The runs of rows (first, end) that hold anything unlike the image's top-left pixel:
    its lines of text, with whatever frames them."""
    background = rows[0][:3] * (len(rows[0]) // 3)
    found = []
    for y, row in enumerate(rows):
        if row == background:
            continue
        if found and found[-1][1] == y:
            found[-1][1] = y + 1
        else:
            found.append([y, y + 1])
    return [tuple(band) for band in found]


def _scaled(grey, scale):
    """The grey image `scale` times as large, each pixel between its four nearest ones."""
    height, width = len(grey), len(grey[0])
    def taps(size):
        found = []
        for at in range(size * scale):
            place = min(max((at + 0.5) / scale - 0.5, 0), size - 1)
            first = int(place)
            found.append((first, min(first + 1, size - 1), place - first))
        return found
    across = taps(width)
    rows = []
    for top, bottom, down in taps(height):
        row = bytearray()
        upper, lower = grey[top], grey[bottom]
        for left, right, along in across:
            above = upper[left] + (upper[right] - upper[left]) * along
            below = lower[left] + (lower[right] - lower[left]) * along
            row.append(int(above + (below - above) * down))
        rows.append(bytes(row))
    return rows


def read_line(rows, scale=4):
    """The one line of text tesseract reads in the image, grey, scaled `scale` times with a
    margin of background round it (tesseract reads interface-sized text poorly at its size)."""
    grey = [bytes((row[i] * 299 + row[i + 1] * 587 + row[i + 2] * 114) // 1000
                  for i in range(0, len(row), 3)) for row in rows]
    # Light text on a dark ground (a highlighted row) read as dark text on light.
    if grey[0][0] < 128:
        grey = [bytes(255 - value for value in line) for line in grey]
    scaled = _scaled(grey, scale)
    margin = 10 * scale
    width = len(scaled[0]) + 2 * margin
    paper = grey[0][:1]
    image = [paper * width] * margin + [paper * margin + row + paper * margin
                                        for row in scaled] + [paper * width] * margin
    with tempfile.TemporaryDirectory(prefix="typarium-ocr-") as work:
        path = pathlib.Path(work) / "line.pgm"
        path.write_bytes(b"P5 %d %d 255\n" % (width, len(image)) + b"".join(image))
        # Page segmentation 7: the image is one line of text.
        result = subprocess.run(["tesseract", str(path), "-", "--psm", "7", "-l", "eng"],
                                capture_output=True, timeout=60)
    return " ".join(result.stdout.decode("utf-8", errors="replace").split())


def _segments(rows):
    """The runs of columns (first, end) that hold anything unlike the top-left pixel, split
    where as many columns as the rows are high hold nothing: the controls side by side in a
    line, not the words of a text."""
    gap = max(12, len(rows))
    background = rows[0][:3]
    found = []
    for x in range(len(rows[0]) // 3):
        if all(row[3 * x:3 * x + 3] == background for row in rows):
            continue
        if found and x - found[-1][1] < gap:
            found[-1][1] = x + 1
        else:
            found.append([x, x + 1])
    return [tuple(segment) for segment in found]


def read_lines(rows):
    """The text of each line of the image, top to bottom: each band of rows (bands()) split
    into the pieces side by side in it, each read as it is and, for a control's frame and focus
    frame, read again 4 pixels inside its edges and without the square at its right end where
    a drop-down has its arrow. Both readings of a piece are given, joined by " / "."""
    lines = []
    for top, end in bands(rows):
        if end - top < 5:
            continue
        pieces = []
        for left, right in _segments(rows[top:end]):
            # With a few rows of the ground above and below, which tesseract needs to read
            # a line of capitals and digits alone.
            piece = [row[3 * left:3 * right] for row in rows[max(top - 3, 0):end + 3]]
            readings = [read_line(piece)]
            if end - top > 12 and right - left > 2 * (end - top):
                inside = [row[3 * (left + 4):3 * (right - (end - top))]
                          for row in rows[top + 4:end - 4]]
                readings.append(read_line(inside))
            pieces.append(" / ".join(reading for reading in readings if reading))
        lines.append(" ".join(piece for piece in pieces if piece))
    return lines
