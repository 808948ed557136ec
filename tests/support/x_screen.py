# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""A private X server (Xvfb) whose screen another program reads: Xvfb keeps it in a file when
started with -fbdir (an XWD image, Xvfb_screen0 for screen 0).

An image is a list of rows, each a bytes object of RGB pixels (3 bytes each), as
tests/support/ocr.py reads them."""
import os
import pathlib
import struct
import subprocess
import tempfile


class Screen:
    """A private Xvfb of one screen, kept in a file in a folder of its own, so that no other
    server's file (one still ending, say) is read in its place."""

    def __init__(self, size="1280x1024"):
        self.folder = tempfile.TemporaryDirectory(prefix="typarium-screen-")
        # The display to give programs as DISPLAY.
        self.server, self.display = start_xvfb(size, self.folder.name)
        self.frame_file = pathlib.Path(self.folder.name) / "Xvfb_screen0"

    def rows(self, x, y, width, height):
        return screen_rows(self.frame_file, x, y, width, height)

    def stop(self):
        self.server.terminate()
        self.server.wait()
        self.folder.cleanup()


def start_xvfb(size, folder, *options):
    """An Xvfb of one screen of `size` ("WIDTHxHEIGHT", 24 bits), kept in `folder` as
    Xvfb_screen0, with further command-line `options`: the server's process and its display
    (":N"), once the server has said which display it took."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten",
         "tcp", "-fbdir", str(folder), *options],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        display += chunk
    os.close(read_end)
    return server, ":" + display.decode().strip()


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
