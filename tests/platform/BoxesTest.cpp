// The message box, the error box and the default handler that shows errors in it; the end of the
// program closing stacked boxes.
#include "ModalScript.h"
#include "RecordingErrorBox.h"
#include "RowName.h"
#include "game/GameError.h"
#include "platform/DefaultHandler.h"
#include "platform/MessageBoxes.h"
#include "platform/Shutdown.h"
#include "platform/TimerClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace brisvale::test {
namespace {

using test::PrintTo;

struct TFullStopCase {
    const char* Name;
    const char* message;
    const char* shown;
};
const TFullStopCase FullStops[] = {
    {"AReason", "Cannot open file \"/tmp/a.gaz\". No such file or directory",
     "Cannot open file \"/tmp/a.gaz\". No such file or directory."},
    {"AQuote", "'x1' is not a valid integer value", "'x1' is not a valid integer value."},
    {"ABracket", "List index out of bounds (8)", "List index out of bounds (8)"},
    {"Cyrillic", "Ошибка", "Ошибка."},
    {"AFullStop", "Done.", "Done."},
    {"AnExclamationMark", "Wrong!", "Wrong!"},
    {"ASlash", "path/", "path/."}, // '/' sorts right after '.'
    {"ADash", "dash-", "dash-"},   // '-' sorts before it
    {"Empty", "", ""},
};
using ErrorBoxFullStop = testing::TestWithParam<TFullStopCase>;

// A full stop is added exactly when the last character sorts after "." (by code point).
TEST_P(ErrorBoxFullStop, AddsAFullStopWhenTheLastCharacterSortsAfterTheDot)
{
    EXPECT_EQ(ErrorBoxText(GetParam().message).toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, ErrorBoxFullStop, testing::ValuesIn(FullStops), TRowName());

// A long message and how the box shows it, built when its row runs (one is of 64 MiB).
struct TLongTextCase {
    const char* Name;
    std::pair<std::string, std::string> (*text)(); // the message and what is shown
};
const std::string NotInteger = "' is not a valid integer value";
std::string Cyrillic() // a quote and 1000 times "я"
{
    std::string cyrillic = "'";
    for (int i = 0; i < 1000; ++i) {
        cyrillic += "я";
    }
    return cyrillic;
}
const TLongTextCase LongTexts[] = {
    {"400Characters",
     [] {
         return std::pair{std::string(400, 'x'), std::string(400, 'x') + "."};
     }},
    {"400CyrillicLetters",
     [] {
         return std::pair{std::string(Cyrillic(), 1, 800), std::string(Cyrillic(), 1, 800) + "."};
     }},
    {"401Characters",
     [] {
         return std::pair{std::string(280, 'a') + "b" + std::string(120, 'c'),
                          std::string(280, 'a') + "…" + std::string(119, 'c') + "."};
     }},
    {"ALongCyrillicLine",
     [] {
         return std::pair{Cyrillic() + NotInteger, std::string(Cyrillic(), 0, 1 + 279 * 2) + "…" +
                                                       std::string(Cyrillic(), 1, (119 - 30) * 2) +
                                                       NotInteger + "."};
     }},
    {"64MiBEndingInABracket",
     [] {
         return std::pair{std::string(64 << 20, '7') + ")",
                          std::string(280, '7') + "…" + std::string(118, '7') + ")"};
     }},
    {"EndingInACharacterBeyond16Bits",
     [] {
         return std::pair{std::string(500, 'x') + "😀",
                          std::string(280, 'x') + "…" + std::string(118, 'x') + "😀."};
     }},
};
using ErrorBoxLongText = testing::TestWithParam<TLongTextCase>;

// Up to 400 characters a text is shown whole; a longer one keeps its first 280 and last 119
// characters (never half a character) around a "…", and gets its full stop by its real end.
TEST_P(ErrorBoxLongText, ShortensALongTextInTheMiddle)
{
    const auto [message, expected] = GetParam().text();
    const QString shown = ErrorBoxText(message);
    EXPECT_EQ(shown.toStdString(), expected);
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
}

INSTANTIATE_TEST_SUITE_P(, ErrorBoxLongText, testing::ValuesIn(LongTexts), TRowName());

// The guard shows the text of any exception a handler raises, the game's own or another, and
// returns normally to its caller.
TEST(DefaultHandler, ShowsTheTextOfAnyErrorAndReturnsToTheLoop)
{
    TRecordingErrorBox box;
    TShutdown shutdown;
    TDefaultHandler guard(box, shutdown);
    int after = 0;
    guard.Run([] { throw EGameError("Cannot create file \"/x/y.gaz\". Permission denied"); });
    guard.Guarded([] { throw std::out_of_range("vector"); })();
    guard.Run([] { throw 42; });
    guard.Run([&] { ++after; });
    EXPECT_EQ(box.Shown,
              (std::vector<QString>{"Cannot create file \"/x/y.gaz\". Permission denied.",
                                    "vector.", "Unknown error."}));
    EXPECT_EQ(after, 1);
}

// Once the program is ending no handler runs, and an error raised by the handler that ended it is
// not shown either.
TEST(DefaultHandler, RunsNothingAndShowsNothingOnceTheProgramIsEnding)
{
    TRecordingErrorBox box;
    TShutdown shutdown;
    TDefaultHandler guard(box, shutdown);
    guard.Run([&] {
        shutdown.Begin();
        throw EGameError("late");
    });
    bool ran = false;
    guard.Run([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(box.Shown.empty());
}

struct TBoxCase {
    const char* Name;
    bool error;
    QMessageBox::Icon icon;
};
const TBoxCase Boxes[] = {{"MessageBox", false, QMessageBox::NoIcon},
                          {"ErrorBox", true, QMessageBox::Critical}};
using BoxLook = testing::TestWithParam<TBoxCase>;

// The message box: caption "Brisvale", the text as plain text, one OK button and no icon; the error
// box the same with an error icon.
TEST_P(BoxLook, ShowsTheTextInPlainTextUnderTheTitleWithOneOKButton)
{
    const TBoxCase& c = GetParam();
    TShutdown shutdown;
    TModalMessageBox messages(shutdown);
    TErrorBox errors;
    TModalScript script;
    script.Then([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Brisvale");
        EXPECT_EQ(box->text(), "<b>Дворник</b> & Co");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        const auto buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.front()->text(), "OK");
        EXPECT_TRUE(buttons.front()->icon().isNull());
        ClickButton(box, "OK");
    });
    if (c.error) {
        errors.ShowError("<b>Дворник</b> & Co");
    } else {
        messages.ShowMessage("<b>Дворник</b> & Co");
    }
    EXPECT_TRUE(script.Done());
}

INSTANTIATE_TEST_SUITE_P(, BoxLook, testing::ValuesIn(Boxes), TRowName());

struct TFittingCase {
    const char* Name;
    std::string message;
};
const TFittingCase Fitting[] = {
    {"UnbrokenPath",
     [] {
         std::string path = "/"; // built up in steps: GCC 12 warns wrongly about "/" + a temporary
         path.append(2000, 'd');
         path += "/game.gaz";
         return "Cannot open file \"" + path + "\". No such file or directory";
     }()},
    {"Words",
     [] {
         std::string words;
         for (int i = 0; i < 400; ++i) {
             words += "слово ";
         }
         return "'" + words + "' is not a valid integer value";
     }()},
};
using ErrorBoxFit = testing::TestWithParam<TFittingCase>;

// The error box of the longest text it shows, unbroken or in words, fits on the screen with its OK.
TEST_P(ErrorBoxFit, TheErrorBoxOfALongTextFitsOnTheScreen)
{
    TErrorBox errors;
    TModalScript script;
    script.Then([&](QWidget* window) {
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->frameGeometry().width() << " x " << window->frameGeometry().height();
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        QAbstractButton* ok = box->buttons().front();
        EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        EXPECT_TRUE(box->text().contains(QChar(0x2026)));
        ClickButton(box, "OK");
    });
    errors.ShowError(ErrorBoxText(GetParam().message));
    EXPECT_TRUE(script.Done());
}

INSTANTIATE_TEST_SUITE_P(, ErrorBoxFit, testing::ValuesIn(Fitting), TRowName());

struct TResizedBoxCase {
    const char* Name;
    const char* opensWith;
    const char* thenShows; // none: the window system reports the size the box had before it opened
    bool movedByThePlayer;
};
const TResizedBoxCase ResizedBoxes[] = {
    {.Name = "Grows",
     .opensWith = "Мало денег!",
     .thenShows = "Cannot open file \"/home/player/games/a.gaz\". No such file or directory.",
     .movedByThePlayer = false},
    {.Name = "Shrinks",
     .opensWith = "Cannot open file \"/home/player/games/a.gaz\". No such file or directory.",
     .thenShows = "Мало денег!",
     .movedByThePlayer = false},
    {.Name = "ReportedAtItsSizeBeforeItOpened",
     .opensWith = "Мало денег!",
     .thenShows = nullptr,
     .movedByThePlayer = false},
    {.Name = "GrowsAfterThePlayerMovedIt",
     .opensWith = "Мало денег!",
     .thenShows = "Cannot open file \"/home/player/games/a.gaz\". No such file or directory.",
     .movedByThePlayer = true},
};
using ResizedBox = testing::TestWithParam<TResizedBoxCase>;

// Centre on centre, to the pixel that halving an odd difference of sizes leaves.
bool CentredOn(const QWidget& box, const QWidget& owner)
{
    const QPoint off = box.geometry().center() - owner.geometry().center();
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

// A box whose size changes while it is open (Qt sizes it anew when its contents change) is centred
// on its owner where it comes to rest; one that the player has moved stays where the player put it.
TEST_P(ResizedBox, StaysCentredOnItsOwnerUnlessThePlayerMovedIt)
{
    const TResizedBoxCase& c = GetParam();
    QWidget owner; // off the middle of the screen, so that a box centred on the screen is caught
    owner.setGeometry(40, 60, 500, 400);
    owner.show();
    TErrorBox errors;
    TModalScript script;
    script.Then([&](QWidget* box) {
        EXPECT_EQ(box->parentWidget(), &owner);
        EXPECT_TRUE(CentredOn(*box, owner));
        if (c.movedByThePlayer) {
            box->move(box->pos() + QPoint(-30, 25));
        }
        const QRect before = box->geometry();
        if (c.thenShows != nullptr) {
            qobject_cast<QMessageBox*>(box)->setText(QString::fromUtf8(c.thenShows));
            QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
            ASSERT_NE(box->width(), before.width()) << "the box kept its size";
        } else {
            // As an X server's late word on a window made at Qt's first size does; the program then
            // puts its own size back.
            box->windowHandle()->setMinimumSize(QSize(0, 0));
            box->windowHandle()->resize(100, 30);
            QCoreApplication::processEvents();
            box->resize(box->minimumSize());
            ASSERT_EQ(box->size(), before.size());
        }
        if (c.movedByThePlayer) {
            EXPECT_EQ(box->geometry().topLeft(), before.topLeft());
        } else {
            EXPECT_TRUE(CentredOn(*box, owner))
                << "centre " << box->geometry().center().x() << ", " << box->geometry().center().y()
                << " on an owner's " << owner.geometry().center().x() << ", "
                << owner.geometry().center().y();
        }
        ClickButton(box, "OK");
    });
    errors.ShowError(QString::fromUtf8(c.opensWith));
    EXPECT_TRUE(script.Done());
}

INSTANTIATE_TEST_SUITE_P(, ResizedBox, testing::ValuesIn(ResizedBoxes), TRowName());

// The place and size that each box had as its window was made.
class TWindowsMade final : public QObject {
public:
    TWindowsMade() { qApp->installEventFilter(this); }
    ~TWindowsMade() override { qApp->removeEventFilter(this); }

    std::vector<QRect> Boxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange &&
            qobject_cast<QMessageBox*>(watched) != nullptr) {
            Boxes.push_back(static_cast<QWidget*>(watched)->geometry());
        }
        return false;
    }
};

// A box's window is made where the box stays and at its size: a window system that reports an
// earlier state of a new window last (openbox at times does) would leave the box there.
TEST(Boxes, MakeTheirWindowsWhereTheyStay)
{
    QWidget owner;
    owner.setGeometry(40, 60, 500, 400);
    owner.show();
    TWindowsMade made;
    TErrorBox errors;
    TModalScript script;
    QRect shown;
    script.Then([&](QWidget* box) {
        shown = box->geometry();
        ClickButton(box, "OK");
    });
    errors.ShowError("'not a saved game' is not a valid integer value.");
    EXPECT_TRUE(script.Done());
    ASSERT_FALSE(made.Boxes.empty());
    for (const QRect& at : made.Boxes) { // Qt tells of a new window's id more than once
        EXPECT_EQ(at, shown);
    }
}

// While a message box is open the clocks keep ticking, and the end of the program closes every box
// still open, however many are stacked, after which none opens any more.
TEST(Boxes, KeepTheClocksTickingAndAllCloseAtTheEnd)
{
    TShutdown shutdown;
    TModalMessageBox messages(shutdown);
    TTimerClock clock;
    int ticks = 0;
    clock.SetInterval(10);
    clock.SetOnTick([&] {
        ++ticks;
        if (ticks <= 3) {
            messages.ShowMessage("tick " + std::to_string(ticks)); // stacks a box on the last
        } else if (ticks == 4) {
            shutdown.Begin(); // as a death does, three boxes deep
            clock.SetEnabled(false);
        }
    });
    TModalScript script;
    for (int box = 0; box < 4; ++box) {
        script.Then([](QWidget*) {}); // each stays open
    }
    clock.SetEnabled(true);
    messages.ShowMessage("first");
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(script.Opened, (QStringList{"Brisvale: first", "Brisvale: tick 1", "Brisvale: tick 2",
                                          "Brisvale: tick 3"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    messages.ShowMessage("after the end");
    EXPECT_EQ(script.Opened.size(), 4);
}

} // namespace
} // namespace brisvale::test
