"""The arrows check: each room's includes against the table of scripts/check-arrows, in a small tree
of its own that has one header in each room."""

import importlib.machinery
import importlib.util
import pathlib
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-arrows"
loader = importlib.machinery.SourceFileLoader("check_arrows", str(SCRIPT))
spec = importlib.util.spec_from_loader("check_arrows", loader)
check_arrows = importlib.util.module_from_spec(spec)
loader.exec_module(check_arrows)

# One header of each room, for the includes to reach.
HEADERS = [
    "game/Rules.h", "savegame/Format.h", "platform/Boxes.h", "ui/Window.h", "ui/IconSizes.h.in",
    "tests/support/RowName.h", "tests/qtsupport/ModalScript.h", "tests/savegame/SaveTestSupport.h",
    "tests/savesupport/SavedGames.h", "tests/uisupport/WindowFakes.h", "tests/ui/UiTestSupport.h",
    "tests/xvfb/XvfbWindows.h",
]


class ArrowsTest(unittest.TestCase):
    def faults(self, source, include):
        """What the check says of one file holding one include, after a first line of comment."""
        with tempfile.TemporaryDirectory() as folder:
            top = pathlib.Path(folder)
            for header in HEADERS:
                (top / header).parent.mkdir(parents=True, exist_ok=True)
                (top / header).write_text("#pragma once\n")
            (top / source).parent.mkdir(parents=True, exist_ok=True)
            (top / source).write_text(f"// A file of its room.\n#include {include}\n")
            return check_arrows.check_sources(top, [source])

    def assert_one_fault(self, source, include, begins, says=""):
        faults = self.faults(source, include)
        self.assertEqual(len(faults), 1, faults)
        self.assertTrue(faults[0].startswith(begins), faults[0])
        self.assertIn(says, faults[0])

    # An include that leaves its room along no arrow of the table is named with its file, its line
    # and the arrow, whatever the form of its path.
    def test_an_include_against_the_arrows_names_its_file_line_and_arrow(self):
        cases = [
            # source, include, the arrow named
            ("game/Rules.cpp", '"platform/Boxes.h"', "game -> platform"),
            ("game/Rules.cpp", '"savegame/Format.h"', "game -> savegame"),
            ("game/Rules.cpp", '"RowName.h"', "game -> tests/support"),
            ("savegame/Format.cpp", '"platform/Boxes.h"', "savegame -> platform"),
            ("savegame/Format.cpp", '"ui/Window.h"', "savegame -> ui"),
            ("platform/Boxes.cpp", '"ui/Window.h"', "platform -> ui"),
            ("platform/Boxes.cpp", '"../ui/Window.h"', "platform -> ui"),
            ("platform/Boxes.cpp", "<savegame/Format.h>", "platform -> savegame"),
            ("ui/Window.cpp", '"tests/support/RowName.h"', "ui -> tests/support"),
            ("tests/support/Fakes.h", '"platform/Boxes.h"', "tests/support -> platform"),
            ("tests/qtsupport/ModalScript.cpp", '"ui/Window.h"', "tests/qtsupport -> ui"),
            ("tests/game/RulesTest.cpp", '"ModalScript.h"', "tests/game -> tests/qtsupport"),
            ("tests/game/RulesTest.cpp", '"savegame/Format.h"', "tests/game -> savegame"),
            ("tests/savegame/FormatTest.cpp", '"platform/Boxes.h"', "tests/savegame -> platform"),
            ("tests/savegame/FormatTest.cpp", '"ModalScript.h"', "tests/savegame -> tests/qtsupport"),
            ("tests/platform/BoxesTest.cpp", '"savegame/Format.h"', "tests/platform -> savegame"),
            ("tests/platform/BoxesTest.cpp", '"tests/savegame/SaveTestSupport.h"',
             "tests/platform -> tests/savegame"),
            ("tests/platform/BoxesTest.cpp", '"SavedGames.h"', "tests/platform -> tests/savesupport"),
            ("tests/savesupport/SavedGames.h", '"ui/Window.h"', "tests/savesupport -> ui"),
            ("tests/ui/WindowTest.cpp", '"tests/savegame/SaveTestSupport.h"',
             "tests/ui -> tests/savegame"),
            ("tests/ui/WindowTest.cpp", '"tests/xvfb/XvfbWindows.h"', "tests/ui -> tests/xvfb"),
            ("tests/xvfb/ProgramTest.cpp", '"tests/ui/UiTestSupport.h"', "tests/xvfb -> tests/ui"),
        ]
        for source, include, arrow in cases:
            with self.subTest(f"{source} includes {include}"):
                self.assert_one_fault(source, include, f"{source}:2: ", f"forbidden arrow {arrow} ")

    # The arrows that the tree has pass, and so do a room's own files, by their bare names or their
    # path, a header that the build makes from a .in, and headers of the system outside the rules.
    def test_an_include_along_an_arrow_passes(self):
        cases = [
            ("game/Rules.cpp", '"Rules.h"'),
            ("game/Rules.cpp", '"game/Rules.h"'),
            ("game/Rules.cpp", "<cstdint>"),
            ("savegame/Format.cpp", '"game/Rules.h"'),
            ("platform/Boxes.cpp", '"game/Rules.h"'),
            ("platform/Boxes.cpp", "<QMessageBox>"),
            ("ui/Window.cpp", '"platform/Boxes.h"'),
            ("ui/Window.cpp", '"savegame/Format.h"'),
            ("ui/Window.cpp", '"IconSizes.h"'),
            ("tests/support/Fakes.h", '"game/Rules.h"'),
            ("tests/support/VirtualClock.cpp", "<chrono>"),
            ("tests/game/RulesTest.cpp", '"RowName.h"'),
            ("tests/savegame/FormatTest.cpp", '"RowName.h"'),
            ("tests/platform/BoxesTest.cpp", '"ModalScript.h"'),
            ("tests/savegame/FormatTest.cpp", '"SavedGames.h"'),
            ("tests/ui/WindowTest.cpp", '"SavedGames.h"'),
            ("tests/ui/WindowTest.cpp", '"UiTestSupport.h"'),
            ("tests/xvfb/ProgramTest.cpp", '"WindowFakes.h"'),
            ("tests/xvfb/ProgramTest.cpp", '"ui/Window.h"'),
        ]
        for source, include in cases:
            with self.subTest(f"{source} includes {include}"):
                self.assertEqual(self.faults(source, include), [])

    # The rules and their tests stay on the standard library; the rules read no clock.
    def test_the_rules_and_their_tests_include_no_qt_and_the_rules_no_clock(self):
        cases = [
            ("game/Rules.cpp", "<QString>", "a Qt header"),
            ("game/Rules.cpp", "<QtCore/QObject>", "a Qt header"),
            ("game/Rules.cpp", "<qt6/QtCore/qobject.h>", "a Qt header"),
            ("game/Rules.cpp", "<chrono>", "a clock header"),
            ("game/Rules.cpp", "<ctime>", "a clock header"),
            ("game/Rules.cpp", "<sys/time.h>", "a clock header"),
            ("tests/support/VirtualClock.cpp", "<QTimer>", "a Qt header"),
            ("tests/game/RulesTest.cpp", "<QtTest>", "a Qt header"),
        ]
        for source, include, what in cases:
            with self.subTest(f"{source} includes {include}"):
                self.assert_one_fault(source, include, f"{source}:2: ", f"may not include {what}")

    # What the table cannot judge is a fault too, so that the table grows with the tree: a file in
    # a folder it does not know, and a quoted include that names no file of the tree.
    def test_a_file_outside_the_rooms_or_an_include_of_no_file_is_a_fault(self):
        cases = [
            ("tools/Helper.cpp", '"game/Rules.h"', "tools/Helper.cpp: in no room"),
            ("ui/Window.cpp", '"Missing.h"', 'ui/Window.cpp:2: includes "Missing.h", which is no file'),
            ("platform/Boxes.cpp", '"../../outside.h"', "platform/Boxes.cpp:2: includes"),
        ]
        for source, include, fault in cases:
            with self.subTest(f"{source} includes {include}"):
                self.assert_one_fault(source, include, fault)


if __name__ == "__main__":
    sys.exit(unittest.main())
