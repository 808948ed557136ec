# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""The pixels on an Xvfb screen as another program sees them, read from the frame buffer file
Xvfb keeps when started with -fbdir (an XWD image, Xvfb_screen0 for screen 0).

An image is a list of rows, each a bytes object of RGB pixels (3 bytes each), as
tests/support/ocr.py reads them."""
import pathlib
import struct


def screen_rows(frame_file, x, y, width, height):
    """The screen's pixels in the area, clipped to the screen, as rows of RGB bytes."""
    data = pathlib.Path(frame_file).read_bytes()
    header = struct.unpack(">25I", data[:100])
    header_size, screen_width, screen_height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = (header[7], header[11], header[12],
                                                           header[19])
    assert bits_per_pixel == 32, "a 24-bit screen stored in 32-bit pixels"
    start = header_size + ncolors * 12
    left, top = max(x, 0), max(y, 0)
    right, bottom = min(x + width, screen_width), min(y + height, screen_height)
    rows = []
    for row in range(top, bottom):
        at = start + row * bytes_per_line
        pixels = data[at + 4 * left:at + 4 * right]
        rgb = bytearray()
        for p in range(0, len(pixels), 4):
            pixel = pixels[p:p + 4]
            # Stored as 0x00RRGGBB in the screen's byte order.
            rgb += pixel[2::-1] if byte_order == 0 else pixel[1:4]
        rows.append(bytes(rgb))
    return rows
