// What a screen reader gets from the windows through Qt's accessibility layer: the names and values
// it reads, and the events that tell it of each change. The bridge to the desktop's screen reader
// is tested with the built program (tests/a11y); this is the fast check on the offscreen platform.
#include "RowName.h"
#include "UiTestSupport.h"

#include "game/JobLadder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <functional>
#include <map>
#include <utility>

namespace brisvale::test {
namespace {

using test::PrintTo;

// The events that Qt sends to a screen reader, recorded with the name or value that the object has
// when it is sent.
struct TAnnouncement {
    QString Object;
    QAccessible::Event Type;
    QString Said;
};
std::vector<TAnnouncement> Announced;

void Record(QAccessibleEvent* event)
{
    QAccessibleInterface* accessible = event->accessibleInterface();
    if (accessible == nullptr || event->object() == nullptr) {
        return;
    }
    QString said = accessible->text(QAccessible::Name);
    if (event->type() == QAccessible::ValueChanged && accessible->valueInterface() != nullptr) {
        said = accessible->valueInterface()->currentValue().toString();
    }
    Announced.push_back({event->object()->objectName(), event->type(), said});
}

// Switches accessibility on, as a screen reader's bridge does on the desktop (offscreen, Qt sends
// no event while it is off), and records what is announced.
struct TAccessibilityRecorder : ::testing::Test {
    TAccessibilityRecorder()
    {
        Announced.clear();
        Accessibility()->setActive(true);
        QAccessible::installUpdateHandler(Record);
    }
    ~TAccessibilityRecorder() override
    {
        QAccessible::installUpdateHandler(nullptr);
        Accessibility()->setActive(false);
    }
    static QPlatformAccessibility* Accessibility()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
};

using ScreenReader = TGameUnderWay<TAccessibilityRecorder>;
using ScreenReaderOnRealBoxes = TGameUnderWay<TAccessibilityRecorder, EBoxes::Real>;
using ScreenReaderWithNoCondition = TAccessibilityRecorder;

QString NameOf(QWidget* control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

const char* const ValueLabels[] = {"Label2", "Label6", "Label8", "Label10", "Label14"};

// The names of the value labels that were announced since the last look, and what they said.
std::map<std::string, QString> NamesAnnounced()
{
    std::map<std::string, QString> names;
    for (const TAnnouncement& a : Announced) {
        if (a.Type == QAccessible::NameChanged &&
            std::find(std::begin(ValueLabels), std::end(ValueLabels), a.Object.toStdString()) !=
                std::end(ValueLabels)) {
            names[a.Object.toStdString()] = a.Said;
        }
    }
    Announced.clear();
    return names;
}

// Each value label says its caption and its value; the captions and gauges keep their own names,
// and the gauges give their value.
TEST_F(ScreenReader, EachValueIsReadWithItsCaption)
{
    const std::pair<const char*, const char*> named[] = {
        {"Label1", "День : "},           {"Label2", "День : 1"},
        {"Gauge1", "Сытость"},           {"Gauge2", "Радость"},
        {"Label5", "Деньги : "},         {"Label6", "Деньги : 1000"},
        {"Label8", "Знания : 3"},        {"Label10", "Текущая работа : Дворник(50$ в день)"},
        {"Label13", "Условие победы :"}, {"Label14", "Условие победы : Деньги = 10 000"}};
    for (const auto& [control, name] : named) {
        EXPECT_EQ(NameOf(p.Control(control)), name) << control;
    }
    for (const char* label : ValueLabels) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(p.Control(label))->role(),
                  QAccessible::StaticText)
            << label;
    }
    // What the player sees stays as it was.
    EXPECT_EQ(p.Text("Label6"), "1000");
    EXPECT_EQ(p.Text("Label5"), "Деньги : ");
    QAccessibleInterface* satiety = QAccessible::queryAccessibleInterface(p.Control("Gauge1"));
    EXPECT_EQ(satiety->valueInterface()->currentValue().toInt(), 10);
}

// A game with no condition (a cancelled load at the start) is read as the caption alone.
TEST_F(ScreenReaderWithNoCondition, AnEmptyConditionIsReadAsItsCaptionAlone)
{
    TTestProgram p;
    ASSERT_TRUE(p.StartFromDialog("Загрузить игру..."));
    EXPECT_EQ(NameOf(p.Control("Label14")), "Условие победы :");
}

// Each change of a value is announced by a name change of its label, whatever made it: a purchase,
// a day, a new game, a load; a value that stayed the same is not announced again. A gauge's change
// is not announced: a screen reader would speak it unasked, cutting off what it was reading.
TEST_F(ScreenReader, EachChangeOfAValueIsAnnounced)
{
    p.Files.Path = DataFile("example.gaz");
    struct TStep {
        const char* what;
        std::function<void()> act;
        std::map<std::string, QString> announced;
    };
    const TStep steps[] = {
        {"food", [&] { p.ClickInMainWindow("Button1"); }, {{"Label6", "Деньги : 950"}}},
        {"books",
         [&] { p.ClickInMainWindow("Button2"); },
         {{"Label6", "Деньги : 850"}, {"Label8", "Знания : 4"}}},
        {"a day",
         [&] { p.Time.AdvanceBy(OneDay); },
         {{"Label2", "День : 2"}, {"Label6", "Деньги : 900"}}},
        {"a new game",
         [&] {
             p.Script.Then([](QWidget* form2) { ClickButton(form2, "Button2"); });
             p.Press(Qt::Key_N, Qt::ControlModifier);
         },
         {{"Label2", "День : 1"},
          {"Label6", "Деньги : 1000"},
          {"Label8", "Знания : 3"},
          {"Label14", "Условие победы : Знания = 100"}}},
        {"a load",
         [&] { p.Press(Qt::Key_L, Qt::ControlModifier); },
         {{"Label2", "День : 12"},
          {"Label6", "Деньги : 640"},
          {"Label8", "Знания : 27"},
          {"Label10", "Текущая работа : Продавец(100$ в день)"},
          {"Label14", "Условие победы : Деньги = 10 000"}}},
    };
    Announced.clear();
    for (const TStep& step : steps) {
        step.act();
        EXPECT_EQ(NamesAnnounced(), step.announced) << step.what;
        for (const auto& [label, name] : step.announced) {
            EXPECT_EQ(NameOf(p.Control(label.c_str())), name) << step.what;
        }
    }

    p.Restore([](TGameState& s) { s.Money = 1000; });
    Announced.clear();
    p.ClickInMainWindow("Button6"); // the cinema: joy up by 30
    p.Time.AdvanceBy(OneDay);       // and both gauges down
    EXPECT_LT(p.State().Joy, 100);
    for (const TAnnouncement& a : Announced) {
        EXPECT_FALSE(a.Object.startsWith("Gauge")) << a.Object.toStdString() << " " << a.Type;
    }
    QAccessibleInterface* joy = QAccessible::queryAccessibleInterface(p.Control("Gauge2"));
    EXPECT_EQ(joy->valueInterface()->currentValue().toInt(), p.State().Joy);
}

// A message or an error box is announced as an alert when it opens, and read with its text: its
// name is the title and the text, and the text is a label in it.
TEST_F(ScreenReaderOnRealBoxes, ABoxIsAnnouncedAndReadWithItsText)
{
    p.Restore([](TGameState& s) { s.Money = 0; });
    p.Files.Path = p.Folder / "missing.gaz";
    QStringList heard;
    const auto read = [&](QWidget* box) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
        // Named with its text as well as its title: a screen reader reads short texts by the name.
        EXPECT_EQ(accessible->text(QAccessible::Name), "Brisvale: " + BoxText(box));
        const bool alerted =
            std::any_of(Announced.begin(), Announced.end(), [&](const TAnnouncement& a) {
                return a.Type == QAccessible::Alert && a.Object == box->objectName();
            });
        EXPECT_TRUE(alerted) << box->objectName().toStdString();

        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface* child = accessible->child(i);
            if (child->role() == QAccessible::StaticText && !child->state().invisible) {
                heard << child->text(QAccessible::Name);
            }
        }
        ClickButton(box, "OK");
    };
    p.Script.Then(read).Then(read);
    p.ClickInMainWindow("Button1");
    p.Press(Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard[0], "Мало денег!");
    EXPECT_TRUE(heard[1].startsWith("Cannot open file \"")) << heard[1].toStdString();
}

