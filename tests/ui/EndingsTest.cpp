// The ends of a game: a death or a victory while boxes and dialogs are open ends the program at
// once with no further message, and nothing of the game runs afterwards.
#include "RowName.h"
#include "UiTestSupport.h"

#include <QFileDialog>

namespace brisvale::test {
namespace {

using test::PrintTo;

using ProgramEndings = TGameUnderWay<>;
using ProgramEndingsOnRealBoxes = TGameUnderWay<testing::Test, EBoxes::Real>;
using ProgramEndingsOnRealBoxesAndDialogs =
    TGameUnderWay<testing::Test, EBoxes::Real, EDialogs::Real>;

struct TEndingCase {
    const char* Name;
    const char* condition;
    std::int32_t money;
    const char* last;
};
const TEndingCase Endings[] = {{"Death", "Button3", 1000, "Ваш персонаж умер от голода!!!"},
                               {"Victory", "Button1", 9950, "Победа!"}};
using ProgramEndingOverAMessage = testing::TestWithParam<TEndingCase>;

// A death or a victory that comes while a message is open ends the program: its own message is the
// last one, and the main window closes.
TEST_P(ProgramEndingOverAMessage, ADeathOrVictoryWhileAMessageIsOpenEndsTheProgram)
{
    const TEndingCase& c = GetParam();
    TTestProgram p;
    ASSERT_TRUE(p.StartFromDialog(c.condition));
    p.Restore([](TGameState& s) { s.Knowledge = 0; });
    TGameState money = p.State();
    money.Money = c.money;
    p.Form1().Game().Restore(money);
    p.Messages.WhileOpen = [&](const std::string& text) {
        if (text == "Мало знаний!") {
            p.Time.AdvanceBy(60000); // the box stays open for a minute of play
        }
    };
    p.ClickInMainWindow("Button3");
    EXPECT_EQ(p.Messages.Shown, (std::vector<std::string>{"Мало знаний!", c.last}));
    EXPECT_TRUE(p.Form1().Ended());
    EXPECT_FALSE(p.Form1().isVisible());
    EXPECT_TRUE(p.Shutdown.Started());
}

INSTANTIATE_TEST_SUITE_P(, ProgramEndingOverAMessage, testing::ValuesIn(Endings), TRowName());

// With the real widgets: a death in a message box that a day tick opened over the save dialog.
// OK on the death message closes everything at once, and nothing is saved.
TEST_F(ProgramEndingsOnRealBoxesAndDialogs, ADeathInStackedRealBoxesClosesThemAll)
{
    p.Random.Script = {8}; // the first day brings the lottery
    p.Script
        .Then([&](QWidget*) { p.Time.AdvanceBy(OneDay); }) // in the save dialog: a day passes
        .Then([&](QWidget*) { p.Time.AdvanceBy(40000); })  // in the lottery's box: hunger kills
        .Then([&](QWidget* death) { ClickButton(death, "OK"); });
    p.Press(Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(p.Script.Opened, (QStringList{"Условия победы :", "Save As",
                                            "Brisvale: Вы выиграли в лотерею :-) +100$",
                                            "Brisvale: Ваш персонаж умер от голода!!!"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(p.Form1().Ended());
    EXPECT_FALSE(p.Form1().isVisible());
    EXPECT_TRUE(std::filesystem::is_empty(p.Folder.Path()));
}

// Once the game has ended no button, shortcut or clock does anything, and no box opens.
TEST_F(ProgramEndingsOnRealBoxes, NothingRunsAfterTheEnd)
{
    p.Press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(p.Form1().Ended());
    p.Restore([](TGameState& s) { s.Money = 0; }); // ignored too: the game has ended
    p.ClickInMainWindow("Button1");
    p.Press(Qt::Key_F1);
    p.Press(Qt::Key_L, Qt::ControlModifier);
    p.Time.AdvanceBy(120000);
    EXPECT_EQ(p.Text("Label6"), "1000");
    EXPECT_EQ(p.Text("Label2"), "1");
    EXPECT_EQ(p.Files.Asked, 0);
    EXPECT_EQ(p.Script.Opened, QStringList{"Условия победы :"});
}

// The window's close box is the exit command: no question, nothing saved, the game ends.
TEST_F(ProgramEndings, TheCloseBoxIsTheExitCommand)
{
    EXPECT_TRUE(p.Form1().close());
    EXPECT_TRUE(p.Form1().Ended());
    EXPECT_TRUE(p.ClocksStopped());
    EXPECT_TRUE(p.Messages.Shown.empty());
    EXPECT_EQ(p.Files.Asked, 0);
}

} // namespace
} // namespace brisvale::test
