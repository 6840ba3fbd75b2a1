"""The built program under a real window manager, openbox, on a private X server: each box's and
dialog's owner and the hints that the window manager reads, where it opens against its owner, and
its title as openbox draws it, compared on screenshots with the same title drawn by openbox on a
wide window.

Run as `python3 test_window_manager.py PROGRAM DESKTOP_ENTRY SCREENSHOT_FOLDER`.
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from desktop import Display, Game, XServer, stop, wait_until

PROGRAM = DESKTOP_ENTRY = SHOTS = None

# The Motif hints' fields and bits (the functions a window allows, the decorations it asks for).
MWM_FLAG_FUNCTIONS, MWM_FLAG_DECORATIONS = 1, 2
MWM_MINIMIZE, MWM_MAXIMIZE, MWM_CLOSE = 8, 16, 32
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40

# A pixel of a title bar is ink where it stands this far from its row's background (sum over RGB).
INK = 96


def motif(display, window):
    hints = display.numbers(window, "_MOTIF_WM_HINTS")
    return {"flags": hints[0], "functions": hints[1], "decorations": hints[2]}


def ink_columns(rows):
    """Each column of a title bar as the tuple of its rows' ink."""
    backgrounds = [max(set(row), key=row.count) for row in rows]
    return [tuple(sum(abs(a - b) for a, b in zip(row[x], background)) > INK
                  for row, background in zip(rows, backgrounds))
            for x in range(len(rows[0]))]


class OpenboxSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = XServer()
        cls.x = Display(cls.server.display)
        cls.wm_home = tempfile.mkdtemp(prefix="brisvale-openbox-")
        # Its defaults (the system's rc.xml: the Clearlooks theme, 8-point bold sans titles).
        cls.wm_log = open(os.path.join(cls.wm_home, "openbox.txt"), "w+")
        cls.wm = subprocess.Popen(["openbox"], env=dict(cls.x.env, HOME=cls.wm_home),
                                  stdout=cls.wm_log, stderr=subprocess.STDOUT)

        def managing():
            if cls.wm.poll() is not None:
                cls.wm_log.seek(0)
                raise AssertionError("openbox ended: " + cls.wm_log.read())
            return "_NET_SUPPORTING_WM_CHECK(WINDOW)" in cls.x.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        wait_until("openbox", managing)
        cls.titles = {}

    @classmethod
    def tearDownClass(cls):
        stop(cls.wm)
        cls.server.stop()

    def setUp(self):
        self.game = Game(PROGRAM, dict(self.x.env, QT_QPA_PLATFORM="xcb"))

    def tearDown(self):
        self.game.stop()

    def title_bar(self, window, name):
        """The ink of the window's title bar as openbox draws it, from a screenshot kept as NAME."""
        shot = os.path.join(SHOTS, name + ".png")
        left, top, width, _ = self.x.geometry(window)
        frame_left, frame_right, frame_top, _ = self.x.numbers(window, "_NET_FRAME_EXTENTS")
        self.x.screenshot(shot)
        # Inside the frame's border: the title bar's own rows.
        return ink_columns(self.x.pixels(shot, left - frame_left, top - frame_top + 2,
                                         width + frame_left + frame_right, frame_top - 4))

    def reference_title(self, title):
        """The title as openbox draws it on a window wide enough for any title (an xmessage of
        600 pixels), active like the window it is compared with: the ink columns from its first to
        its last, between the frame's icon and its buttons."""
        if title not in self.titles:
            message = subprocess.Popen(
                ["xmessage", "-geometry", "600x60+0+0", "-title", "brisvale-reference", " "],
                env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = self.x.wait_for_window("brisvale-reference")
                self.x.run("xprop", "-id", str(window), "-f", "_NET_WM_NAME", "8u", "-set",
                           "_NET_WM_NAME", title)
                wait_until("the reference title", lambda: title in self.x.run(
                    "xprop", "-id", str(window), "_NET_WM_VISIBLE_NAME"))
                self.x.xdotool("windowactivate", "--sync", str(window))
                time.sleep(0.3)  # openbox redraws the title after the property changes
                columns = self.title_bar(window, "reference " + title.strip(" :"))
            finally:
                stop(message)
            inner = range(60, len(columns) - 80)
            inked = [x for x in inner if any(columns[x])]
            self.titles[title] = columns[inked[0]:inked[-1] + 1]
        return self.titles[title]

    def expect_whole_title(self, window, title, name):
        """The window's title bar holds the title's whole drawing: no "..." in place of letters."""
        self.x.xdotool("windowactivate", "--sync", str(window))
        time.sleep(0.3)
        drawn = self.title_bar(window, name)
        whole = self.reference_title(title)
        best = max(sum(a == b for a, b in zip(drawn[at:], whole))
                   for at in range(len(drawn) - len(whole) + 1))
        self.assertGreaterEqual(best, len(whole) - 1, name + ": the title is not drawn whole")

    def expect_centred_on(self, window, owner, name):
        # Centre on centre, to the pixels that odd sizes and the frames' borders leave. At times the
        # box comes out a title bar higher (Qt learns the frame's size from openbox only as the
        # box opens), and an odd size difference adds its half pixel to that.
        def off_centre():
            left, top, width, height = self.x.geometry(window)
            owner_left, owner_top, owner_width, owner_height = self.x.geometry(owner)
            extents = self.x.numbers(window, "_NET_FRAME_EXTENTS")
            return (abs(left + width / 2 - owner_left - owner_width / 2),
                    abs(top + height / 2 - owner_top - owner_height / 2),
                    extents[2] if extents else 0)

        # Qt may size a box anew after it is on the screen, and the program then centres it again at
        # its new size: the player sees it where it comes to rest. The box is judged once it is
        # centred, or as it stands when the wait ends.
        def centred():
            across, down, title_bar = off_centre()
            return across <= 2 and down <= title_bar + 1

        try:
            wait_until(name + " centred", centred)
        except AssertionError:
            pass  # the assertions below say by how much it is off
        across, down, title_bar = off_centre()
        self.assertLessEqual(across, 2, name)
        self.assertLessEqual(down, title_bar + 1, name)

    def expect_box_of(self, box, owner, title, name):
        """A box that belongs to its owner, centred on it, with only a close icon and its whole title."""
        self.assertEqual(self.x.transient_for(box), owner)
        self.expect_centred_on(box, owner, name)
        self.expect_close_only(box, name)
        self.expect_whole_title(box, title, name)

    def expect_close_only(self, window, name):
        hints = motif(self.x, window)
        self.assertTrue(hints["flags"] & MWM_FLAG_FUNCTIONS, name)
        self.assertEqual(hints["functions"] & (MWM_MINIMIZE | MWM_MAXIMIZE | MWM_CLOSE),
                         MWM_CLOSE, name)
        self.expect_one_size(window, name)
        self.assertEqual(self.x.atoms(window, "_NET_WM_WINDOW_TYPE")[0],
                         "_NET_WM_WINDOW_TYPE_DIALOG", name)

    def expect_one_size(self, window, name):
        # As openbox computes what it lets the player do. It lets every window be closed and every
        # normal window or dialog be minimised, whatever the hints: the Motif functions above are
        # what the program says.
        allowed = self.x.atoms(window, "_NET_WM_ALLOWED_ACTIONS")
        for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                       "_NET_WM_ACTION_RESIZE"):
            self.assertNotIn(action, allowed, name)

    def write_bad_file(self):
        with open(os.path.join(self.game.folder, "bad.gaz"), "w") as file:
            file.write("not a saved game\n")

    def load_bad_file(self):
        self.x.choose_file(self.x.wait_for_window("Open"), "Open", "bad.gaz")

    def choose_money(self, dialog):
        self.x.xdotool("mousemove", "--window", str(dialog), str(self.x.geometry(dialog)[2] // 2),
                       "20", "click", "1")
        return self.x.wait_for_window("Brisvale")

    # The victory-condition dialog: no border icon that the program allows, its title whole, centred
    # on the screen; an error box over it belongs to it, not to the program's hidden window.
    def test_the_first_window_and_a_box_over_it(self):
        dialog = self.x.wait_for_window("Условия победы :")
        hints = motif(self.x, dialog)
        self.assertTrue(hints["flags"] & MWM_FLAG_FUNCTIONS)
        self.assertEqual(hints["functions"] & (MWM_MINIMIZE | MWM_MAXIMIZE | MWM_CLOSE), 0)
        self.expect_one_size(dialog, "victory-condition dialog")
        self.expect_whole_title(dialog, "Условия победы :", "victory-condition dialog")
        left, top, width, height = self.x.geometry(dialog)
        self.assertLessEqual(abs(left + width / 2 - 512), 1)
        self.assertLessEqual(abs(top + height / 2 - 384), 1)
        self.x.keys_to(dialog, "alt+F4")  # the close that openbox offers anyway does nothing
        time.sleep(0.5)
        self.assertEqual(self.x.windows_titled("Условия победы :"), [dialog])

        self.write_bad_file()
        self.x.xdotool("mousemove", "--window", str(dialog), str(width // 2), "116", "click", "1")
        self.load_bad_file()
        error = self.x.wait_for_window("Brisvale")
        self.expect_box_of(error, dialog, "Brisvale", "error box over the dialog")
        self.x.keys_to(error, "Return")
        main = wait_until("the main window", lambda: [
            w for w in self.x.windows_titled("Brisvale") if w != error])[0]
        self.x.keys_to(main, "ctrl+c")
        self.assertEqual(self.game.wait_for_end(), 0)

    # The main window and every box over it: each box belongs to it, opens centred on it, goes with
    # it when it is minimised, allows only its close, and shows its whole title.
    def test_the_main_window_and_its_boxes(self):
        main = self.choose_money(self.x.wait_for_window("Условия победы :"))
        hints = motif(self.x, main)
        self.assertTrue(hints["flags"] & MWM_FLAG_FUNCTIONS)
        self.assertEqual(hints["functions"] & (MWM_MINIMIZE | MWM_MAXIMIZE | MWM_CLOSE),
                         MWM_MINIMIZE | MWM_CLOSE)
        self.assertTrue(hints["flags"] & MWM_FLAG_DECORATIONS)
        self.assertFalse(hints["decorations"] & MWM_DECOR_MAXIMIZE)
        allowed = self.x.atoms(main, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MINIMIZE", allowed)
        self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
        self.expect_one_size(main, "main window")
        self.assertEqual(self.x.atoms(main, "_NET_WM_WINDOW_TYPE")[0],
                         "_NET_WM_WINDOW_TYPE_NORMAL")
        self.expect_whole_title(main, "Brisvale", "main window")

        # The PC costs more than the start money: the refused purchase's message.
        self.x.xdotool("mousemove", "--window", str(main), "312", "120", "click", "1")
        message = self.x.wait_for_window("Brisvale", other_than=[main])
        self.expect_box_of(message, main, "Brisvale", "message box of a refused purchase")
        self.x.xdotool("windowminimize", "--sync", str(main))
        wait_until("the box to go with its window", lambda: not self.x.windows_titled("Brisvale"))
        # Not waited for: openbox gives the activation to the modal box over it.
        self.x.xdotool("windowactivate", str(main))
        wait_until("the box to come back with its window",
                   lambda: message in self.x.windows_titled("Brisvale"))
        self.x.xdotool("windowactivate", "--sync", str(message))
        self.x.keys_to(message, "Return")
        wait_until("the message to close", lambda: self.x.windows_titled("Brisvale") == [main])

        self.x.keys_to(main, "F1")
        about = self.x.wait_for_window("Справка")
        self.expect_box_of(about, main, "Справка", "about box")
        self.x.keys_to(about, "Return")
        wait_until("the about box to close", lambda: not self.x.windows_titled("Справка"))

        # An error box that opens as a file dialog closes, when no window of the game is active.
        self.write_bad_file()
        self.x.keys_to(main, "ctrl+l")
        self.load_bad_file()
        error = self.x.wait_for_window("Brisvale", other_than=[main])
        self.expect_box_of(error, main, "Brisvale", "error box")
        self.x.keys_to(error, "Return")
        wait_until("the error box to close", lambda: self.x.windows_titled("Brisvale") == [main])

        # A new game's victory-condition dialog belongs to the main window.
        self.x.keys_to(main, "ctrl+n")
        dialog = self.x.wait_for_window("Условия победы :")
        self.assertEqual(self.x.transient_for(dialog), main)
        self.expect_centred_on(dialog, main, "victory-condition dialog at a new game")
        self.expect_whole_title(dialog, "Условия победы :", "victory-condition dialog at a new game")
        self.x.keys_to(self.choose_money(dialog), "ctrl+c")
        self.assertEqual(self.game.wait_for_end(), 0)

    # The desktop entry names the class that the windows carry, so that a dock or a task bar can
    # match them to it.
    def test_the_desktop_entry_names_the_window_class(self):
        dialog = self.x.wait_for_window("Условия победы :")
        dialog_class = self.x.prop(dialog, "WM_CLASS")
        instance, window_class = [part.strip().strip('"') for part in dialog_class.split(",")]
        with open(DESKTOP_ENTRY, encoding="utf-8") as entry:
            named = [line.split("=", 1)[1].strip() for line in entry
                     if line.startswith("StartupWMClass=")]
        self.assertEqual(named, [window_class])
        main = self.choose_money(dialog)
        self.assertEqual(self.x.prop(main, "WM_CLASS"), dialog_class)
        self.assertEqual(instance, "brisvale")


if __name__ == "__main__":
    PROGRAM, DESKTOP_ENTRY, SHOTS = sys.argv[1:4]
    os.makedirs(SHOTS, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
