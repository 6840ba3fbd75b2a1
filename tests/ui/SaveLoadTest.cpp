// Saving and loading through the window's commands, with the real file dialogs too, and the error
// box for a file that cannot be read.
#include "RowName.h"
#include "UiTestSupport.h"
#include "savegame/SaveFormat.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace brisvale::test {
namespace {

using test::PrintTo;

using SaveLoad = TGameUnderWay<>;
using SaveLoadOnRealBoxes = TGameUnderWay<testing::Test, EBoxes::Real>;

// Puts the name into a real file dialog and presses Enter, as a player who typed it would.
TModalScript::TAction Choose(const std::filesystem::path& file)
{
    return [file](QWidget* dialog) {
        EXPECT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
        TypeFileName(QString::fromStdString(file.string()))(dialog);
    };
}

// A game saved and loaded again in the same run comes back in every display; an offer taken after
// the save stays closed.
TEST_F(SaveLoad, ALoadedGameComesBackInEveryDisplay)
{
    p.Restore([](TGameState& s) {
        s.Knowledge = 25;
        s.Money = 3000;
    });
    p.ClickInMainWindow("Button10");
    p.Files.Path = p.Folder / "game.gaz";
    p.Press(Qt::Key_S, Qt::ControlModifier);

    p.ClickInMainWindow("Button3"); // the salesman's offer, taken after the save
    p.ClickInMainWindow("Button1");
    p.Time.AdvanceBy(OneDay);
    p.Press(Qt::Key_L, Qt::ControlModifier);

    EXPECT_EQ(p.Text("Label2"), "1");
    EXPECT_EQ(p.Text("Label6"), "1500");
    EXPECT_EQ(p.Text("Label8"), "25");
    EXPECT_EQ(p.Text("Label10"), "Дворник(50$ в день)");
    EXPECT_EQ(p.Text("Label14"), "Деньги = 10 000");
    EXPECT_EQ(p.GaugeText("Gauge1"), "10%");
    EXPECT_FALSE(p.Control<QPushButton>("Button10")->isEnabled());
    EXPECT_FALSE(p.Control<QPushButton>("Button3")->isEnabled());
    EXPECT_TRUE(p.Errors.Shown.empty());
}

// Through the real dialogs: the save dialog adds .gaz to the typed name, the open dialog reads it
// back, and offers it again the next time; both offer the saved games' one filter.
TEST(SaveLoadOnRealDialogs, GoesThroughTheRealFileDialogs)
{
    TTestProgram p(EBoxes::Fake, EDialogs::Real);
    ASSERT_TRUE(p.StartFromDialog("Button2"));
    p.Restore([](TGameState& s) { s.Day = 42; });
    p.Script.Then(Choose(p.Folder / "mine"));
    p.Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(std::filesystem::exists(p.Folder / "mine.gaz"));
    EXPECT_EQ(ReadBytes(p.Folder / "mine.gaz").substr(0, 4), "42\r\n");

    p.Restore([](TGameState& s) { s.Day = 7; });
    p.Script.Then(Choose(p.Folder / "mine.gaz"));
    p.Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(p.Text("Label2"), "42");

    const auto offersTheFilterThenCancel = [](QWidget* dialog) {
        EXPECT_EQ(qobject_cast<QFileDialog*>(dialog)->nameFilters(),
                  QStringList{"Файлы сохранений (*.gaz)"});
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    p.Script.Then([&](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                  "mine.gaz");
        offersTheFilterThenCancel(dialog);
    });
    p.Press(Qt::Key_L, Qt::ControlModifier);
    p.Script.Then(offersTheFilterThenCancel);
    p.Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(p.Script.Done());
    EXPECT_EQ(p.Script.Opened,
              (QStringList{"Условия победы :", "Save As", "Open", "Open", "Save As"}));
}

struct TUnusableCase {
    const char* Name;
    int key;
    const char* file;
    const char* error;
};
const TUnusableCase Unusable[] = {
    {"LoadAMissingFile", Qt::Key_L, "missing.gaz", "Cannot open file \""},
    {"SaveInAMissingFolder", Qt::Key_S, "no-such-folder/x.gaz", "Cannot create file \""}};
using SaveLoadUnusable = TGameUnderWay<testing::TestWithParam<TUnusableCase>>;

// A file that cannot be opened or created is reported in the error box, and the game goes on as
// it was.
TEST_P(SaveLoadUnusable, AFileThatCannotBeUsedIsReportedAndTheGameGoesOn)
{
    const TUnusableCase& c = GetParam();
    p.Files.Path = p.Folder / c.file;
    p.Press(c.key, Qt::ControlModifier);
    ASSERT_EQ(p.Errors.Shown.size(), 1u);
    const QString error = p.Errors.Shown.front();
    EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromStdString(ShownPath(p.Folder / c.file))));
    EXPECT_TRUE(error.endsWith('.'));
    EXPECT_EQ(p.Text("Label6"), "1000");
    EXPECT_TRUE(p.ClocksRunning());
}