// What the game's notice said each time it appeared since the last look: the screen reader speaks
// it then.
QStringList NoticesSpoken()
{
    QStringList spoken;
    for (const TAnnouncement& a : Announced) {
        if (a.Type == QAccessible::ObjectShow && a.Object == "SpokenNotice") {
            spoken << a.Said;
        }
    }
    Announced.clear();
    return spoken;
}

// The first game is spoken whole once its window is on the screen; a player's command is spoken
// with every value it changed, the pause and its end too, a save with its file's name, and F3
// speaks every value; a refusal and a cancelled save say nothing more than their box, and the
// clocks' ticks are spoken only when a gauge falls to a warning level.
TEST_F(ScreenReader, ACommandIsSpokenWithWhatItChangedAndATickOnlyAtAWarningLevel)
{
    EXPECT_EQ(
        NoticesSpoken(),
        QStringList{"День : 1, Сытость : 10%, Радость : 100%, Деньги : 1000, Знания : 3, PC : "
                    "нет, Текущая работа : Дворник(50$ в день), Условие победы : Деньги = "
                    "10 000"});
    p.Restore([](TGameState& s) {
        s.Satiety = 12;
        s.Knowledge = 20;
    });
    p.Files.Path = DataFile("example.gaz");
    struct TStep {
        const char* what;
        std::function<void()> act;
        QStringList spoken;
    };
    const TStep steps[] = {
        {"food", [&] { p.ClickInMainWindow("Button1"); }, {"Сытость : 22%, Деньги : 950"}},
        {"books", [&] { p.ClickInMainWindow("Button2"); }, {"Деньги : 850, Знания : 21"}},
        {"a job",
         [&] { p.ClickInMainWindow("Button3"); },
         {"Текущая работа : Продавец(100$ в день)"}},
        {"a refusal", [&] { p.ClickInMainWindow("Button10"); }, {}},
        {"F3",
         [&] { p.Press(Qt::Key_F3); },
         {"День : 1, Сытость : 22%, Радость : 100%, Деньги : 850, Знания : 21, PC : нет, Текущая "
          "работа : Продавец(100$ в день), Условие победы : Деньги = 10 000"}},
        {"a save",
         [&] {
             p.Files.Path = p.Folder.Path() / std::filesystem::path(u8"игра.gaz");
             p.Press(Qt::Key_S, Qt::ControlModifier);
             p.Files.Path = DataFile("example.gaz");
         },
         {"Игра сохранена : игра.gaz"}},
        {"a cancelled save",
         [&] {
             p.Files.Path.reset();
             p.Press(Qt::Key_S, Qt::ControlModifier);
             p.Files.Path = DataFile("example.gaz");
         },
         {}},
        {"pause", [&] { p.Press(Qt::Key_F2); }, {"Пауза"}},
        {"resume", [&] { p.Press(Qt::Key_F2); }, {"Пауза снята"}},
        {"a tick to 21", [&] { p.Time.AdvanceBy(StartIntervals::HungerMs); }, {}},
        {"the tick to 20", [&] { p.Time.AdvanceBy(StartIntervals::HungerMs); }, {"Сытость : 20%"}},
        {"a day", [&] { p.Time.AdvanceBy(StartIntervals::HungerMs); }, {}},
        {"a tick to 19",
         [&] {
             p.Time.AdvanceBy(FindRung(2)->HungerIntervalMs.value());
             EXPECT_EQ(p.State().Satiety, 19);
         },
         {}},
        {"a new game",
         [&] {
             p.Script.Then([](QWidget* form2) { ClickButton(form2, "Button2"); });
             p.Press(Qt::Key_N, Qt::ControlModifier);
         },
         {"День : 1, Сытость : 10%, Радость : 100%, Деньги : 1000, Знания : 3, PC : нет, Текущая "
          "работа : Дворник(50$ в день), Условие победы : Знания = 100"}},
        {"the PC",
         [&] {
             p.Restore([](TGameState& s) { s.Money = 1600; });
             p.ClickInMainWindow("Button10");
         },
         {"Деньги : 100, PC : есть"}},
        {"a load",
         [&] { p.Press(Qt::Key_L, Qt::ControlModifier); },
         {"День : 12, Сытость : 35%, Радость : 61%, Деньги : 640, Знания : 27, PC : есть, Текущая "
          "работа : Продавец(100$ в день), Условие победы : Деньги = 10 000"}},
    };
    Announced.clear();
    for (const TStep& step : steps) {
        step.act();
        EXPECT_EQ(NoticesSpoken(), step.spoken) << step.what;
    }
    EXPECT_EQ(p.Messages.Shown, std::vector<std::string>{"Мало денег!"});
}

