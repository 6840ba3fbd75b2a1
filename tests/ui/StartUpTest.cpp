// Start-up and New game: the victory-condition dialog before every game, its three conditions, the
// load it offers instead and its exit.
#include "RowName.h"
#include "UiTestSupport.h"

#include "ExpectedRules.h"

namespace brisvale::test {
namespace {

using test::PrintTo;
namespace Expected = test::Expected;

// The condition buttons of the dialog, in the order of the conditions.
const char* const ConditionButtons[] = {"Button1", "Button2", "Button3"};
using StartUpCondition = testing::TestWithParam<std::size_t>; // the index of the button

// Each condition button makes its caption the condition, closes the dialog, starts the clocks and
// shows the main window with that condition.
TEST_P(StartUpCondition, EachConditionButtonStartsTheGameWithThatCondition)
{
    const std::size_t i = GetParam();
    TTestProgram p;
    bool clocksStoppedWhileOpen = false;
    p.Script.Then([&](QWidget* form2) {
        EXPECT_FALSE(p.Form1().isVisible()); // the dialog is the first window the player sees
        clocksStoppedWhileOpen = p.ClocksStopped();
        ClickButton(form2, ConditionButtons[i]);
    });
    ASSERT_TRUE(p.Program.Start());
    const std::string condition(Expected::VictoryConditions.at(i));
    EXPECT_EQ(p.State().VictoryCondition, condition);
    EXPECT_EQ(p.Text("Label14").toStdString(), condition);
    EXPECT_TRUE(clocksStoppedWhileOpen);
    EXPECT_TRUE(p.ClocksRunning());
    EXPECT_TRUE(p.Form1().isVisible());
    EXPECT_FALSE(p.Program.Form2().isVisible());
    EXPECT_EQ(p.Script.Opened, QStringList{"Условия победы :"});
}

INSTANTIATE_TEST_SUITE_P(, StartUpCondition,
                         testing::Range(std::size_t{0}, std::size(ConditionButtons)),
                         RowsNamedByEntry(ConditionButtons));

// What wins each condition, in the order of the condition buttons.
void (*const ReachCondition[])(TGameState&) = {
    [](TGameState& s) { s.Money = 10000; },
    [](TGameState& s) { s.Knowledge = 100; },
    [](TGameState& s) { s.JobLevel = 5; },
};
using StartUpAccelerator = testing::TestWithParam<std::size_t>; // the index of the button

// A theme that adds an accelerator's "&" to the captions changes no condition: each button still
// chooses its own, which the next day tick then wins.
TEST_P(StartUpAccelerator, AConditionButtonWithAnAcceleratorAddedStillWinsItsCondition)
{
    const std::size_t i = GetParam();
    TTestProgram p;
    p.Script.Then([&](QWidget* form2) {
        auto* button = form2->findChild<QPushButton*>(QString::fromLatin1(ConditionButtons[i]));
        button->setText(button->text().insert(2, QLatin1Char('&')));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    ASSERT_TRUE(p.Program.Start());
    const std::string condition(Expected::VictoryConditions.at(i));
    EXPECT_EQ(p.State().VictoryCondition, condition);
    EXPECT_EQ(p.Text("Label14").toStdString(), condition);
    p.Restore(ReachCondition[i]);
    p.Time.AdvanceBy(OneDay);
    EXPECT_EQ(p.Messages.Shown, std::vector<std::string>{"Победа!"});
    EXPECT_TRUE(p.Form1().Ended());
}

INSTANTIATE_TEST_SUITE_P(, StartUpAccelerator,
                         testing::Range(std::size_t{0}, std::size(ConditionButtons)),
                         RowsNamedByEntry(ConditionButtons));

// The dialog offers the three conditions, then the load and the exit, under its caption.
TEST(StartUp, TheDialogOffersTheConditionsTheLoadAndTheExit)
{
    TTestProgram p;
    QStringList captions;
    p.Script.Then([&](QWidget* form2) {
        for (const char* name : {"Button1", "Button2", "Button3", "Button5", "Button4"}) {
            captions << form2->findChild<QPushButton*>(QString::fromLatin1(name))->text();
        }
        ClickButton(form2, "Button1");
    });
    ASSERT_TRUE(p.Program.Start());
    EXPECT_EQ(captions, (QStringList{QString::fromUtf8(Expected::VictoryConditions[0]),
                                     QString::fromUtf8(Expected::VictoryConditions[1]),
                                     QString::fromUtf8(Expected::VictoryConditions[2]),
                                     "Загрузить игру...", "Выход"}));
    EXPECT_EQ(p.Script.Opened, QStringList{"Условия победы :"});
}

// "Знания = 100" at start: the first day comes 15 s after the dialog closed.
TEST(StartUp, TheClocksRunFromTheMomentTheDialogCloses)
{
    TTestProgram p;
    p.Time.AdvanceBy(60000); // before the start: nothing may run
    ASSERT_TRUE(p.StartFromDialog("Знания = 100"));
    EXPECT_EQ(p.Text("Label2"), "1");
    p.Time.AdvanceBy(14999);
    EXPECT_EQ(p.Text("Label2"), "1");
    p.Time.AdvanceBy(1);
    EXPECT_EQ(p.Text("Label2"), "2");
    EXPECT_EQ(p.Text("Label6"), "1050");
}

// "Загрузить игру..." with a valid file: the open dialog comes up over the dialog, and the game
// of the file, its condition included, is the one played when the dialog has gone.
TEST(StartUp, LoadingFromTheDialogPlaysTheLoadedGame)
{
    TTestProgram p;
    p.Files.Path = DataFile("example.gaz");
    p.Files.WhileOpen = [&] {
        const QWidget* dialog = QApplication::activeModalWidget();
        EXPECT_TRUE(dialog != nullptr && dialog->objectName() == "Form2" && dialog->isVisible());
        EXPECT_TRUE(p.ClocksStopped());
    };
    ASSERT_TRUE(p.StartFromDialog("Загрузить игру..."));
    EXPECT_EQ(p.Files.Asked, 1);
    EXPECT_EQ(SavedFields(p.State()), SavedFields(ExampleGame()));
    EXPECT_EQ(p.Text("Label2"), "12");
    EXPECT_EQ(p.Text("Label10"), "Продавец(100$ в день)");
    EXPECT_EQ(p.Text("Label14"), "Деньги = 10 000");
    EXPECT_EQ(p.GaugeText("Gauge1"), "35%");
    EXPECT_FALSE(p.Control<QPushButton>("Button10")->isEnabled());
    EXPECT_TRUE(p.ClocksRunning());
    EXPECT_FALSE(p.Program.Form2().isVisible());
}

// "Загрузить игру..." with the open dialog cancelled: a fresh game with no condition, which cannot
// be won, and the clocks run.
TEST(StartUp, ACancelledLoadStartsAFreshGameWithNoCondition)
{
    TTestProgram p;
    ASSERT_TRUE(p.StartFromDialog("Загрузить игру..."));
    EXPECT_EQ(p.Files.Asked, 1);
    EXPECT_EQ(p.State().VictoryCondition, "");
    EXPECT_EQ(p.Text("Label14"), "");
    EXPECT_EQ(p.Text("Label6"), "1000");
    EXPECT_TRUE(p.ClocksRunning());
}

// A load that fails shows its error in the error box, and a fresh game runs.
TEST(StartUp, AFailedLoadShowsTheErrorAndThenStartsAFreshGame)
{
    TTestProgram p;
    p.Files.Path = p.Folder / "missing.gaz";
    ASSERT_TRUE(p.StartFromDialog("Загрузить игру..."));
    ASSERT_EQ(p.Errors.Shown.size(), 1u);
    EXPECT_TRUE(p.Errors.Shown.front().startsWith("Cannot open file \""));
    EXPECT_EQ(p.State().Day, 1);
    EXPECT_TRUE(p.ClocksRunning());
}

// A saved game named on the command line is loaded as the Load command loads it and played at
// once: no dialog, no open dialog, its own condition, the clocks running; the dialog first comes
// with New game.
TEST(StartUp, ASavedGameNamedAtStartIsPlayedWithoutTheDialog)
{
    TTestProgram p;
    ASSERT_TRUE(p.Program.Start(DataFile("example.gaz")));
    EXPECT_EQ(p.Script.Opened, QStringList{});
    EXPECT_EQ(p.Files.Asked, 0);
    EXPECT_EQ(SavedFields(p.State()), SavedFields(ExampleGame()));
    EXPECT_EQ(p.Text("Label14"), "Деньги = 10 000");
    EXPECT_TRUE(p.ClocksRunning());
    EXPECT_TRUE(p.Form1().isVisible());

    p.Script.Then([](QWidget* form2) { ClickButton(form2, "Знания = 100"); });
    p.Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(p.Script.Opened, QStringList{"Условия победы :"});
    EXPECT_EQ(p.State().Day, 1);
    EXPECT_EQ(p.State().VictoryCondition, "Знания = 100");
}

struct TFailedStartCase {
    const char* Name;
    const char* file;
    const char* error; // how the error box's text begins
};
const TFailedStartCase FailedStarts[] = {
    {.Name = "Missing", .file = "missing.gaz", .error = "Cannot open file \""},
    {.Name = "EightLines", .file = "eight-lines.gaz", .error = "List index out of bounds (8)"},
};
using StartUpFailedLoad = testing::TestWithParam<TFailedStartCase>;

// A saved game named on the command line that cannot be loaded: its error box, then the dialog,
// and the game chosen there is a fresh one.
TEST_P(StartUpFailedLoad, ASavedGameNamedAtStartThatFailsShowsTheErrorThenTheDialog)
{
    const TFailedStartCase& c = GetParam();
    TTestProgram p;
    const std::filesystem::path path =
        std::string_view(c.file) == "missing.gaz" ? p.Folder / c.file : DataFile(c.file);
    std::size_t errorsBeforeTheDialog = 0;
    p.Script.Then([&](QWidget* form2) {
        errorsBeforeTheDialog = p.Errors.Shown.size();
        ClickButton(form2, "Знания = 100");
    });
    ASSERT_TRUE(p.Program.Start(path));
    EXPECT_EQ(errorsBeforeTheDialog, 1u);
    ASSERT_EQ(p.Errors.Shown.size(), 1u);
    EXPECT_TRUE(p.Errors.Shown.front().startsWith(QString::fromUtf8(c.error)));
    EXPECT_EQ(p.Script.Opened, QStringList{"Условия победы :"});
    EXPECT_EQ(p.State().Day, 1);
    EXPECT_EQ(p.State().VictoryCondition, "Знания = 100");
    EXPECT_TRUE(p.ClocksRunning());
}

INSTANTIATE_TEST_SUITE_P(, StartUpFailedLoad, testing::ValuesIn(FailedStarts), TRowName());

// "Выход" ends the program before any main window appears.
TEST(StartUp, ExitInTheDialogEndsTheProgramBeforeTheMainWindowShows)
{
    TTestProgram p;
    EXPECT_FALSE(p.StartFromDialog("Выход"));
    EXPECT_TRUE(p.Form1().Ended());
    EXPECT_FALSE(p.Form1().isVisible());
    EXPECT_FALSE(p.Program.Form2().isVisible());
    EXPECT_TRUE(p.Shutdown.Started());
    EXPECT_TRUE(p.ClocksStopped());
}

// Only its buttons close the dialog: not Escape, not a close request.
TEST(StartUp, OnlyTheButtonsCloseTheDialog)
{
    TTestProgram p;
    p.Script.Then([](QWidget* form2) {
        QTest::keyClick(form2, Qt::Key_Escape);
        form2->close();
        EXPECT_TRUE(form2->isVisible());
        ClickButton(form2, "Button2");
    });
    ASSERT_TRUE(p.Program.Start());
    EXPECT_EQ(p.State().VictoryCondition, "Знания = 100");
}

// Tab goes through the dialog's buttons in the order Button1, 2, 3, 4, 5 (the exit before the
// load), starting at the first, and Enter presses the one that has the focus.
TEST(StartUp, TheKeyboardGoesThroughTheDialogsButtonsInItsOrder)
{
    TTestProgram p;
    QStringList reached;
    p.Script.Then([&](QWidget* form2) {
        Activate(form2);
        for (int i = 0; i < 6; ++i) {
            reached << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on Button2 again
    });
    ASSERT_TRUE(p.Program.Start());
    EXPECT_EQ(reached,
              (QStringList{"Button1", "Button2", "Button3", "Button4", "Button5", "Button1"}));
    EXPECT_EQ(p.State().VictoryCondition, "Знания = 100");
}

// New game during a game at rung 3 with a PC: every offer opens again and every value goes back to
// the start, the old condition stays shown until the dialog replaces it, and the clocks keep the
// intervals of rung 3.
TEST(NewGame, ResetsTheGameAndKeepsTheOldConditionUntilTheDialogReplacesIt)
{
    TTestProgram p;
    ASSERT_TRUE(p.StartFromDialog("Деньги = 10 000"));
    p.Restore([](TGameState& s) {
        s.Money = 3000;
        s.Knowledge = 30;
    });
    p.ClickInMainWindow("Button10");
    p.ClickInMainWindow("Button4");
    p.Time.AdvanceBy(OneDay); // a day at rung 3 sets its speeds
    ASSERT_EQ(p.HungerClock.Interval(), 3000);
    ASSERT_EQ(p.BoredomClock.Interval(), 2000);

    p.Script.Then([&](QWidget* form2) {
        EXPECT_TRUE(p.ClocksStopped());
        for (const char* offer : {"Button10", "Button3", "Button4", "Button5", "Button12"}) {
            EXPECT_TRUE(p.Control<QPushButton>(offer)->isEnabled()) << offer;
        }
        EXPECT_EQ(p.Text("Label10"), "Дворник(50$ в день)");
        EXPECT_EQ(p.Text("Label2"), "1");
        EXPECT_EQ(p.Text("Label6"), "1000");
        EXPECT_EQ(p.Text("Label8"), "3");
        EXPECT_EQ(p.GaugeText("Gauge1"), "10%");
        EXPECT_EQ(p.GaugeText("Gauge2"), "100%");
        EXPECT_EQ(p.Text("Label14"), "Деньги = 10 000");
        ClickButton(form2, "Работа = Директор");
    });
    p.Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(p.Script.Done());
    EXPECT_EQ(p.Text("Label14"), "Работа = Директор");
    EXPECT_TRUE(p.ClocksRunning());
    EXPECT_EQ(p.HungerClock.Interval(), 3000);
    EXPECT_EQ(p.BoredomClock.Interval(), 2000);
}

// New game, then "Загрузить игру..." with a valid file: the loaded game is played, not a fresh one.
TEST(NewGame, ThenLoadingPlaysTheLoadedGame)
{
    TTestProgram p;
    ASSERT_TRUE(p.StartFromDialog("Знания = 100"));
    p.Files.Path = DataFile("example.gaz");
    p.Script.Then([](QWidget* form2) { ClickButton(form2, "Загрузить игру..."); });
    p.Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(SavedFields(p.State()), SavedFields(ExampleGame()));
    EXPECT_TRUE(p.ClocksRunning());
}

// New game, then "Выход": the program ends.
TEST(NewGame, ThenExitEndsTheProgram)
{
    TTestProgram p;
    ASSERT_TRUE(p.StartFromDialog("Знания = 100"));
    p.Script.Then([](QWidget* form2) { ClickButton(form2, "Выход"); });
    p.Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(p.Form1().Ended());
    EXPECT_FALSE(p.Form1().isVisible());
    EXPECT_FALSE(p.Program.Form2().isVisible());
}

} // namespace
} // namespace brisvale::test