INSTANTIATE_TEST_SUITE_P(, SaveLoadUnusable, testing::ValuesIn(Unusable), TRowName());

// The real error box: a missing file's message under "Brisvale", with an error icon and OK.
TEST_F(SaveLoadOnRealBoxes, TheRealErrorBoxShowsAMissingFile)
{
    const std::filesystem::path missing = p.Folder / "missing.gaz";
    p.Files.Path = missing;
    p.Script.Then([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        // Exact on Linux; on Windows, which words its reasons its own way, by the form.
        const std::string text = box->text().toStdString();
        EXPECT_EQ(ComparableError(text),
                  ComparableError("Cannot open file \"" + ShownPath(missing) +
                                  "\". No such file or directory."));
        EXPECT_TRUE(text.ends_with('.'));
        ClickButton(box, "OK");
    });
    p.Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(p.Script.Done());
    EXPECT_FALSE(p.Form1().Ended());
}

#ifndef _WIN32
// Through the Load command and the real error box: a long line, a line past the limit, /dev/zero
// and a named pipe that no one writes to each give their error at once, the long text shortened
// in a box that stays on the screen, and the game goes on unchanged.
TEST_F(SaveLoadOnRealBoxes, AFileThatIsNoSavedGameGivesItsErrorBoxAtOnce)
{
    const std::string digits(MaxSavedLineBytes, '7');
    const std::filesystem::path longLine = p.Folder / "long.gaz";
    WriteBytes(longLine, "1\r\n2\r\nx" + digits.substr(1) + "\r\n4\r\n5\r\nt\r\n7\r\n\r\ntrue\r\n");
    const std::filesystem::path tooLong = p.Folder / "too-long.gaz";
    WriteBytes(tooLong, digits + digits);
    const std::filesystem::path pipe = p.Folder / "pipe.gaz";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct TCase {
        std::filesystem::path path;
        std::string shown;
    };
    const std::vector<TCase> cases{
        {longLine, "'x" + std::string(278, '7') + "…" + std::string(89, '7') +
                       "' is not a valid integer value."},
        {tooLong, "Cannot open file \"" + tooLong.string() + "\". Line too long."},
        {"/dev/zero", "Cannot open file \"/dev/zero\". Not a regular file."},
        {pipe, "Cannot open file \"" + pipe.string() + "\". Not a regular file."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path.string());
        p.Files.Path = c.path;
        p.Script.Then([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            QString shown = box->text();
            shown.remove(QChar(0x200B)); // the break opportunities in a word too wide for the box
            EXPECT_EQ(shown.toStdString(), c.shown);
            EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
            ClickButton(box, "OK");
        });
        p.Press(Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(p.Script.Done());
        EXPECT_EQ(p.Text("Label2"), "1");
        EXPECT_EQ(p.Text("Label6"), "1000");
        EXPECT_TRUE(p.ClocksRunning());
    }
}
#else
TEST_F(SaveLoadOnRealBoxes, AFileThatIsNoSavedGameGivesItsErrorBoxAtOnce)
{
    GTEST_SKIP() << "needs /dev/zero and a named pipe, which Windows has not as files";
}
#endif

} // namespace
} // namespace brisvale::test
