// The victory-condition dialog on its own, handed a game on virtual clocks instead of the main window.
#include "GameHarness.h"
#include "ModalScript.h"
#include "UiTestSupport.h"
#include "WindowFakes.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace brisvale::test {
namespace {

struct VictoryDialog : ::testing::Test, TWindowFakes {
    TVictoryDialogDependencies Dependencies()
    {
        return {H.Game, Guard, Shutdown, [this] { ++Loads; }};
    }

    TGameHarness H;
    TModalScript Script;
    int Loads = 0;
};

// A condition button gives the game its condition and closes the dialog, whose closing starts the
// clocks; the dialog shows itself again for the next game.
TEST_F(VictoryDialog, AConditionButtonSetsTheConditionAndItsClosingStartsTheClocks)
{
    Script.Then([](QWidget* form2) { ClickButton(form2, "Button3"); });
    TForm2 form2(Dependencies());
    EXPECT_EQ(H.Game.State().VictoryCondition, "Работа = Директор");
    EXPECT_EQ(H.Display.VictoryCondition, "Работа = Директор");
    EXPECT_TRUE(H.ClocksRunning());

    H.Game.StopClocks();
    Script.Then([](QWidget* window) { ClickButton(window, "Button1"); });
    form2.ShowModal();
    EXPECT_EQ(H.Game.State().VictoryCondition, "Деньги = 10 000");
    EXPECT_TRUE(H.DayClock.Enabled());
}

// The load button runs the Load command it was handed, then closes and starts the clocks; the
// condition is whatever the load left, here none.
TEST_F(VictoryDialog, TheLoadButtonRunsTheLoadCommandThenCloses)
{
    Script.Then([](QWidget* form2) { ClickButton(form2, "Button5"); });
    TForm2 form2(Dependencies());
    EXPECT_EQ(Loads, 1);
    EXPECT_EQ(H.Game.State().VictoryCondition, "");
    EXPECT_FALSE(form2.isVisible());
    EXPECT_TRUE(H.DayClock.Enabled());
    EXPECT_TRUE(Errors.Shown.empty());
}

// Enter presses the focused button as Space does: the dialog closes when the key is released, not
// while it is down (a screen reader then misses where the focus went).
TEST_F(VictoryDialog, EnterChoosesTheFocusedConditionWhenItIsReleased)
{
    bool openWhileDown = false;
    Script.Then([&](QWidget* form2) {
        Activate(form2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
        openWhileDown = form2->isVisible() && H.Game.State().VictoryCondition.empty();
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    });
    TForm2 form2(Dependencies());
    EXPECT_TRUE(openWhileDown);
    EXPECT_FALSE(form2.isVisible());
    EXPECT_EQ(H.Game.State().VictoryCondition, "Знания = 100");
}

// "Выход" ends the game: nothing starts, and the ending is called once.
TEST_F(VictoryDialog, ExitEndsTheGameWithoutStartingIt)
{
    Script.Then([this](QWidget* form2) {
        ClickButton(form2, "Button4");
        Shutdown.Begin(); // what the main window's closing does in the program
    });
    TForm2 form2(Dependencies());
    EXPECT_TRUE(H.Game.Ended());
    EXPECT_EQ(H.Ending.Closed, 1);
    EXPECT_FALSE(H.DayClock.Enabled());
}

} // namespace
} // namespace brisvale::test