struct TStartCase {
    const char* Name;
    const char* dialogButton; // none: the saved game is named on the command line
    bool withFile;
    const char* spoken;
};
const TStartCase Starts[] = {
    {"AChosenCondition", "Button2", false,
     "День : 1, Сытость : 10%, Радость : 100%, Деньги : 1000, Знания : 3, PC : нет, Текущая "
     "работа : Дворник(50$ в день), Условие победы : Знания = 100"},
    {"ALoadFromTheDialog", "Загрузить игру...", true,
     "День : 12, Сытость : 35%, Радость : 61%, Деньги : 640, Знания : 27, PC : есть, Текущая "
     "работа : Продавец(100$ в день), Условие победы : Деньги = 10 000"},
    {"ACancelledLoad", "Загрузить игру...", false,
     "День : 1, Сытость : 10%, Радость : 100%, Деньги : 1000, Знания : 3, PC : нет, Текущая "
     "работа : Дворник(50$ в день), Условие победы :"},
    {"AGameOnTheCommandLine", nullptr, true,
     "День : 12, Сытость : 35%, Радость : 61%, Деньги : 640, Знания : 27, PC : есть, Текущая "
     "работа : Продавец(100$ в день), Условие победы : Деньги = 10 000"},
};
struct ScreenReaderStart : TAccessibilityRecorder, testing::WithParamInterface<TStartCase> {};

