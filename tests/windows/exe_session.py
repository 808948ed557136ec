#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""Runs the real typarium.exe under Wine, in a private Wine prefix on a private Xvfb, and uses
it as a Windows user would: keys through X (xdotool), the clipboard as another program reads
it (xclip), the window's pixels from the X server's frame buffer. Controls are reached by the
keyboard's Tab order from the family drop-down: under Wine, UI Automation reads the window but
no control in it (docs/testing.md), so there is no role and name to find them by.

usage: exe_session.py TYPARIUM_EXE MINIMAL_QT_EXE LIST_FAMILIES_EXE UIA_PROBE_EXE FIXTURE_FONTS_DIR

MINIMAL_QT_EXE is a plain Qt Widgets program: what it leaves in the Wine prefix is what any Qt
program leaves there, told apart from what Typarium leaves. LIST_FAMILIES_EXE prints the
families GDI reports. UIA_PROBE_EXE reads a window through UI Automation, as a Windows screen
reader does (tests/windows/uia_probe.cpp). The only fonts in the prefix are fixture fonts (and no host font):
installed/, literal/, charsets/ and windows/ of FIXTURE_FONTS_DIR.

Prints one PASS or FAIL line per check and "N passed, M failed" last; exits 1 on a failure.
"""
import os
import pathlib
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from font_files import fonts_conf  # noqa: E402
from report import Report  # noqa: E402
from session_checks import wait_until, x_window, x_window_shown  # noqa: E402
from x_screen import start_xvfb  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
# The system's button-face colour for this session, one no Qt default and no Wine default
# has: the light look must paint the window in it.
BUTTON_FACE = (200, 210, 220)
PICKED_COLOR = "#3366cc"
# A fixture family of 42 characters, which GDI lists by its first 31 and the program by its
# whole name; and one marked for the Japanese code page, beside which GDI reports a vertical
# "@" form that the program does not list.
LONG_FAMILY = "Typarium Family Name Longer Than GDI Keeps"
JAPANESE_FAMILY = "Typarium Vertical"

report = Report()
check = report.check


class Session:
    def __init__(self, work, fonts):
        self.work = work
        self.fonts = fonts
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
            self.env.pop(name, None)
        self.prefix = work / "prefix"
        empty_conf = work / "no-host-fonts.conf"
        empty_conf.write_text(fonts_conf([]))
        self.env.update(WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=",
                        # Wine lists the host's fonts through fontconfig; none here.
                        FONTCONFIG_FILE=str(empty_conf))
        self.xvfb = None

    def start_x(self, screen="1280x1024"):
        # No key repeats while a key is held: Wine reads the X server's repeats as a release
        # and a new press each, which Windows never sends.
        self.xvfb, self.env["DISPLAY"] = start_xvfb(screen, self.work, "-ardelay", "60000")

    def stop(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()

    def run(self, *command, timeout=120, check_status=True):
        result = subprocess.run(list(command), env=self.env, capture_output=True,
                                timeout=timeout)
        if check_status and result.returncode != 0:
            raise RuntimeError(f"{command} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", errors="replace")

    def wine(self, *arguments, **options):
        return self.run(WINE, *arguments, **options)

    def wait_for_wine(self):
        # The registry reaches user.reg when the wine server saves it, at the latest on exit.
        self.run(WINESERVER, "-w", timeout=120)

    def xdotool(self, *arguments):
        return self.run("xdotool", *arguments, timeout=30)

    def clipboard(self):
        """The clipboard's text, or None when there is none or its owner did not answer in
        time (Wine's clipboard thread can be slow on a busy machine)."""
        try:
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                    capture_output=True, timeout=10)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None

    def wait_for_clipboard(self, expected, timeout=5):
        """The clipboard's text once it is `expected`, or the last text seen after `timeout`."""
        seen = []
        wait_until(lambda: seen.append(self.clipboard()) or seen[-1] == expected, timeout,
                   interval=0.1)
        return seen[-1]

    def frame(self):
        """The screen as (width, height, rows of (r, g, b)) from Xvfb's frame buffer file."""
        data = (self.work / "Xvfb_screen0").read_bytes()
        header = struct.unpack(">25I", data[:100])
        header_size, width, height = header[0], header[4], header[5]
        byte_order, bits_per_pixel, bytes_per_line, ncolors = (header[7], header[11],
                                                               header[12], header[19])
        assert bits_per_pixel == 32, "a 24-bit screen stored in 32-bit pixels"
        start = header_size + ncolors * 12
        return width, height, data[start:start + bytes_per_line * height], bytes_per_line, \
            byte_order

    def pixel(self, x, y):
        width, height, pixels, bytes_per_line, byte_order = self.frame()
        at = y * bytes_per_line + 4 * x
        value = struct.unpack("<I" if byte_order == 0 else ">I", pixels[at:at + 4])[0]
        return (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff

    def region(self, x, y, width, height):
        _, _, pixels, bytes_per_line, _ = self.frame()
        return [pixels[(y + row) * bytes_per_line + 4 * x:
                       (y + row) * bytes_per_line + 4 * (x + width)] for row in range(height)]


def window_geometry(session, window):
    info = session.run("xwininfo", "-id", window)
    values = {}
    for key, name in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                      ("width", "Width"), ("height", "Height")):
        values[key] = int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return values


