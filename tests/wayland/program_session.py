#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
"""The real program on a headless Wayland compositor (sway), driven from outside as a user
would drive it: keys and clicks come from a virtual keyboard and pointer (virtual_input), the
window is read from the compositor (swaymsg), the clipboard by another program (wl-paste) and
the pixels from a screenshot (grim). Controls are found as a screen reader finds them: by
their accessible role and name, through the AT-SPI bridge.

sway refuses to run as root: as root, the compositor and every program of the session run as
an unprivileged user made for the tests, from copies of the program and the fixture fonts
that this user can read.

usage: program_session.py TYPARIUM VIRTUAL_INPUT FIXTURE_FONTS DESKTOP_ENTRY
"""

import json
import os
import pathlib
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

tests = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(tests / "support"))
from font_files import fonts_conf  # noqa: E402
from report import Failure, Report  # noqa: E402
from session_checks import start_session_bus, wait_for  # noqa: E402

TEST_USER = "typarium-test"
START_RGB = "RGB (0, 0, 0) - CSS, JavaScript"
START_HEX = "Hex #000000 - CSS, HTML"
DARK_WINDOW = (0x33, 0x33, 0x33)

SWAY_CONFIG = """\
xwayland disable
default_border none
default_floating_border none
# Floating keeps the window at the size it asks for.
for_window [app_id=".*"] floating enable
"""


