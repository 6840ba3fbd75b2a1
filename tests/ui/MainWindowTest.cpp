// The main window: the displays after each action, the enabled offers, the hints, the menu and its
// shortcuts, plain text, the about box, and what a keyboard or screen reader user gets.
#include "ExpectedRules.h"
#include "RowName.h"
#include "UiTestSupport.h"

#include <QGroupBox>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>

namespace brisvale::test {
namespace {

using test::PrintTo;
namespace Expected = test::Expected;

using MainWindow = TGameUnderWay<>;
// With the program's own boxes and file dialogs, which are windows of their own.
using MainWindowOnRealBoxesAndDialogs = TGameUnderWay<testing::Test, EBoxes::Real, EDialogs::Real>;
using AboutBox = TGameUnderWay<>;

struct TCaptionCase {
    const char* Name; // the control
    std::string_view caption;
};
// What the main window reads when the money condition has been chosen for a new game: the
// captions of its labels, boxes and offers, and the start values.
const TCaptionCase Captions[] = {
    {"Label1", "День : "},
    {"Label2", "1"},
    {"Label3", "Сытость : "},
    {"Label11", "Радость : "},
    {"Label5", "Деньги : "},
    {"Label6", "1000"},
    {"Label7", "Знания : "},
    {"Label8", "3"},
    {"Label13", "Условие победы :"},
    {"Label14", Expected::VictoryConditions[0]},
    {"GroupBox1", "Магазин"},
    {"Button1", Expected::Food.Caption},
    {"Button2", Expected::Books.Caption},
    {"Button10", Expected::PC.Caption},
    {"GroupBox2", "Работа"},
    {"Label9", "Текущая работа : "},
    {"Label10", Expected::StartJobTitle},
    {"GroupBox3", "Вакансии"},
    {"Button3", Expected::Ladder[1].Title},
    {"Button4", Expected::Ladder[2].Title},
    {"Button5", Expected::Ladder[3].Title},
    {"Button12", Expected::Ladder[4].Title},
    {"GroupBox4", "Развлечения"},
    {"Button6", Expected::Cinema.Caption},
    {"Button7", Expected::Disco.Caption},
    {"Button11", Expected::Resort.Caption},
};
using MainWindowCaption = TGameUnderWay<testing::TestWithParam<TCaptionCase>>;

// The text a label or button shows, or a group box's title.
QString CaptionOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    ADD_FAILURE() << "no caption on " << control->objectName().toStdString();
    return {};
}

// Every label, box and offer of the main window shows the caption the player reads.
TEST_P(MainWindowCaption, ShowsItsCaption)
{
    const TCaptionCase& c = GetParam();
    const QWidget* control = p.Control(c.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(CaptionOf(control).toStdString(), c.caption);
    EXPECT_EQ(p.Form1().windowTitle(), "Brisvale");
}

INSTANTIATE_TEST_SUITE_P(, MainWindowCaption, testing::ValuesIn(Captions),
                         RowsNamedBy(&TCaptionCase::Name));

struct TPurchaseButtonCase {
    const char* button;
    const char* display;
    const char* shown;
    const char* money;
};
const TPurchaseButtonCase PurchaseButtons[] = {
    {"Button1", "Gauge1", "20%", "4950"},   {"Button2", "Label8", "4", "4900"},
    {"Button6", "Gauge2", "70%", "4900"},   {"Button7", "Gauge2", "90%", "4850"},
    {"Button11", "Gauge2", "100%", "4750"},
};
using MainWindowPurchase = TGameUnderWay<testing::TestWithParam<TPurchaseButtonCase>>;

// Every button shows what its action changed: the money, and the value it bought.
TEST_P(MainWindowPurchase, ShowsWhatThePurchaseChanged)
{
    const TPurchaseButtonCase& c = GetParam();
    p.Restore([](TGameState& s) {
        s.Money = 5000;
        s.Joy = 40;
    });
    p.ClickInMainWindow(c.button);
    const QString shown = std::string_view(c.display).starts_with("Gauge") ? p.GaugeText(c.display)
                                                                           : p.Text(c.display);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(p.Text("Label6"), c.money);
    EXPECT_TRUE(p.Messages.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(, MainWindowPurchase, testing::ValuesIn(PurchaseButtons),
                         RowsNamedBy(&TPurchaseButtonCase::button));

// The offers that close when taken: the PC's, then the jobs' in the ladder's order from rung 2.
const char* const Offers[] = {"Button10", "Button3", "Button4", "Button5", "Button12"};
using MainWindowOffer =
    TGameUnderWay<testing::TestWithParam<std::size_t>>; // the index of the offer taken

// The PC and each job offer close their own button and no other; the job shows its title.
TEST_P(MainWindowOffer, DisablesExactlyTheOfferThatWasTaken)
{
    const std::size_t taken = GetParam();
    p.Restore([](TGameState& s) {
        s.Money = 2000;
        s.Knowledge = 70;
    });
    p.ClickInMainWindow(Offers[taken]);
    for (std::size_t i = 0; i < std::size(Offers); ++i) {
        EXPECT_EQ(p.Control<QPushButton>(Offers[i])->isEnabled(), i != taken)
            << Offers[i] << " after " << Offers[taken];
    }
    for (const char* always : {"Button1", "Button2", "Button6", "Button7", "Button11"}) {
        EXPECT_TRUE(p.Control<QPushButton>(always)->isEnabled()) << always;
    }
    if (taken > 0) {
        EXPECT_EQ(p.Text("Label10").toStdString(), Expected::Ladder.at(taken).Title);
    } else {
        EXPECT_EQ(p.Text("Label6"), "500");
    }
}

INSTANTIATE_TEST_SUITE_P(, MainWindowOffer, testing::Range(std::size_t{0}, std::size(Offers)),
                         RowsNamedByEntry(Offers));

// A refusal comes as a message and changes no display.
TEST_F(MainWindow, ARefusalShowsItsMessageAndChangesNothing)
{
    p.Restore([](TGameState& s) {
        s.Money = 49;
        s.Knowledge = 19;
    });
    p.ClickInMainWindow("Button1");
    p.ClickInMainWindow("Button3");
    EXPECT_EQ(p.Messages.Shown, (std::vector<std::string>{"Мало денег!", "Мало знаний!"}));
    EXPECT_EQ(p.Text("Label6"), "49");
    EXPECT_EQ(p.GaugeText("Gauge1"), "10%");
    EXPECT_TRUE(p.Control<QPushButton>("Button3")->isEnabled());
    EXPECT_EQ(p.Text("Label10"), "Дворник(50$ в день)");
}

// The clocks' work shows: a day counts and pays, hunger and boredom take their points.
TEST_F(MainWindow, ShowsTheClocksWork)
{
    p.Time.AdvanceBy(OneDay);
    EXPECT_EQ(p.Text("Label2"), "2");
    EXPECT_EQ(p.Text("Label6"), "1050");
    EXPECT_EQ(p.GaugeText("Gauge1"), "7%");  // three hunger ticks of 5 s
    EXPECT_EQ(p.GaugeText("Gauge2"), "95%"); // five boredom ticks of 3 s
}

// Only the four job offers have a hint, their knowledge requirement; no other control has one.
TEST_F(MainWindow, OnlyTheJobOffersHaveHints)
{
    const std::pair<const char*, std::int32_t> offers[] = {
        {"Button3", 2}, {"Button4", 3}, {"Button5", 4}, {"Button12", 5}};
    for (const auto& [button, rung] : offers) {
        EXPECT_EQ(p.Control(button)->toolTip().toStdString(),
                  Expected::Ladder.at(static_cast<std::size_t>(rung - 1)).Hint);
    }
    for (QWidget* widget : p.Form1().findChildren<QWidget*>()) {
        const bool offer = std::any_of(std::begin(offers), std::end(offers), [&](const auto& o) {
            return widget->objectName() == QLatin1String(o.first);
        });
        if (!offer) {
            EXPECT_TRUE(widget->toolTip().isEmpty()) << widget->objectName().toStdString();
        }
    }
}

// Each shortcut runs its command: Ctrl+N New game, Ctrl+L Load, Ctrl+S Save, F2 Pause, F1 the about
// box, Ctrl+C Exit.
TEST_F(MainWindow, EachShortcutRunsItsCommand)
{

    p.Script.Then([](QWidget* form2) { ClickButton(form2, "Button2"); });
    p.Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(p.Script.Opened.back(), "Условия победы :");
    EXPECT_EQ(p.Text("Label14"), "Знания = 100");

    p.Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(p.Files.Asked, 1);
    p.Files.Path = p.Folder / "saved.gaz";
    p.Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(p.Files.Asked, 2);
    EXPECT_TRUE(std::filesystem::exists(p.Folder / "saved.gaz"));

    p.Press(Qt::Key_F2);
    EXPECT_TRUE(p.ClocksStopped());
    EXPECT_TRUE(p.Control<QAction>("N6")->isChecked());
    p.Press(Qt::Key_F2);
    EXPECT_TRUE(p.ClocksRunning());
    EXPECT_FALSE(p.Control<QAction>("N6")->isChecked());

    p.Script.Then([](QWidget* about) { QTest::keyClick(about, Qt::Key_Return); });
    p.Press(Qt::Key_F1);
    EXPECT_EQ(p.Script.Opened.back(), "Справка");

    p.Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(p.Form1().Ended());
    EXPECT_FALSE(p.Form1().isVisible());
}

struct TMenuItemCase {
    const char* Name; // the item's control
    const char* caption;
    const char* shortcut;
};
const TMenuItemCase MenuItems[] = {
    {"N2", "Новая...", "Ctrl+N"},     {"N3", "Загрузить...", "Ctrl+L"},
    {"N4", "Сохранить...", "Ctrl+S"}, {"N6", "Пауза", "F2"},
    {"N8", "Выход", "Ctrl+C"},        {"N10", "О программе...", "F1"}};
using MainWindowMenuItem = TGameUnderWay<testing::TestWithParam<TMenuItemCase>>;

// Each item of the menu: its caption, its shortcut, and the check mark of "Пауза" alone.
TEST_P(MainWindowMenuItem, HasItsCaptionAndShortcut)
{
    const TMenuItemCase& item = GetParam();
    const QAction* action = p.Control<QAction>(item.Name);
    EXPECT_EQ(action->text(), item.caption);
    EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), item.shortcut);
    EXPECT_EQ(action->isCheckable(), std::string_view(item.Name) == "N6");
}

INSTANTIATE_TEST_SUITE_P(, MainWindowMenuItem, testing::ValuesIn(MenuItems), TRowName());

// The menu bar: the game and help menus, with their separators.
TEST_F(MainWindow, HasTheGameAndHelpMenus)
{
    EXPECT_TRUE(p.Control<QAction>("N5")->isSeparator());
    EXPECT_TRUE(p.Control<QAction>("N7")->isSeparator());
    const QList<QAction*> menus = p.Form1().menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "Игра");
    EXPECT_EQ(menus[1]->text(), "Справка");
}

// Texts from a file are shown verbatim: markup stays text and an ampersand stays itself.
TEST_F(MainWindow, ShowsTextsFromAFileVerbatim)
{
    p.Restore([](TGameState& s) {
        s.JobTitle = "<b>Босс</b> & Co";
        s.VictoryCondition = "<i>всё</i> &x";
    });
    for (const char* label : {"Label10", "Label14"}) {
        EXPECT_EQ(p.Control<QLabel>(label)->textFormat(), Qt::PlainText) << label;
    }
    EXPECT_EQ(p.Text("Label10"), "<b>Босс</b> & Co");
    EXPECT_EQ(p.Text("Label14"), "<i>всё</i> &x");
}

// Tab goes through every offer in the order they stand on the screen, and the menu is reached
// with Alt.
TEST_F(MainWindow, EveryControlIsReachableByTheKeyboard)
{
    const QStringList expected{"Button1", "Button2",  "Button10", "Button3", "Button4",
                               "Button5", "Button12", "Button6",  "Button7", "Button11"};
    Activate(&p.Form1());
    p.Control("Button1")->setFocus();
    QStringList reached;
    for (int i = 0; i < expected.size(); ++i) {
        reached << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Button1"); // round again

    // Space presses the button that has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(p.GaugeText("Gauge1"), "20%");

    QTest::keyClick(&p.Form1(), Qt::Key_Alt);
    EXPECT_NE(p.Form1().menuBar()->activeAction(), nullptr);
}

// F10 takes the player to the menu as Alt does, and Escape, once in the menu and once on the menu
// bar, gives the keyboard back to the offer that had it.
TEST_F(MainWindow, F10OpensTheMenuAndEscapeGivesTheKeyboardBack)
{
    Activate(&p.Form1());
    p.Control("Button10")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_NE(p.Form1().menuBar()->activeAction(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(p.Form1().menuBar()->activeAction(), nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Button10");
}

struct TPressCase {
    const char* Name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const TPressCase Presses[] = {{"Space", Qt::Key_Space, Qt::NoModifier},
                              {"Enter", Qt::Key_Return, Qt::NoModifier},
                              {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}};
using MainWindowPress = TGameUnderWay<testing::TestWithParam<TPressCase>>;

// Enter and the keypad's Enter press the focused button exactly as Space does: once, even when the
// key is held and repeats, and only when it is released.
TEST_P(MainWindowPress, EnterAndKeypadEnterPressTheFocusedButtonOnceAsSpaceDoes)
{
    const TPressCase& c = GetParam();
    auto* food = p.Control<QPushButton>("Button1");
    Activate(&p.Form1());
    food->setFocus();
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, c.key, c.modifiers, QString(), repeat);
        QApplication::sendEvent(food, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) { // held: the system repeats the key
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    EXPECT_TRUE(food->isDown());
    EXPECT_EQ(p.Text("Label6"), "1000") << "nothing before the key is released";
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(p.Text("Label6"), "950");
    EXPECT_EQ(p.GaugeText("Gauge1"), "20%");

    QTest::keyClick(food, c.key, c.modifiers); // a plain press and release, as QTest types it
    EXPECT_EQ(p.Text("Label6"), "900");
}

INSTANTIATE_TEST_SUITE_P(, MainWindowPress, testing::ValuesIn(Presses), TRowName());

// Enter does nothing on a disabled button, and the window has no default button that Enter would
// press when no button has the focus.
TEST_F(MainWindow, EnterDoesNothingOnADisabledButtonOrWithoutAFocusedOne)
{
    p.Restore([](TGameState& s) {
        s.Money = 5000;
        s.HasPC = true;
    });
    for (QPushButton* button : p.Form1().centralWidget()->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    auto* pc = p.Control<QPushButton>("Button10");
    ASSERT_FALSE(pc->isEnabled());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(pc, key);
        Activate(&p.Form1());
        p.Form1().setFocus();
        QTest::keyClick(&p.Form1(), key);
    }
    EXPECT_EQ(p.Text("Label6"), "5000");
    EXPECT_TRUE(p.Messages.Shown.empty());
}

// After any modal window closes the main window has the keyboard again, as a window manager would
// give it back: its shortcuts work at once. Not once the game has ended.
TEST_F(MainWindowOnRealBoxesAndDialogs, TakesTheKeyboardAgainAfterEachModalWindowCloses)
{
    const auto keyboardIsBack = [&] {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == &p.Form1(); }, 2000);
    };
    const auto pauseByF2 = [&] { // F2 with no help to the window: it must be the active one
        QTest::keyClick(&p.Form1(), Qt::Key_F2);
        const bool paused = p.ClocksStopped();
        QTest::keyClick(&p.Form1(), Qt::Key_F2);
        return paused;
    };
    const auto ok = [](QWidget* box) { ClickButton(box, "OK"); };
    const auto cancel = [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); };
    struct TCase {
        const char* window;
        std::function<void()> open;
    };
    const TCase cases[] = {
        {"message box",
         [&] {
             p.Script.Then(ok);
             p.Restore([](TGameState& s) { s.Money = 0; });
             p.ClickInMainWindow("Button1");
         }},
        {"error box",
         [&] {
             p.Script
                 .Then([&](QWidget* open) {
                     Activate(open);
                     QTest::keyClicks(
                         QApplication::focusWidget(),
                         QString::fromStdU16String((p.Folder / "missing.gaz").u16string()));
                     static_cast<QDialog*>(open)->accept();
                 })
                 .Then(ok);
             p.Press(Qt::Key_L, Qt::ControlModifier);
         }},
        {"file dialog",
         [&] {
             p.Script.Then(cancel);
             p.Press(Qt::Key_S, Qt::ControlModifier);
         }},
        {"about box",
         [&] {
             p.Script.Then([](QWidget* about) { ClickButton(about, "OKButton"); });
             p.Press(Qt::Key_F1);
         }},
        {"victory-condition dialog",
         [&] {
             p.Script.Then([](QWidget* form2) { ClickButton(form2, "Button2"); });
             p.Press(Qt::Key_N, Qt::ControlModifier);
         }},
    };
    for (const TCase& c : cases) {
        c.open();
        EXPECT_TRUE(p.Script.Done()) << c.window;
        EXPECT_TRUE(keyboardIsBack()) << c.window;
        EXPECT_TRUE(pauseByF2()) << c.window;
    }

    // A death in a message box: the box closes with the game, and nothing takes the keyboard.
    p.Script.Then([&](QWidget*) { p.Time.AdvanceBy(60000); }).Then(ok);
    p.Restore([](TGameState& s) { s.Money = 0; });
    p.ClickInMainWindow("Button1");
    QApplication::processEvents();
    EXPECT_TRUE(p.Form1().Ended());
    EXPECT_FALSE(p.Form1().isVisible());
    EXPECT_NE(QApplication::activeWindow(), &p.Form1());
}

// The about box: the name, the makers, their address and what each did, the program's icon, and
// an OK button that Enter presses.
TEST_F(AboutBox, NamesTheGameAndItsMakers)
{
    TAboutBox& about = p.Program.AboutBox();
    const auto text = [&](const char* name) {
        return about.findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(about.windowTitle(), "Справка");
    EXPECT_EQ(text("ProductName"), "Brisvale");
    EXPECT_EQ(text("Version"), "by Tarnwick");
    EXPECT_EQ(text("WebAddress"), "https://tarnwick.example/brisvale");
    EXPECT_TRUE(text("Comments").contains("Tarnwick"));
    const QPixmap icon = about.findChild<QLabel*>(QStringLiteral("ProgramIcon"))->pixmap();
    EXPECT_EQ(icon.deviceIndependentSize().toSize(), QSize(64, 64));
    EXPECT_FALSE(icon.toImage().pixelColor(32, 32).alpha() == 0);
    EXPECT_FALSE(p.Form1().windowIcon().isNull());

    auto* ok = about.findChild<QPushButton*>(QStringLiteral("OKButton"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->text(), "OK");
    bool closedByEnter = false;
    p.Script.Then([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_Return);
        closedByEnter = !box->isVisible();
    });
    p.Press(Qt::Key_F1);
    EXPECT_TRUE(closedByEnter);
    EXPECT_TRUE(p.ClocksRunning()); // the game goes on while it is open
}

// The about box's OK runs in the guard, as every control's handler does: a click closes the box,
// and once the program is ending the click does nothing.
TEST_F(AboutBox, ItsOKClosesItInsideTheGuard)
{
    bool closedByClick = false;
    p.Script.Then([&](QWidget* box) {
        ClickButton(box, "OKButton");
        closedByClick = !box->isVisible();
    });
    p.Press(Qt::Key_F1);
    EXPECT_TRUE(closedByClick);

    p.Shutdown.Begin();
    TAboutBox& about = p.Program.AboutBox();
    bool stayedOpen = false;
    p.Script.Then([&](QWidget* box) {
        ClickButton(box, "OKButton");
        stayedOpen = box->isVisible();
        box->hide();
    });
    about.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about.isVisible(); }));
    EXPECT_TRUE(stayedOpen);
}

} // namespace
} // namespace brisvale::test