def registry_entries(path):
    """The keys and value names of a Wine registry file, without their times and data."""
    entries = set()
    key = None
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith("["):
            key = line[1:line.index("]")] if "]" in line else line
            entries.add((key, None))
        elif key and line.startswith('"') and "=" in line:
            entries.add((key, line.split('"=', 1)[0] + '"'))
        elif key and line.startswith("@="):
            entries.add((key, "@"))
    return entries


def profile_files(prefix):
    """Every file and folder in the Wine user's profile, with its size and change time."""
    users = prefix / "drive_c" / "users"
    return {str(p.relative_to(users)): (p.stat().st_size, p.stat().st_mtime_ns)
            for p in users.rglob("*")}


def changed_files(before, after):
    return {path for path, stamp in after.items() if before.get(path) != stamp}


def prepare_prefix(session, fonts):
    session.wine("wineboot", "--init", timeout=300)
    session.wait_for_wine()
    fonts_folder = session.prefix / "drive_c" / "windows" / "Fonts"
    for folder in ("installed", "literal", "charsets", "windows"):
        for font in sorted((fonts / folder).glob("*.ttf")):
            shutil.copy(font, fonts_folder / f"typarium-{folder}-{font.name}")
    session.wine("reg", "add", r"HKCU\Control Panel\Colors", "/v", "ButtonFace", "/t", "REG_SZ",
                 "/d", " ".join(map(str, BUTTON_FACE)), "/f")
    session.wait_for_wine()


def run_minimal_qt(session, minimal_qt):
    """Runs the plain Qt program (it closes itself) and returns what it left."""
    before = profile_files(session.prefix)
    status = subprocess.run([WINE, str(minimal_qt)], env=session.env, timeout=120,
                            capture_output=True).returncode
    session.wait_for_wine()
    if status != 0:
        raise RuntimeError(f"the minimal Qt program ended with status {status}")
    return changed_files(before, profile_files(session.prefix))


def icon_images(session, window):
    """The images of the window's _NET_WM_ICON as {(width, height): [ARGB, ...]}."""
    text = session.run("xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON")
    values = [int(v) for v in text.partition("=")[2].replace("\n", ",").split(",") if v.strip()]
    images = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        images[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return images


def drawn_icon(svg, size, work):
    """The program's icon drawing at `size` px, as rsvg-convert draws it, in ARGB."""
    png = work / f"icon-{size}.png"
    rgba = work / f"icon-{size}.rgba"
    subprocess.run(["rsvg-convert", f"--width={size}", f"--height={size}", "--keep-aspect-ratio",
                    f"--output={png}", str(svg)], check=True)
    # RGBA without premultiplication, read with Python's own zlib.
    import zlib
    data = png.read_bytes()
    at = 8
    idat = b""
    width = height = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color_type = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color_type == 6, "8-bit RGBA from rsvg-convert"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 4 * width
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            up_left = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xff
            elif kind == 2:
                line[i] = (line[i] + up) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + predictor) & 0xff
        rows.append(bytes(line))
        previous = line
    pixels = []
    for row in rows:
        for i in range(0, stride, 4):
            r, g, b, a = row[i:i + 4]
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return pixels