class Session:
    def __init__(self):
        self.processes = []
        # In /tmp, which the test user can reach whatever TMPDIR says.
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="typarium-wayland-", dir="/tmp"))

    def prepare(self, typarium, virtual_input, fixture_fonts):
        self.work.chmod(0o755)
        self.user = self.prepare_user()
        self.runtime = self.private_folder("runtime")
        home = self.private_folder("home")

        # Copies the test user can read, wherever the build tree is.
        shared = self.work / "shared"
        shared.mkdir()
        self.typarium = shutil.copy2(typarium, shared / "typarium")
        for script in ("control_centre.py", "session_checks.py", "report.py"):
            shutil.copy2(tests / "support" / script, shared / script)
        self.control_centre = shared / "control_centre.py"
        self.virtual_input = shutil.copy2(virtual_input, shared / "virtual_input")
        fonts = shutil.copytree(pathlib.Path(fixture_fonts) / "installed", shared / "fonts")
        fonts_conf_file = shared / "fonts.conf"
        fonts_conf_file.write_text(fonts_conf([fonts], home / "fontconfig"))
        self.config = shared / "sway.conf"
        self.config.write_text(SWAY_CONFIG)

        self.env = {
            "PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "SWAYSOCK": str(self.runtime / "sway.sock"),
            "FONTCONFIG_FILE": str(fonts_conf_file),
            "LANG": "C.UTF-8",
        }
        # A sanitizer build's options, with a copy of the suppressions file.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            options = []
            for option in filter(None, os.environ.get(name, "").split(":")):
                key, _, value = option.partition("=")
                if key == "suppressions":
                    value = shutil.copy2(value, shared / f"{name}.supp")
                options.append(f"{key}={value}")
            if options:
                self.env[name] = ":".join(options)

        for path in shared.rglob("*"):
            path.chmod(0o755 if path.is_dir() or os.access(path, os.X_OK) else 0o644)
        shared.chmod(0o755)

    def prepare_user(self):
        """The user the session runs as: a system user made for the tests when run as root."""
        if os.geteuid() != 0:
            return None
        try:
            pwd.getpwnam(TEST_USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                            "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                            TEST_USER], check=True)
        entry = pwd.getpwnam(TEST_USER)
        return entry.pw_uid, entry.pw_gid

    def private_folder(self, name):
        folder = self.work / name
        folder.mkdir(mode=0o700)
        if self.user:
            os.chown(folder, *self.user)
        return folder

    def command(self, arguments):
        if not self.user:
            return list(arguments)
        uid, gid = self.user
        return ["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups", "--"] + list(
            arguments)

    def start(self, name, arguments, extra_env=None, **options):
        """Starts a program of the session in a process group of its own, its output logged."""
        env = dict(self.env, **(extra_env or {}))
        with open(self.work / f"{name}.log", "wb") as log:
            process = subprocess.Popen(self.command(arguments), env=env,
                                       stdout=options.pop("stdout", log), stderr=log,
                                       start_new_session=True, **options)
        self.processes.append((name, process))
        return process

    def run(self, arguments, timeout=10, input=None):
        """Runs a short command of the session; returns its completed process."""
        return subprocess.run(self.command(arguments), env=self.env, input=input,
                              capture_output=True, timeout=timeout)

    def start_compositor(self):
        self.start("sway", ["sway", "-c", str(self.config)],
                   {"WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
                    "WLR_LIBINPUT_NO_DEVICES": "1"})
        socket = wait_for("the compositor's sockets", lambda: (
            pathlib.Path(self.env["SWAYSOCK"]).exists() and
            next(iter(sorted(self.runtime.glob("wayland-*[0-9]"))), None)))
        self.env["WAYLAND_DISPLAY"] = socket.name
        wait_for("the compositor to answer", lambda: self.run(
            ["swaymsg", "-t", "get_version"]).returncode == 0)
        output = self.swaymsg("get_outputs")[0]["rect"]
        self.output_size = (output["width"], output["height"])

    def swaymsg(self, kind):
        result = self.run(["swaymsg", "--raw", "-t", kind])
        if result.returncode != 0:
            raise Failure(f"swaymsg -t {kind}: {result.stderr.decode(errors='replace')}")
        return json.loads(result.stdout)

    def start_input(self):
        self.input = self.start("virtual_input",
                                [self.virtual_input, *map(str, self.output_size)],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.input.stdout.readline().strip() != "ready":
            raise Failure("the input client did not start: " + self.log("virtual_input"))

    def send(self, line):
        """One command to the input client; returns once the compositor has handled it."""
        self.input.stdin.write(line + "\n")
        self.input.stdin.flush()
        answer = self.input.stdout.readline().strip()
        if answer != "ok":
            raise Failure(f"input client, {line!r}: {answer or 'no answer'}")

    def start_session_bus(self):
        """The session bus every desktop session has, which the program's libraries use."""
        bus, address = start_session_bus(lambda arguments, **options: self.start(
            "dbus-daemon", arguments, **options))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility_bus(self):
        """The accessibility bus, found through the session bus as org.a11y.Bus."""
        self.start("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"])
        wait_for("the accessibility bus (org.a11y.Bus)", lambda: b"boolean true" in self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"]).stdout)

    def start_program(self):
        self.program = self.start("typarium", [self.typarium],
                                  {"QT_QPA_PLATFORM": "wayland", "QT_QPA_PLATFORMTHEME": "",
                                   "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})

    def window(self):
        """The program's window in the compositor's tree, or None while it has none."""
        def views(node):
            if node.get("pid") == self.program.pid:
                yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from views(child)
        if self.program.poll() is not None:
            raise Failure(f"the program ended with status {self.program.returncode}: "
                          + self.log("typarium"))
        return next(views(self.swaymsg("get_tree")), None)

    def window_origin(self):
        window = self.window()
        return (window["rect"]["x"] + window["window_rect"]["x"],
                window["rect"]["y"] + window["window_rect"]["y"])

    def click(self, x, y):
        """Clicks at x,y of the window."""
        left, top = self.window_origin()
        self.send(f"click {left + x} {top + y}")

    def click_control(self, role, name):
        """Clicks the middle of the program's control with that accessible role and name. A
        Wayland client does not know where its window is, so the place AT-SPI gives is in
        the window."""
        result = self.run(["/usr/bin/python3", str(self.control_centre),
                           str(self.program.pid), role, name], timeout=30)
        if result.returncode != 0:
            raise Failure(result.stderr.decode(errors="replace").strip())
        self.click(*map(int, result.stdout.split()))

    def installed_families(self):
        """The families fontconfig lists for the session, each by its first name."""
        result = self.run(["fc-list", ":", "family"])
        return [line.split(",")[0] for line in result.stdout.decode().splitlines()]

    def pasted(self):
        result = self.run(["wl-paste", "--no-newline"])
        return result.stdout if result.returncode == 0 else None

    def copied_by(self, action):
        """Empties the clipboard, does `action`, and returns what then reaches wl-paste."""
        result = self.run(["wl-copy", "--clear"])
        if result.returncode != 0:
            raise Failure("wl-copy --clear: " + result.stderr.decode(errors="replace"))
        action()
        return wait_for("the clipboard to be filled", self.pasted)

    def pixel(self, x, y):
        """The colour of the pixel at x,y of the window, from a screenshot."""
        left, top = self.window_origin()
        shot = self.run(["grim", "-t", "ppm", "-g", f"{left + x},{top + y} 1x1", "-"]).stdout
        return tuple(shot[-3:]) if shot.startswith(b"P6") else None

    def log(self, name):
        path = self.work / f"{name}.log"
        return path.read_text(errors="replace")[-3000:] if path.exists() else ""

    def close(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
                except ProcessLookupError:
                    pass
            for stream in (process.stdin, process.stdout):
                if stream:
                    stream.close()
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    typarium, virtual_input, fixture_fonts, desktop_entry = sys.argv[1:5]
    app_id = pathlib.Path(desktop_entry).name.removesuffix(".desktop")
    started = time.monotonic()
    report = Report()
    # Ended from outside (a test timeout), it still ends what it started.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit("FAIL: terminated"))
    session = Session()

    case = report.case

    def expect(what, actual, expected):
        if actual != expected:
            raise Failure(f"{what}: {actual!r}, expected {expected!r}")

    def press_button(caption):
        session.click_control("push button", caption)

    def copied_family():
        return session.copied_by(lambda: press_button("Copy Font Name")).decode(errors="replace")

    try:
        session.prepare(typarium, virtual_input, fixture_fonts)
        session.start_session_bus()
        session.start_accessibility_bus()
        session.start_compositor()
        session.start_input()

        def seat_has_keyboard_and_pointer():
            pointer, keyboard = 1, 2
            capabilities = session.swaymsg("get_seats")[0]["capabilities"]
            expect("seat capabilities", capabilities & (pointer | keyboard), pointer | keyboard)
        case("the seat has the virtual keyboard and pointer", seat_has_keyboard_and_pointer)

        session.start_program()

        def shown_window():
            window = session.window()
            return window if window and window["visible"] and window["name"] else None
        window = wait_for("the window", shown_window)

        def window_identity():
            expect("app id", window["app_id"], app_id)
            expect("title", window["name"], "Typarium")
            expect("size", (window["window_rect"]["width"], window["window_rect"]["height"]),
                   (600, 400))
        case(f"window {app_id} (the desktop entry's name) titled \"Typarium\", 600 x 400",
             window_identity)

        def choose_family(family, families):
            # In the open menu: to the first entry, down to the family's, and take it.
            session.click_control("combo box", "Font family")
            session.send("key Home")
            for _ in range(families.index(family)):
                session.send("key Down")
            session.send("key Return")
            expect("chosen family", copied_family(), family)

        def arrow_steps_to_the_neighbour(key, step):
            # The neighbour among the installed families as fontconfig reports them, each
            # name counted once, at its first place.
            families = session.installed_families()
            choose_family("Typarium Gamma", families)
            session.send("key " + key)
            distinct = list(dict.fromkeys(families))
            neighbour = distinct[(distinct.index("Typarium Gamma") + step) % len(distinct)]
            expect(f"after {key}", copied_family(), neighbour)
        case("Down steps a chosen family to the next one (read with wl-paste)",
             lambda: arrow_steps_to_the_neighbour("Down", 1))
        case("Up steps a chosen family to the one before (read with wl-paste)",
             lambda: arrow_steps_to_the_neighbour("Up", -1))
        case("\"Copy Font Name\" of Typarium Ünïcødé reaches wl-paste byte for byte",
             lambda: choose_family("Typarium Ünïcødé", session.installed_families()))

        def line_copied(caption, expected):
            return lambda: expect(caption, session.copied_by(lambda: press_button(caption)),
                                  expected.encode())
        case("the RGB row's \"Copy\" reaches wl-paste byte for byte",
             line_copied("Copy RGB line", START_RGB))
        case("the hex row's \"Copy\" reaches wl-paste byte for byte",
             line_copied("Copy hex line", START_HEX))

        def dark_mode_darkens_the_window():
            light = wait_for("a screenshot", lambda: session.pixel(5, 5))
            if light == DARK_WINDOW:
                raise Failure("the window is dark before \"Dark Mode\"")
            press_button("Dark Mode")
            try:
                wait_for("#333333", lambda: session.pixel(5, 5) == DARK_WINDOW, seconds=5)
            except Failure:
                raise Failure(f"window background #{bytes(session.pixel(5, 5)).hex()}")
        case("\"Dark Mode\" turns the window #333333 (grim)", dark_mode_darkens_the_window)

        def closing_the_window_ends_the_program():
            # The compositor's close request, as from the window's close button.
            result = session.run(["swaymsg", f"[pid={session.program.pid}]", "kill"])
            if result.returncode != 0:
                raise Failure("swaymsg kill: " + result.stdout.decode(errors="replace"))
            try:
                status = session.program.wait(timeout=20)
            except subprocess.TimeoutExpired:
                raise Failure("still running 20 s after its window was closed")
            expect("exit status", status, 0)
        case("closing the window ends the program with status 0",
             closing_the_window_ends_the_program)
    except (Failure, subprocess.TimeoutExpired, OSError) as failure:
        report.check(False, str(failure))
    finally:
        if report.failed:
            for name in ("sway", "virtual_input", "typarium", "at-spi-bus-launcher"):
                print(f"--- {name} log ---\n{session.log(name)}")
        session.close()

    print(f"session took {time.monotonic() - started:.1f} s")
    return report.summary()


if __name__ == "__main__":
    sys.exit(main())
