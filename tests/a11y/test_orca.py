"""A blind player's game with the real screen reader: Orca runs in the test's own session, the game
is played with real keys (xdotool), and what Orca says is read from its own debug output, one
`SPEECH OUTPUT` line for each thing it speaks. No speech server or audio is needed: Orca's settings
keep speech on with no speech server behind it.

Run as `python3 test_orca.py PROGRAM`. It starts itself again in a private session of its own
(private_session.py). Orca refuses to start while another Orca of the same user runs, and this test
never replaces one (`orca --replace` would end every Orca of the user).
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

import private_session

PROGRAM = None
WAIT_S = 10
# The clocks' start intervals: the hunger clock's 5 s and the day's 15 s.
HUNGER_S = 5
DAY_S = 15

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{'established'")
START_VALUES = ("День : 1, Сытость : {satiety}%, Радость : {joy}%, Деньги : {money}, Знания : 3, "
                "Текущая работа : Дворник(50$ в день), Условие победы : Деньги = 10 000")


class Orca:
    """Orca with a fresh preferences folder of its own: its defaults, speech on and spoken into its
    debug output only, braille and sound off."""

    def __init__(self, folder):
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                capture_output=True, text=True, check=False).stdout.split()
        if others:
            raise RuntimeError(f"another Orca of this user runs (pid {', '.join(others)}); "
                               "Orca would refuse to start a second one")
        prefs = os.path.join(folder, "orca-prefs")
        os.mkdir(prefs)
        settings = {"enableSpeech": True, "speechServerFactory": "", "enableBraille": False,
                    "enableSound": False}
        with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as file:
            json.dump({"general": dict(settings, firstStart=False),
                       "profiles": {"default": {"profile": ["Default", "default"]}},
                       "pronunciations": {}, "keybindings": {}}, file)
        # Orca reads this from its preferences folder as it starts. Its debug output is written
        # in blocks; line by line, each thing said is in the file as soon as Orca says it.
        with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as file:
            file.write("from orca import debug\n"
                       "if debug.debugFile:\n"
                       "    debug.debugFile.reconfigure(line_buffering=True)\n")
        self.log = os.path.join(folder, "orca.log")
        self.process = subprocess.Popen(
            ["orca", "--debug", "--debug-file", self.log, "--user-prefs", prefs],
            cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for("Screen reader on.", since=0)

    def stop(self):
        # What Orca says has been judged by now; its own shutdown is not. Orca gives itself 10 s to
        # say goodbye and let go of the accessibility bus, then writes where it hung and dies: the
        # test waits as long, then shows the end of its log and ends it.
        self.process.terminate()
        try:
            self.process.wait(WAIT_S)
        except subprocess.TimeoutExpired:
            with open(self.log, encoding="utf-8", errors="replace") as file:
                tail = file.readlines()[-40:]
            print(f"Orca did not end within {WAIT_S} s of SIGTERM; its log ends:\n" + "".join(tail),
                  file=sys.stderr)
            self.process.kill()
            self.process.wait()

    def said(self):
        """Everything Orca has said so far, in order."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as file:
                return [m.group(1) for m in map(SPEECH.search, file) if m]
        except FileNotFoundError:
            return []

    def log_size(self):
        try:
            return os.path.getsize(self.log)
        except FileNotFoundError:
            return 0

    def wait_for_focus_on(self, name, since_byte, timeout=WAIT_S):
        """Waits until Orca has taken the named button as its focus, in what it logged after
        `since_byte`: by then it has said what it had to say of the focus."""
        line = f"locusOfFocus: [push button | {name}]"
        end = time.monotonic() + timeout
        while True:
            with open(self.log, "rb") as file:
                file.seek(since_byte)
                if line in file.read().decode("utf-8", errors="replace"):
                    return
            if time.monotonic() >= end:
                raise AssertionError(f"Orca's focus did not come to {name!r}")
            time.sleep(0.05)

    def wait_for(self, pattern, since, timeout=WAIT_S):
        """The index of the first line said after `since` that matches the whole pattern (a plain
        text, or a compiled expression), and its match."""
        end = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise AssertionError(f"Orca ended with status {self.process.returncode}")
            lines = self.said()
            for index in range(since, len(lines)):
                match = (pattern.fullmatch(lines[index]) if isinstance(pattern, re.Pattern)
                         else pattern == lines[index] and lines[index])
                if match:
                    return index, match
            if time.monotonic() >= end:
                raise AssertionError(f"Orca did not say {pattern!r}; it said {lines[since:]}")
            time.sleep(0.05)