def icon_difference(shown, drawn):
    """The largest difference of one channel over the pixels, colour weighted by opacity."""
    worst = 0
    for s, d in zip(shown, drawn):
        sa, da = s >> 24 & 0xff, d >> 24 & 0xff
        worst = max(worst, abs(sa - da))
        for shift in (16, 8, 0):
            sc = (s >> shift & 0xff) * sa // 255
            dc = (d >> shift & 0xff) * da // 255
            worst = max(worst, abs(sc - dc))
    return worst


def changed_rows(before, after):
    return [row for row, (a, b) in enumerate(zip(before, after)) if a != b]


def main():
    typarium, minimal_qt, list_families, uia_probe, fonts = (
        pathlib.Path(a).resolve() for a in sys.argv[1:6])
    svg = pathlib.Path(__file__).resolve().parents[2] / "data" / "icons" / \
        "org.typarium.Typarium.svg"
    work = pathlib.Path(tempfile.mkdtemp(prefix="typarium-wine-"))
    session = Session(work, fonts)
    program = None
    try:
        session.start_x()
        prepare_prefix(session, fonts)
        reference = [line for line in session.wine(str(list_families)).splitlines() if line]
        print(f"GDI reports {len(reference)} families: {', '.join(reference)}")
        check(LONG_FAMILY[:31] in reference and LONG_FAMILY not in reference,
              "GDI lists the long family by its first 31 characters", f"GDI reports {reference}")
        # What the program lists: the long family by its whole name.
        reference = [LONG_FAMILY if name == LONG_FAMILY[:31] else name for name in reference]
        fixture_families = {"Typarium Sans", "Typarium Alpha", "Typarium Alpha Wide",
                            "Typarium Beta", "Typarium Gamma", "Typarium Ünïcødé",
                            "Typarium Symbols", "Typarium [Bracket]", "Sans Serif",
                            "Serif", "Monospace",
                            "Typarium, Comma", 'Typarium "Quoted"', "Typarium Two Charsets",
                            JAPANESE_FAMILY, LONG_FAMILY, "Typarium Huge Glyph"}
        check(set(reference) == fixture_families and len(reference) == len(fixture_families),
              "the prefix has the fixture families alone, each once (Monospace from two "
              "foundries too)",
              f"GDI reports {reference}")

        baseline_files = run_minimal_qt(session, minimal_qt)
        registry_before = registry_entries(session.prefix / "user.reg")
        files_before = profile_files(session.prefix)

        program = subprocess.Popen([WINE, str(typarium)], env=session.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        window = x_window("Typarium", 60, env=session.env)
        if not check(window is not None, 'a window titled "Typarium" opens'):
            return
        geometry = window_geometry(session, window)
        check((geometry["width"], geometry["height"]) == (600, 400), "the window is 600x400",
              f"{geometry['width']}x{geometry['height']}")

        # Keys reach the window that has the X input focus: no window manager gives it here.
        session.xdotool("windowfocus", "--sync", window)
        session.xdotool("mousemove", "--window", window, str(geometry["width"] // 2),
                        str(geometry["height"] - 2))
        time.sleep(0.5)

        # The icon Wine hands to X is the program's own drawing, not Wine's default one.
        images = icon_images(session, window)
        sizes = sorted(images)
        check(bool(images), "the window has an icon (_NET_WM_ICON)")
        for width, height in sizes:
            if width != height:
                continue
            difference = icon_difference(images[(width, height)],
                                         drawn_icon(svg, width, work))
            check(difference <= 48, f"the window's {width}x{height} icon is the program's drawing",
                  f"differs by up to {difference} of 255")

        # What a screen reader gets through UI Automation from another process: Wine 8 reads
        # the window's own element from Qt's provider, but the first step to a child never
        # returns and leaves the program stuck (docs/testing.md), so only the window is read
        # here; the controls themselves are read through AT-SPI on Linux.
        probe = subprocess.run([WINE, str(uia_probe), "Typarium", "10"], env=session.env,
                               capture_output=True, timeout=120)
        read = probe.stdout.decode("utf-8", errors="replace").splitlines()
        check("Window\tTyparium" in read and '# the window\'s FrameworkId: "Qt"' in read,
              "UI Automation reads the window from Qt's provider: a Window named Typarium",
              "; ".join(read))

        # The light look paints the window in the system's button-face colour: next to the
        # left edge, where no control reaches.
        left_edge = [session.pixel(geometry["x"] + 3, geometry["y"] + y)
                     for y in (3, geometry["height"] // 2, geometry["height"] - 60)]
        check(all(p == BUTTON_FACE for p in left_edge),
              "the light look paints the window in the system's button-face colour",
              f"{left_edge} where the system's colour is {BUTTON_FACE}")

        # The family drop-down is the first control, centred 10 px below the window's top
        # edge: a click there opens it (and gives it the focus), typing finds an entry,
        # Return chooses it.
        session.xdotool("mousemove", "--window", window, str(geometry["width"] // 2), "22",
                        "click", "1")
        time.sleep(1)
        session.xdotool("type", "--delay", "50", "Typarium Alpha")
        session.xdotool("key", "Return")
        time.sleep(0.5)
        # Tab order: family, size, sample text, Choose Color, Copy Font Name, Copy (RGB),
        # Copy (hex), Dark Mode.
        session.xdotool("key", "Tab", "Tab", "Tab", "Tab", "space")
        chosen = session.wait_for_clipboard("Typarium Alpha")
        check(chosen == "Typarium Alpha",
              "a family chosen from the drop-down; Copy Font Name puts it on the clipboard",
              f"the clipboard holds {chosen!r}")

        # Down steps through every family GDI reports, in its order, and wraps round; Up
        # goes back the same way. Each family is copied with Copy Font Name (it keeps the
        # focus: the arrow keys belong to the window).
        if chosen in reference:
            start = reference.index(chosen)
            n = len(reference)
            for key, step in (("Down", 1), ("Up", -1)):
                seen = []
                for i in range(1, n + 1):
                    expected = reference[(start + step * i) % n]
                    session.xdotool("key", key, "space")
                    seen.append(session.wait_for_clipboard(expected))
                wanted = [reference[(start + step * i) % n] for i in range(1, n + 1)]
                check(seen == wanted,
                      f"{key} steps through all {n} families GDI reports and wraps round",
                      f"copied {seen}, expected {wanted}")
                check(LONG_FAMILY in seen and JAPANESE_FAMILY in seen and
                      not any(name.startswith("@") for name in seen),
                      f"{key} reaches the long family, copied whole, and the family marked for "
                      "the Japanese code page, and no vertical \"@\" form", f"copied {seen}")
            unicode_index = reference.index("Typarium Ünïcødé")
            steps = (unicode_index - start) % n
            for _ in range(steps):
                session.xdotool("key", "Down")
            session.xdotool("key", "space")
            copied = session.wait_for_clipboard("Typarium Ünïcødé")
            check(copied == "Typarium Ünïcødé" and
                  subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=session.env,
                                 capture_output=True).stdout == "Typarium Ünïcødé".encode(),
                  "Copy Font Name copies a non-ASCII family name byte for byte (UTF-8)",
                  f"the clipboard holds {copied!r}")
        else:
            check(False, "Up and Down step through the families", "no family was chosen")

        # The two Copy buttons, next in the Tab order.
        session.xdotool("key", "Tab", "space")
        rgb = session.wait_for_clipboard("RGB (0, 0, 0) - CSS, JavaScript")
        check(rgb == "RGB (0, 0, 0) - CSS, JavaScript", "Copy (RGB line) copies the RGB line",
              f"the clipboard holds {rgb!r}")
        session.xdotool("key", "Tab", "space")
        hex_line = session.wait_for_clipboard("Hex #000000 - CSS, HTML")
        check(hex_line == "Hex #000000 - CSS, HTML", "Copy (hex line) copies the hex line",
              f"the clipboard holds {hex_line!r}")

        # Choose Color, three back; the dialog's HTML field (Alt+H) takes a colour and Return
        # accepts it.
        session.xdotool("key", "shift+Tab", "shift+Tab", "shift+Tab", "space")
        dialog = x_window("Choose color", 20, env=session.env)
        check(dialog is not None, "Choose Color opens the colour dialog")
        if dialog:
            session.xdotool("windowfocus", "--sync", dialog)
            time.sleep(0.5)
            session.xdotool("key", "alt+h", "ctrl+a")
            session.xdotool("type", "--delay", "50", PICKED_COLOR)
            session.xdotool("key", "Return")
            gone = wait_until(lambda: not x_window_shown("Choose color", session.env), 10,
                              interval=0.1)
            check(gone, "Return in the dialog picks the colour and closes it")
            session.xdotool("windowfocus", "--sync", window)
            time.sleep(0.5)
            # The focus is back on Choose Color; the Copy buttons are two and three on.
            red, green, blue = (int(PICKED_COLOR[i:i + 2], 16) for i in (1, 3, 5))
            session.xdotool("key", "Tab", "Tab", "space")
            expected_rgb = f"RGB ({red}, {green}, {blue}) - CSS, JavaScript"
            rgb = session.wait_for_clipboard(expected_rgb)
            check(rgb == expected_rgb, "the picked colour is in the RGB line",
                  f"the clipboard holds {rgb!r}")
            session.xdotool("key", "Tab", "space")
            expected_hex = f"Hex {PICKED_COLOR} - CSS, HTML"
            hex_line = session.wait_for_clipboard(expected_hex)
            check(hex_line == expected_hex, "the picked colour is in the hex line",
                  f"the clipboard holds {hex_line!r}")

        # Dark Mode (next after the hex Copy) repaints the window; pressed again, the light
        # look has the button-face colour again.
        session.xdotool("key", "Tab", "space")
        dark = wait_until(lambda: session.pixel(geometry["x"] + 3, geometry["y"] + 3)
                          if session.pixel(geometry["x"] + 3, geometry["y"] + 3) != BUTTON_FACE
                          else None, timeout=5, interval=0.1)
        check(dark is not None and sum(dark) < sum(BUTTON_FACE) // 2,
              "Dark Mode paints the window dark", f"the edge is {dark}")
        session.xdotool("key", "space")
        light = wait_until(lambda: session.pixel(geometry["x"] + 3, geometry["y"] + 3)
                           == BUTTON_FACE, timeout=5, interval=0.1)
        check(light, "Light Mode paints it in the button-face colour again")

        # Typing: the sample text entry is three Tabs after the family drop-down, which
        # follows Dark Mode. The entry shows a key at once; the sample follows on release,
        # below the entry.
        session.xdotool("key", "Tab", "Tab", "Tab", "ctrl+a")
        time.sleep(0.5)
        area = (geometry["x"], geometry["y"], geometry["width"], geometry["height"])
        before = session.region(*area)
        session.xdotool("keydown", "W")
        time.sleep(0.7)
        pressed = session.region(*area)
        session.xdotool("keyup", "W")
        time.sleep(0.7)
        released = session.region(*area)
        # Whatever changed on the press is the entry (a sample that followed on the press
        # would count as part of it, and nothing below would change on release); the entry's
        # blinking cursor changes nothing below it.
        entry_rows = changed_rows(before, pressed)
        check(bool(entry_rows), "a typed key shows in the entry while it is held")
        below_entry = [row for row in changed_rows(pressed, released)
                       if entry_rows and row > max(entry_rows)]
        check(bool(below_entry),
              "the sample below the entry shows the typed text once the key is released",
              f"rows changed on press {entry_rows[:1]}..{entry_rows[-1:]}, none below them "
              "on release")

        # Closing the window (Alt+F4, as Windows closes a window) ends the program with 0.
        session.xdotool("windowfocus", "--sync", window)
        session.xdotool("key", "alt+F4")
        try:
            status = program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, "closing the window ends the program with status 0",
              f"status {status}")
        session.wait_for_wine()

        # Nothing written: no key or value under HKEY_CURRENT_USER that the plain Qt program
        # did not leave as well, and no file in the user's profile beyond what it changed.
        registry_after = registry_entries(session.prefix / "user.reg")
        new_entries = sorted(str(e) for e in registry_after - registry_before)
        check(not new_entries, "nothing added under HKEY_CURRENT_USER (user.reg)",
              "; ".join(new_entries))
        files = changed_files(files_before, profile_files(session.prefix)) - baseline_files
        check(not files, "no file written in the Wine user's profile", ", ".join(sorted(files)))
    finally:
        if program and program.poll() is None:
            program.send_signal(signal.SIGTERM)
        session.stop()
        shutil.rmtree(work, ignore_errors=True)

    sys.exit(report.summary())


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # a broken session is a failure, reported as such
        check(False, "the Wine session ran to its end", repr(error))
        sys.exit(report.summary())
