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
                "PC : нет, Текущая работа : Дворник(50$ в день), Условие победы : Деньги = 10 000")
# What Orca says of a progress bar whose value changes, unasked: a bare percentage.
PERCENTAGE = re.compile(r"\d+ percent|progress bar", re.IGNORECASE)
GAME = dict(day=5, satiety=21, money=5000, knowledge=75, joy=100, condition="Работа = Директор")
LOADED = ("День : 5, Сытость : 21%, Радость : 100%, Деньги : 5000, Знания : 75, PC : нет, "
          "Текущая работа : Дворник(50$ в день), Условие победы : Работа = Директор")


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
        self.wait_for("Screen reader on", since=0)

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
        """Everything Orca has said so far, in order, one line for each thing said. Orca 48 says a
        notice's role and its text apart, and ends fewer lines with a full stop; the lines are
        written as the same words on both Orcas: a notice's role and text on one line, without
        the full stop Orca adds, a button's role "button" (Orca 43's "push button")."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as file:
                lines = [m.group(1).strip() for m in map(SPEECH.search, file) if m]
        except FileNotFoundError:
            return []
        said = []
        for line in lines:
            if line.endswith(".") and not line.endswith(".."):
                line = line[:-1]
            line = line.replace(" push button", " button")
            if said and said[-1] == "notification":
                said[-1] += " " + line
            else:
                said.append(line)
        return said

    def log_size(self):
        try:
            return os.path.getsize(self.log)
        except FileNotFoundError:
            return 0

    def wait_for_focus_on(self, name, since_byte, timeout=WAIT_S):
        """Waits until Orca has taken the named button as its focus, in what it logged after
        `since_byte`: by then it has said what it had to say of the focus."""
        # Orca 43's line, and Orca 48's
        lines = (f"locusOfFocus: [push button | {name}]",
                 f"Request to set locus of focus to [button: '{name}']")
        end = time.monotonic() + timeout
        while True:
            with open(self.log, "rb") as file:
                file.seek(since_byte)
                logged = file.read().decode("utf-8", errors="replace")
                if any(line in logged for line in lines):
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
    """Presses the keys. While a screen reader listens, Qt holds each key until the reader says
    whether it takes it, then sends it to where the keyboard was as the key came: a key pressed
    before the one before it has had its effect may go to where the keyboard no longer is. Each
    key after one that moves the keyboard waits for Orca to have the new place first."""
    for name in keys:
        subprocess.run(["xdotool", "key", name], check=True, timeout=WAIT_S)


def notification(text):
    """What Orca says for a notice of the game: its role, the text and a full stop unless the text
    ends with one of its own, as after a closing bracket."""
    return re.compile("notification " + re.escape(text))


def box(text):
    """What Orca says as a box opens: its role, its title and its text, whole."""
    return re.compile("alert Brisvale: " + re.escape(text))


def saved_game(path, **fields):
    """A .gaz file of nine lines in Windows-1251 with CR LF, as the game writes them."""
    lines = [fields["day"], fields["satiety"], fields["money"], fields["knowledge"], 1,
             "Дворник(50$ в день)", fields["joy"], fields["condition"], "false"]
    with open(path, "wb") as file:
        file.write("".join(f"{line}\r\n" for line in lines).encode("cp1251"))


class OrcaTest(unittest.TestCase):
    def setUp(self):
        # An Orca of each game's own: Orca 48, once a game has ended, at times takes the focus of
        # the next game's first window for that of a defunct object and does not name it.
        self.scratch = tempfile.TemporaryDirectory(prefix="brisvale-orca-")
        self.orca = Orca(self.scratch.name)
        self.folder = tempfile.TemporaryDirectory(prefix="brisvale-play-")
        self.program = None

    def tearDown(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait(WAIT_S)
        self.folder.cleanup()
        self.orca.stop()
        if os.environ.get("BRISVALE_ORCA_REPORT"):
            print(f"\nOrca said in {self.id()}:", *self.orca.said(), sep="\n  ", file=sys.stderr)
        self.scratch.cleanup()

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

    def start_game(self, pause=True):
        """Starts the game; Enter in the victory-condition dialog chooses money, Orca says the
        focused offer, and then the whole new game, in that order. F2 pauses at once, so that no
        clock tick comes in the middle of what a test hears."""
        since = self.now()
        self.program = subprocess.Popen([PROGRAM], cwd=self.folder.name)
        self.expect("Условия победы : dialog", since, timeout=2 * WAIT_S)
        self.expect("Деньги = 10 000 button", since)
        chosen = self.now()
        focused, _ = self.press("Return", then="Еда - 50$ button")
        _, start = self.expect(re.compile(r"notification (День : 1, .*)"), focused)
        satiety, joy = (re.search(caption + r" : (\d+)%", start.group(1)).group(1)
                        for caption in ("Сытость", "Радость"))
        self.assertEqual(start.group(1), START_VALUES.format(satiety=satiety, joy=joy, money=1000))
        self.assertEqual(self.notices(chosen, focused), [])  # none to be cut off by the focus
        if pause:
            self.press("F2", then=notification("Пауза"))

    def values(self):
        """What F3 speaks: every value with its caption."""
        _, match = self.press("F3", then=re.compile(r"notification (День : .*)"))
        return match.group(1)

    def tab_to(self, button):
        """Tab moves the focus to that button: the first button Orca names after it."""
        _, focused = self.press("Tab", then=re.compile(r"(.*) button"))
        self.assertEqual(focused.group(1), button)

    def notices(self, since, until):
        return [line for line in self.orca.said()[since:until] if line.startswith("notification ")]

    def end_game(self):
        key("ctrl+c")
        self.assertEqual(self.program.wait(WAIT_S), 0)
        # No gauge spoke for itself, unasked.
        self.assertEqual([line for line in self.orca.said() if PERCENTAGE.search(line)], [])

    def type_file_name(self, name, button):
        """Types the name into the open file dialog and presses its button (Alt and the button's
        letter: also while the name completer's list is open, where Enter would only close it)."""
        since = self.now()
        subprocess.run(["xdotool", "type", "--delay", "10", name], check=True, timeout=WAIT_S)
        self.orca.wait_for(name[-1], since)  # Orca has echoed the last letter typed
        key(button)

    def test_the_player_hears_a_purchase_a_refusal_every_value_the_pause_and_a_save(self):
        self.start_game(pause=False)
        # The clocks run: two ticks of the hunger clock and more of the boredom clock are silent.
        since = self.now()
        time.sleep(2 * HUNGER_S + 1)
        self.assertEqual(self.orca.said()[since:], [])
        self.press("F2", then=notification("Пауза"))

        _, bought = self.press("Return", then=re.compile(
            r"notification Сытость : (\d+)%, Деньги : 950"))
        satiety = int(bought.group(1))
        self.assertIn(satiety, (17, 18))  # 10 at the start, two or three hunger ticks before F2

        heard = self.values()
        joy = re.search(r"Радость : (\d+)%", heard)
        self.assertEqual(heard, START_VALUES.format(satiety=satiety, joy=joy.group(1), money=950))
        for caption in ("День", "Сытость", "Радость", "Деньги", "Знания", "PC", "Текущая работа",
                        "Условие победы"):
            self.assertEqual(heard.count(caption + " :"), 1, heard)

        self.tab_to("Книги(знания +1) - 100$")
        self.press("Tab", then="PC (радость +10 в день) - 1500$ button")
        refused, _ = self.press("Return", then=box("Мало денег!"))
        # A player who asks while the box is open hears where they are (Where Am I).
        self.press("KP_Enter", then=re.compile(r".*OK button.*"))
        closed, _ = self.press("Return", then="PC (радость +10 в день) - 1500$ button")
        self.assertEqual(self.notices(refused - 1, closed), [])  # a refusal changes nothing

        # F10 opens the menu, where each item says its shortcut as the focus comes to it, and
        # Escape closes it again.
        self.press("F10", then=re.compile(r"Игра( menu)?"))
        for item, shortcut in (("Новая...", "Ctrl+N"), ("Загрузить...", "Ctrl+L")):
            since = self.now()
            key("Down")
            # Orca 48 says the item and its shortcut apart.
            until, _ = self.expect(re.compile(".*" + re.escape(shortcut)), since)
            self.assertRegex(" ".join(self.orca.said()[since:until]),
                             re.escape(item) + " .*" + re.escape(shortcut))
        self.press("Escape", then=re.compile(r"Игра( menu)?"))  # the menu closes, the menu bar keeps the keyboard
        since_byte = self.orca.log_size()
        key("Escape")
        self.orca.wait_for_focus_on("PC (радость +10 в день) - 1500$", since_byte)

        since = self.now()
        key("ctrl+s")
        self.expect("File name: text", since)
        saved, since_byte = self.now(), self.orca.log_size()
        self.type_file_name("saved.gaz", "alt+s")
        self.expect(notification("Игра сохранена : saved.gaz"), saved)
        # The keyboard is back on the offer that had it, and Orca is done with the window: a key
        # pressed before then may be heard against what Orca still has to catch up on.
        self.orca.wait_for_focus_on("PC (радость +10 в день) - 1500$", since_byte)
        self.assertTrue(os.path.exists(os.path.join(self.folder.name, "saved.gaz")))

        # The about box is read whole: the program, its maker, its web address and the credits.
        _, about = self.press("F1", then=re.compile(r"Справка: (.*) dialog"))
        self.assertRegex(about.group(1), r"^Brisvale, by Tarnwick, https://\S+\. Замысел и правила "
                         r"игры: Tarnwick\. .* Tarnwick\.?$")
        self.press("Return", then="PC (радость +10 в день) - 1500$ button")

        self.press("F2", then=notification("Пауза снята"))
        self.end_game()

    def test_a_notice_waits_for_the_box_open_and_a_game_loaded_at_the_start_is_spoken(self):
        saved_game(os.path.join(self.folder.name, "game.gaz"), **dict(GAME, money=0))
        since = self.now()
        self.program = subprocess.Popen([PROGRAM, "game.gaz"], cwd=self.folder.name)
        # The window is said first (Orca 48 does not always name its focused offer here), then the
        # loaded game, whole.
        shown, _ = self.expect("Brisvale frame", since, timeout=2 * WAIT_S)
        self.expect(notification(LOADED.replace("Деньги : 5000", "Деньги : 0")), shown)
        self.assertEqual(self.notices(since, shown), [])

        # Satiety falls to the warning level of 20 while the refusal's box is open: the box is
        # read whole, and the warning is said once the box has closed and the focus is back.
        refused, _ = self.press("Return", then=box("Мало денег!"))
        time.sleep(HUNGER_S + 1)  # the first hunger tick falls while the box is open
        self.assertEqual(self.notices(refused, self.now()), [])
        self.press("KP_Enter", then=re.compile(r".*OK button.*"))
        closed, _ = self.press("Return", then="Еда - 50$ button")
        self.assertEqual(self.notices(refused, closed), [])
        self.expect(notification("Сытость : 20%"), closed)
        self.end_game()

    def test_a_closing_offer_takes_no_other_and_the_game_is_won_with_a_warning_on_the_way(self):
        saved_game(os.path.join(self.folder.name, "game.gaz"), **GAME)
        self.start_game()

        since = self.now()
        key("ctrl+l")
        self.expect("File name: text", since)
        since, since_byte = self.now(), self.orca.log_size()
        self.type_file_name("game.gaz", "alt+o")
        self.expect(notification(LOADED), since)
        # The focus is back on "Еда - 50$", as before the Load command: the Tab below names the
        # next offer. Orca does not always name the button itself here: when the release of Alt
        # reaches it after the main window is active again, it takes the focused button as its
        # focus while it handles the key, without a word. Whether it names it or not, the Tab
        # waits until Orca's focus is there.
        self.orca.wait_for_focus_on("Еда - 50$", since_byte)

        # Each offer is taken with Enter, and a second Enter, where Qt would have moved the focus
        # to the next offer, takes nothing. Tab goes on from the closed offer's place.
        since = self.now()
        self.tab_to("Книги(знания +1) - 100$")
        self.tab_to("PC (радость +10 в день) - 1500$")
        # The shop is named as the focus comes into it, not again between its offers.
        self.assertNotIn("Магазин panel", self.orca.said()[since:])
        self.press("Return", then=notification("Деньги : 3500, PC : есть"))
        key("Return")
        self.assertIn("Деньги : 3500, Знания : 75, PC : есть, Текущая работа : Дворник(50$ в день),",
                      self.values())
        self.tab_to("Продавец(100$ в день)")

        self.press("Return", then=notification("Текущая работа : Продавец(100$ в день)"))
        key("Return")
        self.assertIn("Деньги : 3500, Знания : 75, PC : есть, Текущая работа : Продавец(100$ в день),",
                      self.values())
        self.tab_to("Менеджер(180$ в день)")
        self.tab_to("Бухгалтер(300$ в день)")
        self.tab_to("Директор(500$ в день)")
        self.press("Return", then=notification("Текущая работа : Директор(500$ в день)"))
        key("Return")
        self.assertIn("Деньги : 3500, Знания : 75, PC : есть, Текущая работа : Директор(500$ в день),",
                      self.values())

        # Going on: the first hunger tick brings satiety to the warning level, the other ticks
        # are not spoken, and the first day tick (which never draws an event) wins the game.
        resumed, _ = self.press("F2", then=notification("Пауза снята"))
        warned, _ = self.expect(notification("Сытость : 20%"), resumed, timeout=HUNGER_S + WAIT_S)
        won, _ = self.expect(box("Победа!"), warned, timeout=DAY_S + WAIT_S)
        heard = self.notices(resumed, won)
        self.assertEqual(len(heard), 1, heard)
        self.assertRegex(heard[0], notification("Сытость : 20%"))
        key("Return")
        self.assertEqual(self.program.wait(WAIT_S), 0)
        self.assertEqual([line for line in self.orca.said() if PERCENTAGE.search(line)], [])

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
