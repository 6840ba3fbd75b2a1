"""The built program as a screen reader meets it: the AT-SPI tree that Orca walks, read with pyatspi,
while the game is played from the keyboard with real keys (xdotool).

Run as `python3 test_screen_reader.py PROGRAM`. It starts itself again in a private session of its
own (private_session.py).
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

import private_session

PROGRAM = None
WAIT_S = 10
# A day is 15 s of play; the clocks start when the victory-condition dialog closes.
DAY_S = 15

# The roles of what a player uses or reads: each must have a name.
NAMED_ROLES = {"push button", "menu item", "check menu item", "label", "progress bar", "image"}
# Every role the test names.
ROLES = NAMED_ROLES | {"panel", "frame", "dialog", "alert"}


class Accessibility:
    """The accessibility registry as a screen reader uses it: the tree, and the events it is sent."""

    def __init__(self):
        import pyatspi  # only inside the session: it connects to the bus on first use
        from gi.repository import GLib

        self.atspi = pyatspi
        # The roles by AT-SPI's numbers, which stay, rather than by its names for them, which
        # change between its versions ("push button" became "button").
        self.roles = {getattr(pyatspi, "ROLE_" + name.upper().replace(" ", "_")): name
                      for name in ROLES}
        self.context = GLib.MainContext.default()
        self.events = []
        for kind in ("object:property-change:accessible-name",
                     "object:property-change:accessible-value", "window:activate", "focus:"):
            pyatspi.Registry.registerEventListener(self._record, kind)

    def _record(self, event):
        try:
            self.events.append((event.type, self.role(event.source), event.source.name or ""))
        except Exception:  # the source may be gone by the time its event arrives
            pass

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait_for(self, what, predicate, timeout=WAIT_S):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump()
            result = predicate()
            if result:
                return result
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what)

    def application(self, pid):
        for app in self.atspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    def role(self, accessible):
        """The accessible's role, by the test's name for it, or AT-SPI's name if the test has none."""
        return self.roles.get(accessible.getRole()) or accessible.getRoleName()

    def showing(self, accessible):
        return accessible.getState().contains(self.atspi.STATE_SHOWING)

    def active(self, accessible):
        return accessible.getState().contains(self.atspi.STATE_ACTIVE)

    def focused(self, accessible):
        return accessible.getState().contains(self.atspi.STATE_FOCUSED)

    def value(self, accessible):
        try:
            return accessible.queryValue().currentValue
        except NotImplementedError:
            return None

    def descendants(self, accessible):
        for child in accessible:
            if child is not None:
                yield child
                yield from self.descendants(child)

    def heard(self, window):
        """What a screen reader says for each thing shown in the window: role, name and value."""
        lines = [(self.role(window), window.name, None)]
        for item in self.descendants(window):
            if self.showing(item) and (self.role(item) in NAMED_ROLES
                                       or self.role(item) == "panel" and item.name):
                value = self.value(item)
                lines.append((self.role(item), item.name,
                              None if value is None else int(value)))
        return lines


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True, timeout=WAIT_S)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "10", text], check=True, timeout=WAIT_S)


