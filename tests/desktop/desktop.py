"""What the desktop tests share: a private X server, the game started and stopped as a player starts
it, and the X11 tools that read what a window manager reads (xprop, xwininfo) and send real keys and
clicks (xdotool)."""

import os
import re
import shutil
import subprocess
import tempfile
import time

WAIT_S = 15


def _listed(*path):
    """The lines of a list in the source tree (a path from the tree's top), without its comments."""
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(top, *path), encoding="utf-8") as file:
        return [line.strip() for line in file if line.strip() and not line.startswith("#")]


def home_folder_variables():
    """The variables that lead the XDG folders away from HOME: a fresh HOME goes without them."""
    return _listed("tests", "home-folders.txt")


def test_screen():
    """The tests' virtual screen, as Xvfb's -screen takes it (width x height x depth)."""
    return _listed("scripts", "lib", "test-screen.txt")[0]


class XServer:
    """A virtual X server of the test's own, on a display number that the server picks itself.

    It never resets: an X server resets when its last client leaves, and a reset drops every
    connection that it has accepted meanwhile. The tests look for windows with short-lived
    xdotool clients while a program is still starting (Weston under load takes longer than one
    search), so without -noreset the program's connection could be dropped as a search ends, and
    the program end at once unable to open the display."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", test_screen(), "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        stop(self.process)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(WAIT_S)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_until(what, predicate, timeout=WAIT_S):
    end = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


class Display:
    """The X11 tools on one display."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8")

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True,
                              timeout=WAIT_S).stdout.strip()

    def xdotool(self, *arguments):
        return self.run("xdotool", *arguments)

    def has_keyboard(self, window):
        """Whether the X server's input focus, where the keys go, is on the window: what the keys
        need, whether or not the window manager names an active window (Weston 14's XWayland
        window manager does not keep _NET_ACTIVE_WINDOW as Weston 10's did)."""
        return self.xdotool("getwindowfocus") == str(window)

    def windows_titled(self, title):
        pattern = "^" + re.escape(title) + "$"
        output = self.xdotool("search", "--onlyvisible", "--name", pattern)
        return [int(line) for line in output.splitlines() if line]

    def wait_for_window(self, title, other_than=()):
        def found():
            windows = [w for w in self.windows_titled(title) if w not in other_than]
            return windows[0] if windows else None
        return wait_until("a window titled " + title, found)

    def wait_for_keyboard(self, window):
        """Until the window has the X server's input focus: a window is visible as soon as it is
        mapped, and only then does the window manager (or the program, where none runs) give it the
        keyboard, or give it back to the window under a box that closed. Keys sent before then go to
        another window or nowhere."""
        wait_until("the keyboard on window %d" % window, lambda: self.has_keyboard(window))

    def keys_to(self, window, *keys):
        self.wait_for_keyboard(window)
        self.xdotool("key", *keys)

    def type_to(self, window, text):
        self.wait_for_keyboard(window)
        self.xdotool("type", "--delay", "10", text)

    def choose_file(self, dialog, title, name):
        """A file name typed into the file dialog of that title and taken with Return: the dialog is
        gone once the program has the name."""
        self.type_to(dialog, name)
        self.keys_to(dialog, "Return")
        wait_until("the file dialog to take the name", lambda: dialog not in self.windows_titled(title))

    def prop(self, window, name):
        """The property's value as xprop prints it after "=", or None when the window has none."""
        line = self.run("xprop", "-id", str(window), name)
        if "=" not in line:
            return None
        return line.split("=", 1)[1].strip()

    def atoms(self, window, name):
        value = self.prop(window, name)
        return [] if value is None else [atom.strip() for atom in value.split(",")]

    def numbers(self, window, name):
        value = self.prop(window, name)
        return [] if value is None else [int(n, 0) for n in value.split(",")]

    def transient_for(self, window):
        line = self.run("xprop", "-id", str(window), "WM_TRANSIENT_FOR")
        return int(line.split("#")[-1], 0) if "window id #" in line else None

    def geometry(self, window):
        """The client area on the screen: left, top, width, height."""
        info = self.run("xwininfo", "-id", str(window))
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height"))

    def screenshot(self, path):
        self.run("import", "-window", "root", path)

    def pixels(self, path, left, top, width, height):
        """Rows of (r, g, b) tuples of a part of a screenshot."""
        raw = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{left}+{top}",
                              "+repage", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True, timeout=WAIT_S).stdout
        return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]


class Game:
    """The built program, started as a player starts it, with a fresh home and folder."""

    def __init__(self, program, env):
        self.scratch = tempfile.mkdtemp(prefix="brisvale-desktop-")
        self.home = os.path.join(self.scratch, "home")
        self.folder = os.path.join(self.scratch, "folder")
        os.mkdir(self.home)
        os.mkdir(self.folder)
        environment = dict(env, HOME=self.home, LC_ALL="C.UTF-8")
        for name in ["LANGUAGE"] + home_folder_variables():
            environment.pop(name, None)
        self.log = open(os.path.join(self.scratch, "output.txt"), "w+")
        self.process = subprocess.Popen([program], env=environment, cwd=self.folder,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def running(self):
        return self.process.poll() is None

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def wait_for_end(self, timeout=5):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program is still running") from None

    def stop(self):
        stop(self.process)
        self.log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)
