"""The built program under a Wayland compositor, Weston, run as a window of a private X server so
that real keys and clicks reach it through the compositor (xdotool on that X server): the game picks
XWayland where the session has it, survives the compositor's maximise click and key, takes keys
right after a modal box closes, and still runs on Qt's Wayland plugin where there is no XWayland or
where the player asks for that plugin.

Run as `python3 test_wayland.py PROGRAM SCREENSHOT_FOLDER`.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from desktop import Display, Game, XServer, stop, wait_until

PROGRAM = SHOTS = None
OUTPUT = (800, 600)  # Weston's output, the window it opens on the X server
WINDOW_GREY = "#EFEFEF"  # the colour of the game's windows' client areas


def wayland_message(interface, message):
    """A message of an object of that interface in a WAYLAND_DEBUG record, up to its arguments'
    opening bracket. libwayland names an object "wl_keyboard@14" up to 1.22, "wl_keyboard#14" from
    1.23 on."""
    return re.escape(interface) + r"[@#]\d+\." + re.escape(message) + r"\("


class Weston:
    """A Weston of the test's own, with its socket in a runtime folder of its own, without its panel
    (nothing on the screen to click by mistake), with or without XWayland."""

    def __init__(self, host, xwayland):
        self.runtime = tempfile.mkdtemp(prefix="brisvale-weston-")
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as file:
            file.write("[shell]\npanel-position=none\n")
        self.log = os.path.join(self.runtime, "weston.log")
        command = ["weston", "--backend=x11-backend.so", "--config=" + config,
                   "--socket=wayland-brisvale", "--width=%d" % OUTPUT[0],
                   "--height=%d" % OUTPUT[1], "--log=" + self.log]
        if xwayland:
            command.append("--xwayland")
        self.process = subprocess.Popen(command, env=dict(host.env, XDG_RUNTIME_DIR=self.runtime),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(host.env, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="wayland-brisvale")
        if "LSAN_OPTIONS" in self.env:
            # Under the sanitizers: the leak of the graphics driver that Qt's Wayland plugin loads
            # is named in the suppressions by a frame that only the full unwinder reaches.
            self.env["LSAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self.env.pop("DISPLAY")
        self.env.pop("QT_QPA_PLATFORM", None)
        wait_until("Weston's window", lambda: self.running() and host.xdotool(
            "search", "--classname", "weston"))
        if xwayland:
            # Weston starts its X server when the first X client connects to the display it names.
            self.env["DISPLAY"] = wait_until("Weston's X server", self.xwayland_display)
        else:
            wait_until("Weston's socket", lambda: os.path.exists(
                os.path.join(self.runtime, "wayland-brisvale")))

    def running(self):
        """Whether Weston still runs; one that has ended fails the test with the end of its log."""
        if self.process.poll() is None:
            return True
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                tail = "".join(log.readlines()[-20:])
        except FileNotFoundError:
            tail = "(no log)"
        raise AssertionError(f"Weston ended with status {self.process.returncode}:\n{tail}")

    def xwayland_display(self):
        with open(self.log) as log:
            found = re.findall(r"xserver listening on display (:\d+)", log.read())
        return found[-1] if found else None

    def said(self):
        with open(self.log) as log:
            return log.read()

    def stop(self):
        stop(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)


class UnderWeston(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.host = Display(self.server.display)
        self.weston = None
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.stop()
        if self.weston:
            self.weston.stop()
        self.server.stop()

    def start(self, xwayland, **env):
        self.weston = Weston(self.host, xwayland)
        self.game = Game(PROGRAM, dict(self.weston.env, **env))

    def wait(self, what, predicate):
        """wait_until, but the game's own last words if it ends meanwhile."""
        def running_and(*_):
            if not self.game.running():
                raise AssertionError("the game ended waiting for %s:\n%s" %
                                     (what, self.game.output()[-2000:]))
            return predicate()
        return wait_until(what, running_and)

    def keyboard_entries(self):
        """How often the compositor has given a window of the game its keyboard, as the game's own
        record of its Wayland connection (WAYLAND_DEBUG) shows."""
        return len(re.findall(wayland_message("wl_keyboard", "enter"), self.game.output()))

    def wait_for_the_keyboard_on_wayland(self, entries_before=0):
        self.wait("the keyboard", lambda: self.keyboard_entries() > entries_before)

    def screenshot(self, name):
        self.host.screenshot(os.path.join(SHOTS, name + ".png"))

    def keys(self, *keys):
        """Keys as the player types them: into Weston's window, which passes them to the window
        that has its keyboard."""
        for key in keys:
            self.host.xdotool("key", key)
            time.sleep(0.1)

    def expect_running(self, what):
        time.sleep(1)  # a window that the compositor maximised dies at its next redraw
        self.assertTrue(self.game.running(),
                        what + " ended the game:\n" + self.game.output())

    def expect_maximise_key_undone(self, x, window, name):
        """The maximise key on an X window of one size: the game runs on and the size comes back."""
        size = x.geometry(window)[2:]
        self.wait(f"the {name} to have the keyboard",
                  lambda: x.has_keyboard(window))
        self.keys("super+shift+m")
        self.expect_running(f"the maximise key on the {name}")
        self.wait(f"the {name} to have its size back", lambda: x.geometry(window)[2:] == size)
        self.screenshot(f"{name} after the maximise key")

    def exit_from_the_first_window(self):
        """"Выход" from the keyboard: the focus starts on the first condition button, and three Tabs
        lead to the exit button."""
        self.keys("Tab", "Tab", "Tab", "space")
        self.assertEqual(self.game.wait_for_end(), 0, self.game.output())

    # Where the session has XWayland, the game runs through it: the compositor's maximise key leaves
    # the dialog and the main window of one size as they are and the game running, and a key pressed
    # as soon as the main window has the keyboard again after a box closed works. Weston places the
    # windows where it likes, so the player's part here is all keys.
    def test_through_xwayland_the_maximise_key_kills_nothing(self):
        self.start(xwayland=True)
        x = Display(self.weston.env["DISPLAY"])
        dialog = x.wait_for_window("Условия победы :")
        self.expect_maximise_key_undone(x, dialog, "victory-condition dialog")

        self.keys("space")  # the first condition button has the focus
        main = x.wait_for_window("Brisvale")
        self.expect_maximise_key_undone(x, main, "main window")

        self.keys("F1")
        about = x.wait_for_window("Справка")
        self.screenshot("about box through XWayland")
        self.wait("the about box to have the keyboard",
                  lambda: x.has_keyboard(about))
        self.keys("Return")
        self.wait("the about box to close", lambda: not x.windows_titled("Справка"))
        # Weston gives the keyboard to the window under a closed one about a second later (any X
        # program's: two xmessage windows show the same); the key goes at once after that.
        self.wait("the main window to have the keyboard again",
                   lambda: x.has_keyboard(main))
        self.keys("ctrl+c")
        self.assertEqual(self.game.wait_for_end(), 0, self.game.output())

    def window_on_wayland(self, name, frame):
        """Where the game's window whose frame has that size is on Weston's output, once it is drawn
        there: its frame, drawn by Qt in the windows' own grey like the client area, the largest
        patch of that grey on the screen, from a screenshot kept as NAME."""
        shot = os.path.join(SHOTS, name + ".png")
        size = tuple(int(n) for n in frame.split(", "))

        def drawn():
            self.host.screenshot(shot)
            patches = self.host.run(
                "convert", shot, "-crop", "%dx%d+0+0" % OUTPUT, "+repage", "-fill", "black",
                "+opaque", WINDOW_GREY, "-define", "connected-components:verbose=true",
                "-connected-components", "8", "null:")
            grey = [(int(area), geometry) for geometry, area in re.findall(
                r"^\s*\d+: (\S+) \S+ (\d+) srgb\(239,239,239\)$", patches, re.MULTILINE)]
            if not grey:
                return None
            width, height, left, top = (int(n) for n in re.findall(r"\d+", max(grey)[1]))
            return (left, top, width, height) if (width, height) == size else None
        return self.wait("the window on the screen", drawn)

    def frame_sizes(self):
        """The sizes of the window frames that the game has given Weston, one for each frame."""
        return re.findall(wayland_message("xdg_surface", "set_window_geometry")
                          + r"0, 0, (\d+, \d+)\)",
                          self.game.output())

    # Without XWayland the game runs on Qt's Wayland plugin, also when the session names an X
    # display that cannot be reached: there the maximise button of Qt's frame and the compositor's
    # maximise key leave the game running, and its windows their size.
    def test_without_xwayland_maximising_kills_nothing(self):
        self.start(xwayland=False, DISPLAY=":65000", WAYLAND_DEBUG="client")
        self.wait_for_the_keyboard_on_wayland()
        size = self.frame_sizes()[-1]
        left, top, width, _ = self.window_on_wayland("victory-condition dialog on Wayland", size)
        # At the right of the title bar of Qt's frame, the close, maximise and minimise buttons.
        # Weston follows the pointer from the moment it enters its window: from outside, then onto
        # the button, and the click once the game has the pointer.
        self.host.xdotool("mousemove", str(OUTPUT[0] + 50), str(OUTPUT[1] + 50))
        self.host.xdotool("mousemove", str(left + width - 40), str(top + 15))
        self.wait("the pointer", lambda: re.search(wayland_message("wl_pointer", "enter"),
                                                   self.game.output()))
        self.host.xdotool("click", "1")
        self.wait("the dialog to be maximised", lambda: "%d, %d" % OUTPUT in self.frame_sizes())
        self.expect_running("the maximise button of Qt's frame")
        self.wait("the dialog to have its size back", lambda: self.frame_sizes()[-1] == size)
        self.screenshot("victory-condition dialog on Wayland after its maximise button")

        entries = self.keyboard_entries()
        self.keys("space")  # the first condition button has the focus
        self.wait("the main window", lambda: self.frame_sizes()[-1] != size)
        self.wait_for_the_keyboard_on_wayland(entries)
        size = self.frame_sizes()[-1]
        maximised = self.frame_sizes().count("%d, %d" % OUTPUT)
        self.keys("super+shift+m")
        self.wait("the main window to be maximised",
                   lambda: self.frame_sizes().count("%d, %d" % OUTPUT) > maximised)
        self.expect_running("the maximise key")
        self.wait("the main window to have its size back", lambda: self.frame_sizes()[-1] == size)
        self.screenshot("main window on Wayland after the maximise key")
        self.keys("ctrl+c")
        self.assertEqual(self.game.wait_for_end(), 0, self.game.output())

    # The platform that the player names is the one used, whether or not there is XWayland.
    def test_the_players_choice_of_platform_is_kept(self):
        self.start(xwayland=True, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        self.wait_for_the_keyboard_on_wayland()
        self.assertEqual(Display(self.weston.env["DISPLAY"]).windows_titled("Условия победы :"),
                         [])
        self.exit_from_the_first_window()


if __name__ == "__main__":
    PROGRAM, SHOTS = sys.argv[1:3]
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