class ScreenReaderTest(unittest.TestCase):
    def setUp(self):
        self.a11y = Accessibility()
        self.folder = tempfile.TemporaryDirectory(prefix="brisvale-play-")
        self.program = subprocess.Popen([PROGRAM], cwd=self.folder.name)
        self.app = self.a11y.wait_for(
            "the program on the accessibility bus",
            lambda: self.a11y.application(self.program.pid))

    def tearDown(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait(WAIT_S)
        self.folder.cleanup()

    def window(self, role, name, starting=False):
        """The shown and active top-level window of that role and name (or whose name starts so)."""
        def find():
            for window in self.app:
                if (window is not None and self.a11y.role(window) == role
                        and (window.name.startswith(name) if starting else window.name == name)
                        and self.a11y.showing(window) and self.a11y.active(window)):
                    return window
            return None
        return self.a11y.wait_for(f"the {role} {name!r} to be active", find)

    def child(self, window, role, name=None, starting=None):
        """The item of that role and name, or whose name goes on after that start."""
        for item in self.a11y.descendants(window):
            if self.a11y.role(item) == role and (name is None or item.name == name) and (
                    starting is None or (item.name.startswith(starting)
                                         and item.name.strip() != starting.strip())):
                return item
        self.fail(f"no {role} {name or starting!r} in {window.name!r}")

    def expect_focused(self, item):
        self.a11y.wait_for(f"the focus on {item.name!r}", lambda: self.a11y.focused(item))

    def expect_named(self, window):
        """Every control and display shown in the window, and every menu item, has a name."""
        for item in self.a11y.descendants(window):
            role = self.a11y.role(item)
            if role in NAMED_ROLES and (self.a11y.showing(item) or role.endswith("menu item")):
                self.assertTrue(item.name.strip(), f"a {role} without a name in {window.name!r}")

    def wait_for_name(self, label, name, since, timeout=WAIT_S):
        """The label's name becomes this one, and the screen reader is told of the change."""
        self.a11y.wait_for(
            f"the name {name!r}",
            lambda: ("object:property-change:accessible-name", "label", name)
            in self.a11y.events[since:] and label.name == name, timeout)

    def expect_box(self, since, text=None, starting=None):
        """A box opens over the main window, is read with its text, closes with Enter, and the
        main window has the keyboard again."""
        # Named with its title and its text, which a screen reader then reads however short it is.
        box = self.window("alert", "Brisvale: " + (text or starting), starting=text is None)
        self.a11y.wait_for("the box's activation", lambda: (
            "window:activate", "alert", box.name) in self.a11y.events[since:])
        self.assertTrue(self.a11y.showing(self.child(box, "label", text, starting)))
        self.expect_focused(self.child(box, "push button", "OK"))
        heard = self.a11y.heard(box)
        key("Return")
        self.window("frame", "Brisvale")
        return heard

    def test_a_screen_reader_hears_every_window_and_each_value_as_it_changes(self):
        report = {}
        dialog = self.window("dialog", "Условия победы :")
        self.assertEqual([b.name for b in dialog if self.a11y.role(b) == "push button"],
                         ["Деньги = 10 000", "Знания = 100", "Работа = Директор",
                          "Загрузить игру...", "Выход"])
        self.expect_focused(self.child(dialog, "push button", "Деньги = 10 000"))
        self.expect_named(dialog)
        report["victory-condition dialog"] = self.a11y.heard(dialog)
        key("Return")
        started = time.monotonic()

        main = self.window("frame", "Brisvale")
        self.expect_named(main)
        values = {caption: self.child(main, "label", starting=caption + " ")
                  for caption in ("День :", "Деньги :", "Знания :", "Текущая работа :",
                                  "Условие победы :")}
        # The captions stay as they are; each value label says its caption and its value.
        for caption in ("День : ", "Деньги : ", "Знания : ", "Текущая работа : ", "Условие победы :"):
            self.child(main, "label", caption)
        self.assertEqual({caption: label.name for caption, label in values.items()}, {
            "День :": "День : 1", "Деньги :": "Деньги : 1000", "Знания :": "Знания : 3",
            "Текущая работа :": "Текущая работа : Дворник(50$ в день)",
            "Условие победы :": "Условие победы : Деньги = 10 000"})
        satiety = self.child(main, "progress bar", "Сытость")
        joy = self.child(main, "progress bar", "Радость")
        self.assertIn(self.a11y.value(satiety), (9, 10))
        self.assertGreaterEqual(self.a11y.value(joy), 98)
        report["main window"] = self.a11y.heard(main)

        # Enter on the focused food button buys food: the money and the gauge follow, the gauge
        # without telling of it (the game's notice says the new satiety).
        food = self.child(main, "push button", "Еда - 50$")
        self.expect_focused(food)
        before = self.a11y.value(satiety)
        since = len(self.a11y.events)
        key("Return")
        self.wait_for_name(values["Деньги :"], "Деньги : 950", since)
        self.a11y.wait_for("satiety up by 10", lambda: self.a11y.value(satiety) >= before + 9)
        self.assertNotIn(("object:property-change:accessible-value", "progress bar", "Сытость"),
                         self.a11y.events[since:])

        key("F1")
        about = self.window("dialog", "Справка: Brisvale, by Tarnwick, https://", starting=True)
        self.expect_named(about)
        self.expect_focused(self.child(about, "push button", "OK"))
        self.child(about, "label", "Brisvale")
        self.child(about, "label", "by Tarnwick")
        report["about box"] = self.a11y.heard(about)
        key("Return")
        self.window("frame", "Brisvale")
        self.expect_focused(food)

        # The PC costs more than is left: a message box.
        key("Tab", "Tab")
        self.expect_focused(self.child(main, "push button", starting="PC "))
        since = len(self.a11y.events)
        key("Return")
        report["message box"] = self.expect_box(since, text="Мало денег!")

        # Loading a file that is not there: the error box.
        since = len(self.a11y.events)
        key("ctrl+l")
        self.window("dialog", "Open")
        type_text("missing.gaz")
        for _ in range(3):  # the first Enter may only close the name completer's list
            key("Return")
            try:
                self.a11y.wait_for("the error box", lambda: any(
                    w is not None and self.a11y.role(w) == "alert" for w in self.app), timeout=2)
                break
            except AssertionError:
                continue
        report["error box"] = self.expect_box(since, starting='Cannot open file "')
        self.assertTrue(any(line[1].startswith('Cannot open file "') and "missing.gaz" in line[1]
                            for line in report["error box"]), report["error box"])

        # A day passes: its number and its wage reach the screen reader.
        remaining = DAY_S - (time.monotonic() - started)
        since = len(self.a11y.events)
        self.wait_for_name(values["День :"], "День : 2", since, timeout=remaining + WAIT_S)
        self.wait_for_name(values["Деньги :"], "Деньги : 1000", since)

        # The main window has the keyboard after all those boxes: Ctrl+C ends the game.
        key("ctrl+c")
        self.assertEqual(self.program.wait(WAIT_S), 0)

        if os.environ.get("BRISVALE_SCREEN_READER_REPORT"):
            for window, lines in report.items():
                print(f"\n{window}:", file=sys.stderr)
                for role, name, value in lines:
                    print(f"  {role}: {name!r}" + ("" if value is None else f", value {value}"),
                          file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: test_screen_reader.py PROGRAM")
    PROGRAM = os.path.abspath(sys.argv[1])
    if not private_session.inside():
        sys.exit(private_session.run_inside(__file__, PROGRAM, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    # pyatspi's own deprecation warnings are no concern of this test.
    unittest.main(argv=[sys.argv[0], "-v"], warnings="ignore")