// The first game is spoken whole once its window is on the screen, however it began: a loaded
// game does not sound like a cancelled load. Nothing is spoken before.
TEST_P(ScreenReaderStart, TheFirstGameIsSpokenWholeOnceItsWindowIsUp)
{
    const TStartCase& c = GetParam();
    TTestProgram p;
    if (c.withFile) {
        p.Files.Path = DataFile("example.gaz");
    }
    bool started = false;
    if (c.dialogButton != nullptr) {
        started = p.StartFromDialog(QString::fromUtf8(c.dialogButton));
    } else {
        started = p.Activated(p.Program.Start(DataFile("example.gaz")));
    }
    ASSERT_TRUE(started);
    EXPECT_EQ(NoticesSpoken(), QStringList{QString::fromUtf8(c.spoken)});
}

INSTANTIATE_TEST_SUITE_P(, ScreenReaderStart, testing::ValuesIn(Starts), TRowName());

// While a box is open the game says nothing of its own: a warning that falls due then is said once
// the box has closed and the window has the keyboard again, as it is by then.
TEST_F(ScreenReaderOnRealBoxes, WhatFallsDueWhileABoxIsOpenIsSaidOnceItHasClosed)
{
    p.Restore([](TGameState& s) {
        s.Satiety = 21;
        s.Money = 0;
    });
    Announced.clear();
    QStringList whileOpen;
    p.Script.Then([&](QWidget* box) {
        Activate(box);                                  // as a desktop gives it the keyboard
        p.Time.AdvanceBy(2 * StartIntervals::HungerMs); // to 20, a warning, then to 19
        whileOpen = NoticesSpoken();
        ClickButton(box, "OK");
    });
    p.ClickInMainWindow("Button1");
    EXPECT_EQ(p.Script.Opened.back(), "Brisvale: Мало денег!");
    EXPECT_EQ(whileOpen, QStringList{});
    EXPECT_EQ(NoticesSpoken(), QStringList{});
    Activate(&p.Form1());
    QCoreApplication::processEvents();
    EXPECT_EQ(NoticesSpoken(), QStringList{"Сытость : 19%"});
}