def key(*keys):
    for name in keys:
        subprocess.run(["xdotool", "key", name], check=True, timeout=WAIT_S)


def notification(text):
    """What Orca says for a notice of the game: its role, the text and a full stop unless the text
    ends with one of its own, as after a closing bracket."""
    return re.compile("notification " + re.escape(text) + r"\.?")


def saved_game(path, **fields):
    """A .gaz file of nine lines in Windows-1251 with CR LF, as the game writes them."""
    lines = [fields["day"], fields["satiety"], fields["money"], fields["knowledge"], 1,
             "Дворник(50$ в день)", fields["joy"], fields["condition"], "false"]
    with open(path, "wb") as file:
        file.write("".join(f"{line}\r\n" for line in lines).encode("cp1251"))


class OrcaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="brisvale-orca-")
        cls.orca = Orca(cls.scratch.name)

    @classmethod
    def tearDownClass(cls):
        cls.orca.stop()
        if os.environ.get("BRISVALE_ORCA_REPORT"):
            print("\nOrca said:", *cls.orca.said(), sep="\n  ", file=sys.stderr)
        cls.scratch.cleanup()

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="brisvale-play-")
        self.program = None

    def tearDown(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait(WAIT_S)
        self.folder.cleanup()

    def expect(self, pattern, since=None, timeout=WAIT_S):
        """Waits for Orca to say it after `since` (else after everything said so far) and returns
        the index of the line after it, with the match."""
        index, match = self.orca.wait_for(pattern, self.now() if since is None else since, timeout)
        return index + 1, match

    def now(self):
        return len(self.orca.said())

    def press(self, name, then, timeout=WAIT_S):
        """Presses the key and waits for Orca to say what is expected after it."""
        since = self.now()
        key(name)
        return self.expect(then, since, timeout)

    def start_game(self):
        """Starts the game; Enter in the victory-condition dialog chooses money, and F2 pauses at
        once, so that no clock tick comes in the middle of what a test hears."""
        since = self.now()
        self.program = subprocess.Popen([PROGRAM], cwd=self.folder.name)
        self.expect("Условия победы : dialog.", since, timeout=2 * WAIT_S)
        self.expect("Деньги = 10 000 push button.", since)
        self.press("Return", then="Еда - 50$ push button.")
        self.press("F2", then=notification("Пауза"))

    def values(self):
        """What F3 speaks: every value with its caption."""
        _, match = self.press("F3", then=re.compile(r"notification (День : .*)\."))
        return match.group(1)

    def tab_to(self, button):
        """Tab moves the focus to that button: the first button Orca names after it."""
        _, focused = self.press("Tab", then=re.compile(r"(.*) push button\."))
        self.assertEqual(focused.group(1), button)

    def notices(self, since, until):
        return [line for line in self.orca.said()[since:until] if line.startswith("notification ")]

    def end_game(self):
        key("ctrl+c")
        self.assertEqual(self.program.wait(WAIT_S), 0)

    def test_the_player_hears_a_purchase_a_refusal_every_value_and_the_pause(self):
        self.start_game()
        _, bought = self.press("Return", then=re.compile(
            r"notification Сытость : (\d+)%, Деньги : 950\."))
        satiety = int(bought.group(1))
        self.assertIn(satiety, (19, 20))  # 10 at the start, and a hunger tick may have come

        heard = self.values()
        joy = re.search(r"Радость : (\d+)%", heard)
        self.assertEqual(heard, START_VALUES.format(satiety=satiety, joy=joy.group(1), money=950))
        for caption in ("День", "Сытость", "Радость", "Деньги", "Знания", "Текущая работа",
                        "Условие победы"):
            self.assertEqual(heard.count(caption + " :"), 1, heard)

        key("Tab")
        self.press("Tab", then="PC (радость +10 в день) - 1500$ push button.")
        refused, _ = self.press("Return", then="alert Brisvale.")
        self.expect("Мало денег!", since=refused)
        closed, _ = self.press("Return", then="PC (радость +10 в день) - 1500$ push button.")
        self.assertEqual(self.notices(refused - 1, closed), [])  # a refusal changes nothing

        self.press("F2", then=notification("Пауза снята"))
        self.end_game()

    def test_a_closing_offer_takes_no_other_and_the_game_is_won_with_a_warning_on_the_way(self):
        saved_game(os.path.join(self.folder.name, "game.gaz"), day=5, satiety=21, money=5000,
                   knowledge=75, joy=100, condition="Работа = Директор")
        self.start_game()

        since = self.now()
        key("ctrl+l")
        self.expect("File name: text.", since)
        subprocess.run(["xdotool", "type", "--delay", "10", "game.gaz"], check=True,
                       timeout=WAIT_S)
        loaded = notification("День : 5, Сытость : 21%, Радость : 100%, Деньги : 5000, "
                              "Знания : 75, Текущая работа : Дворник(50$ в день), "
                              "Условие победы : Работа = Директор")
        # Alt+O is the dialog's Open button, also while the name completer's list is open, where
        # Enter would only close the list.
        since, since_byte = self.now(), self.orca.log_size()
        key("alt+o")
        self.expect(loaded, since)
        # The focus is back on "Еда - 50$", as before the Load command: the Tab below names the
        # next offer. Orca does not always name the button itself here: when the release of Alt
        # reaches it after the main window is active again, it takes the focused button as its
        # focus while it handles the key, without a word. Whether it names it or not, the Tab
        # waits until Orca's focus is there.
        self.orca.wait_for_focus_on("Еда - 50$", since_byte)

        # Each offer is taken with Enter, and a second Enter, where Qt would have moved the focus
        # to the next offer, takes nothing. Tab goes on from the closed offer's place.
        self.tab_to("Книги(знания +1) - 100$")
        self.tab_to("PC (радость +10 в день) - 1500$")
        self.press("Return", then=notification("Деньги : 3500"))
        key("Return")
        self.assertIn("Деньги : 3500, Знания : 75, Текущая работа : Дворник(50$ в день),",
                      self.values())
        self.tab_to("Продавец(100$ в день)")

        self.press("Return", then=notification("Текущая работа : Продавец(100$ в день)"))
        key("Return")
        self.assertIn("Деньги : 3500, Знания : 75, Текущая работа : Продавец(100$ в день),",
                      self.values())
        self.tab_to("Менеджер(180$ в день)")
        self.tab_to("Бухгалтер(300$ в день)")
        self.tab_to("Директор(500$ в день)")
        self.press("Return", then=notification("Текущая работа : Директор(500$ в день)"))
        key("Return")
        self.assertIn("Деньги : 3500, Знания : 75, Текущая работа : Директор(500$ в день),",
                      self.values())

        # Going on: the first hunger tick brings satiety to the warning level, the other ticks
        # are not spoken, and the first day tick (which never draws an event) wins the game.
        resumed, _ = self.press("F2", then=notification("Пауза снята"))
        warned, _ = self.expect(notification("Сытость : 20%"), resumed, timeout=HUNGER_S + WAIT_S)
        won, _ = self.expect("alert Brisvale.", warned, timeout=DAY_S + WAIT_S)
        self.expect("Победа!", won)
        heard = self.notices(resumed, won)
        self.assertEqual(len(heard), 1, heard)
        self.assertRegex(heard[0], notification("Сытость : 20%"))
        key("Return")
        self.assertEqual(self.program.wait(WAIT_S), 0)

        # Nothing that was spoken went into a file: the game's folder holds the saved game only,
        # and no file in the home folder holds a caption the game spoke.
        self.assertEqual(os.listdir(self.folder.name), ["game.gaz"])
        for folder, _, files in os.walk(os.environ["HOME"]):
            for name in files:
                with open(os.path.join(folder, name), "rb") as file:
                    self.assertNotIn("Сытость".encode(), file.read(), name)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: test_orca.py PROGRAM")
    PROGRAM = os.path.abspath(sys.argv[1])
    if not private_session.inside():
        sys.exit(private_session.run_inside(__file__, PROGRAM))
    # pyatspi's own deprecation warnings are no concern of this test.
    unittest.main(argv=[sys.argv[0], "-v"], warnings="ignore")