// A menu item hands a screen reader its shortcut where Orca looks for one, as the third part of
// "<mnemonic>;<full sequence>;<shortcut>", with its caption and its check mark.
TEST_F(ScreenReader, AMenuItemGivesItsShortcutWhereAScreenReaderLooksForIt)
{
    p.Press(Qt::Key_F2);
    const auto* menu = p.Form1().findChild<QMenu*>(QStringLiteral("N1"));
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(const_cast<QMenu*>(menu));
    QStringList read;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item->role() != QAccessible::MenuItem) {
            continue;
        }
        QAccessibleActionInterface* action = item->actionInterface();
        ASSERT_NE(action, nullptr) << item->text(QAccessible::Name).toStdString();
        read << item->text(QAccessible::Name) + QLatin1Char('|') +
                    action->keyBindingsForAction(action->actionNames().value(0)).join(u';') +
                    (item->state().checked ? QStringLiteral("|checked") : QString());
    }
    EXPECT_EQ(read, (QStringList{"Новая...|;Ctrl+N;Ctrl+N", "Загрузить...|;Ctrl+L;Ctrl+L",
                                 "Сохранить...|;Ctrl+S;Ctrl+S", "Пауза|;F2;F2|checked",
                                 "Выход|;Ctrl+C;Ctrl+C"}));
}

struct TClosingCase {
    const char* Name;
    const char* offer;
    Qt::Key again;
    const char* next;
};
const TClosingCase Closing[] = {
    {"Button10ThenSpace", "Button10", Qt::Key_Space, "Button3"},
    {"Button10ThenEnter", "Button10", Qt::Key_Return, "Button3"},
    {"Button3ThenSpace", "Button3", Qt::Key_Space, "Button4"},
    {"Button5ThenKeypadEnter", "Button5", Qt::Key_Enter, "Button12"},
    {"Button12ThenSpace", "Button12", Qt::Key_Space, "Button6"},
};
using MainWindowClosingOffer = TGameUnderWay<testing::TestWithParam<TClosingCase>>;

// An offer that closes under the focus leaves it in its place: Space or Enter again takes nothing
// (where Qt would have moved the focus to the next offer), and Tab goes on to the next offer.
TEST_P(MainWindowClosingOffer, AClosingOfferKeepsTheFocusInItsPlace)
{
    const TClosingCase& c = GetParam();
    p.Restore([](TGameState& s) {
        s.Money = 2000;
        s.Knowledge = 70;
    });
    Activate(&p.Form1());
    p.Control(c.offer)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_FALSE(p.Control(c.offer)->isEnabled());
    const TGameState taken = p.State();
    QTest::keyClick(QApplication::focusWidget(), c.again);
    EXPECT_EQ(p.State().Money, taken.Money);
    EXPECT_EQ(p.State().JobLevel, taken.JobLevel);
    EXPECT_EQ(p.State().Joy, taken.Joy);
    EXPECT_TRUE(p.Messages.Shown.empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.Control(c.next));
}

INSTANTIATE_TEST_SUITE_P(, MainWindowClosingOffer, testing::ValuesIn(Closing), TRowName());

} // namespace
} // namespace brisvale::test
