// Unit1: the main window's controls, menu and wiring to the rules.
#include "Unit1.h"

#include "Controls.h"
#include "game/JobLadder.h"
#include "game/Purchases.h"
#include "platform/Application.h"
#include "platform/DefaultHandler.h"
#include "platform/FocusKeeper.h"
#include "platform/Gauge.h"
#include "platform/MenuItems.h"
#include "platform/Shutdown.h"
#include "platform/SpokenNotice.h"
#include "platform/Text.h"
#include "platform/WindowFont.h"
#include "savegame/SaveCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>

#include <string_view>
#include <utility>

namespace brisvale {
namespace {

// The window's client area, below the menu bar.
constexpr int ClientWidth = 426;
constexpr int ClientHeight = 304;

QString Decimal(std::int32_t value)
{
    return ToQString(DecimalText(value));
}

TGauge* PlaceGauge(QWidget* parent, const char* name, int left, int top, const QLabel* caption)
{
    auto* gauge = new TGauge(parent);
    gauge->setObjectName(QString::fromLatin1(name));
    gauge->setGeometry(left, top, 129, 17);
    gauge->setAccessibleName(AccessibleNameOf(caption->text()));
    return gauge;
}

// A value as a screen reader says it: the caption that stands before it and the value
// ("Деньги : 1000", "Сытость : 10%").
QString WithCaption(const QString& caption, const QString& value)
{
    return (caption.trimmed() + QLatin1Char(' ') + value).trimmed();
}

QString WithCaption(const QLabel* caption, const QString& value)
{
    return WithCaption(caption->text(), value);
}

// What is said of the PC, which the window shows only by its offer, and of a save.
constexpr std::string_view PCCaption = "PC :";
constexpr std::string_view PCOwned = "есть";
constexpr std::string_view PCNotOwned = "нет";
constexpr std::string_view SavedCaption = "Игра сохранена :";

// The name of a value label is the value with its caption. The label has no text of its own to
// read, and a new name reaches the screen reader as a name change.
void NameAfterCaption(QLabel* value, const QLabel* caption)
{
    const QString name = WithCaption(caption, value->text());
    if (value->accessibleName() != name) {
        value->setAccessibleName(name);
    }
}

QLabel* ValueLabel(QWidget* parent, const char* name, int left, int top, const QLabel* caption)
{
    QLabel* label = AutoSizeLabel(parent, name, left, top, LabelHeight);
    NameAfterCaption(label, caption);
    return label;
}

QPushButton* OfferButton(QWidget* parent, const char* name, int top, std::int32_t rung)
{
    const TJobRung& job = *FindRung(rung);
    QPushButton* button = PlaceButton(parent, name, 8, top, 169, 25, ToQString(job.Title));
    button->setToolTip(ToQString(job.Hint)); // the only controls with a hint
    return button;
}

// The values at which a clock's tick that brings a gauge down is spoken: low enough to matter, rare
// enough not to drown the game, and every point of the last five.
bool FellToWarningLevel(int before, int after)
{
    return after < before && (after == 20 || after == 10 || (after > 0 && after <= 5));
}

} // namespace

TForm1::TForm1(const TFormDependencies& dependencies, IGameWindows& windows)
    : dependencies_(dependencies),
      windows_(windows),
      Timer1(dependencies.DayClock),
      Timer2(dependencies.HungerClock),
      Timer3(dependencies.BoredomClock),
      game_(TGamePorts{dependencies, *this, *this}),
      keyboardReturn_(*this, dependencies.Shutdown)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    // A system menu and a minimize box, but no maximize box: the window has one size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    CreateControls();
    CreateMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(this);
    WireHandlers();
    FormCreate();
}

TForm1::~TForm1()
{
    // No tick may reach a window that is going away.
    for (IClock* clock : {&Timer1, &Timer2, &Timer3}) {
        clock->SetEnabled(false);
        clock->SetOnTick({});
    }
    dependencies_.Shutdown.Begin();
}

void TForm1::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    Label1 = AutoSizeLabel(client, "Label1", 8, 8, LabelHeight, QStringLiteral("День : "));
    Label2 = ValueLabel(client, "Label2", 48, 8, Label1);
    Label3 = AutoSizeLabel(client, "Label3", 8, 32, LabelHeight, QStringLiteral("Сытость : "));
    Gauge1 = PlaceGauge(client, "Gauge1", 64, 32, Label3);
    Label11 = AutoSizeLabel(client, "Label11", 8, 56, LabelHeight, QStringLiteral("Радость : "));
    Gauge2 = PlaceGauge(client, "Gauge2", 64, 56, Label11);
    Label5 = AutoSizeLabel(client, "Label5", 8, 80, LabelHeight, QStringLiteral("Деньги : "));
    Label6 = ValueLabel(client, "Label6", 56, 80, Label5);
    Label7 = AutoSizeLabel(client, "Label7", 8, 104, LabelHeight, QStringLiteral("Знания : "));
    Label8 = ValueLabel(client, "Label8", 56, 104, Label7);
    Label13 =
        AutoSizeLabel(client, "Label13", 8, 120, LabelHeight, QStringLiteral("Условие победы :"));
    Label14 = WrappedLabel(client, "Label14", 104, 120, 97, 33);
    NameAfterCaption(Label14, Label13);

    GroupBox1 = PlaceGroupBox(client, "GroupBox1", 200, 8, 225, 113, QStringLiteral("Магазин"));
    Button1 = PlaceButton(GroupBox1, "Button1", 8, 16, 209, 25, ToQString(Purchases::Food.Caption));
    Button10 = PlaceButton(GroupBox1, "Button10", 8, 80, 209, 25, ToQString(Purchases::PC.Caption));
    // Between food and the PC, at the window's 208, 56, and in the shop: a screen reader going from
    // books to the PC then stays in the shop, rather than leaving it and naming it again.
    Button2 =
        PlaceButton(GroupBox1, "Button2", 8, 48, 209, 25, ToQString(Purchases::Books.Caption));

    GroupBox2 = PlaceGroupBox(client, "GroupBox2", 200, 128, 225, 41, QStringLiteral("Работа"));
    Label9 =
        AutoSizeLabel(GroupBox2, "Label9", 8, 16, LabelHeight, QStringLiteral("Текущая работа : "));
    // At 100, right after its caption rather than four pixels on: so that the longest title,
    // "Менеджер(180$ в день)", shows whole inside the box in the fallback font too.
    Label10 = ValueLabel(GroupBox2, "Label10", 100, 16, Label9);

    GroupBox3 = PlaceGroupBox(client, "GroupBox3", 8, 152, 185, 145, QStringLiteral("Вакансии"));
    Button3 = OfferButton(GroupBox3, "Button3", 16, 2);
    Button4 = OfferButton(GroupBox3, "Button4", 48, 3);
    Button5 = OfferButton(GroupBox3, "Button5", 80, 4);
    Button12 = OfferButton(GroupBox3, "Button12", 112, 5);
    offerButtons_ = {Button3, Button4, Button5, Button12};

    GroupBox4 =
        PlaceGroupBox(client, "GroupBox4", 200, 176, 225, 121, QStringLiteral("Развлечения"));
    Button6 =
        PlaceButton(GroupBox4, "Button6", 8, 16, 209, 25, ToQString(Purchases::Cinema.Caption));
    Button7 =
        PlaceButton(GroupBox4, "Button7", 8, 48, 209, 25, ToQString(Purchases::Disco.Caption));
    Button11 =
        PlaceButton(GroupBox4, "Button11", 8, 80, 209, 25, ToQString(Purchases::Resort.Caption));

    // The keyboard goes through the offers as they stand on the screen: the shop from top to
    // bottom, the job offers, then the entertainment.
    QWidget* order[] = {Button1, Button2,  Button10, Button3, Button4,
                        Button5, Button12, Button6,  Button7, Button11};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    focusKeeper_ = new TFocusKeeper(client);
    notice_ = new TSpokenNotice(client, [this] { SpeakUnspoken(); });
}

void TForm1::CreateMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [](QMenu* menu, const char* name, const QString& caption,
                         const QKeySequence& shortcut) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto submenu = [bar, this](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->setFont(font()); // a popup is a window of its own and would not inherit it
        return menu;
    };

    SpeakMenuShortcuts();
    N1 = submenu("N1", QStringLiteral("Игра"));
    N2 = item(N1, "N2", QStringLiteral("Новая..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    N3 = item(N1, "N3", QStringLiteral("Загрузить..."), QKeySequence(Qt::CTRL | Qt::Key_L));
    N4 = item(N1, "N4", QStringLiteral("Сохранить..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    N5 = separator(N1, "N5");
    N6 = item(N1, "N6", QStringLiteral("Пауза"), QKeySequence(Qt::Key_F2));
    N6->setCheckable(true);
    N7 = separator(N1, "N7");
    // Ctrl+C is the exit command of this game, not Copy.
    N8 = item(N1, "N8", QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_C));
    N9 = submenu("N9", QStringLiteral("Справка"));
    // F1 opens the about box: there is no help file.
    N10 = item(N9, "N10", QStringLiteral("О программе..."), QKeySequence(Qt::Key_F1));

    valuesKey_ = new QAction(this);
    valuesKey_->setObjectName(QStringLiteral("ValuesKey"));
    valuesKey_->setShortcut(QKeySequence(Qt::Key_F3));
    valuesKey_->setShortcutContext(Qt::WindowShortcut);
    addAction(valuesKey_);

    // F10 opens the menu, as Alt does: the key a keyboard player expects for a menu bar.
    menuKey_ = new QAction(this);
    menuKey_->setObjectName(QStringLiteral("MenuKey"));
    menuKey_->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey_->setShortcutContext(Qt::WindowShortcut);
    addAction(menuKey_);
}

void TForm1::WireHandlers()
{
    TDefaultHandler& guard = dependencies_.Guard;
    const auto ticked = [this](void (TForm1::*tick)()) {
        return [this, tick] {
            RunSpeaking(TWhatIsSpoken::WarningsOnly, [this, tick] { (this->*tick)(); });
        };
    };
    Timer1.SetOnTick(guard.Guarded(ticked(&TForm1::Timer1Timer)));
    Timer2.SetOnTick(guard.Guarded(ticked(&TForm1::Timer2Timer)));
    Timer3.SetOnTick(guard.Guarded(ticked(&TForm1::Timer3Timer)));

    const auto clicked = &QPushButton::clicked;
    Wire(guard, Button1, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button1Click>);
    Wire(guard, Button2, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button2Click>);
    Wire(guard, Button10, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button10Click>);
    Wire(guard, Button6, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button6Click>);
    Wire(guard, Button7, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button7Click>);
    Wire(guard, Button11, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button11Click>);
    Wire(guard, Button3, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button3Click>);
    Wire(guard, Button4, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button4Click>);
    Wire(guard, Button5, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button5Click>);
    Wire(guard, Button12, clicked, this, &TForm1::AsPlayerCommand<&TForm1::Button12Click>);

    const auto triggered = &QAction::triggered;
    Wire(guard, N2, triggered, this, &TForm1::AsPlayerCommand<&TForm1::N2Click>);
    Wire(guard, N3, triggered, this, &TForm1::AsPlayerCommand<&TForm1::N3Click>);
    Wire(guard, N4, triggered, this, &TForm1::AsPlayerCommand<&TForm1::N4Click>);
    Wire(guard, N6, triggered, this, &TForm1::AsPlayerCommand<&TForm1::N6Click>);
    Wire(guard, N8, triggered, this, &TForm1::N8Click);
    Wire(guard, N10, triggered, this, &TForm1::N10Click);
    Wire(guard, valuesKey_, triggered, this, &TForm1::SpeakEveryValue);
    Wire(guard, menuKey_, triggered, this, &TForm1::F10Press);
}

void TForm1::RunSpeaking(TWhatIsSpoken spoken, const std::function<void()>& handler)
{
    // A tick that runs inside the loop of a box or dialog this handler opened speaks its own changes.
    const auto outer = std::make_pair(std::exchange(speaking_, spoken), std::exchange(shown_, {}));
    const auto restore = qScopeGuard([this, &outer] { std::tie(speaking_, shown_) = outer; });
    handler();
    unspoken_ |= shown_;
    SpeakUnspoken();
}

void TForm1::SpeakUnspoken()
{
    if (notice_->Hearable()) {
        notice_->Tell(SpokenText(std::exchange(unspoken_, {})));
    }
}

void TForm1::NoteShown(TSpokenValue what, bool warning)
{
    if (speaking_ == TWhatIsSpoken::EveryChange ||
        (speaking_ == TWhatIsSpoken::WarningsOnly && warning)) {
        shown_.set(what);
    }
}

QString TForm1::SpokenText(TSpokenValue what) const
{
    switch (what) {
    case Day:
        return Label2->accessibleName();
    case Satiety:
        return WithCaption(Label3, Gauge1->text());
    case Joy:
        return WithCaption(Label11, Gauge2->text());
    case Money:
        return Label6->accessibleName();
    case Knowledge:
        return Label8->accessibleName();
    case PC:
        return WithCaption(ToQString(PCCaption),
                           ToQString(Button10->isEnabled() ? PCNotOwned : PCOwned));
    case JobTitle:
        return Label10->accessibleName();
    case VictoryCondition:
        return Label14->accessibleName();
    case Pause:
        // The pause item's caption, and the same words once it is lifted.
        return N6->isChecked() ? N6->text() : N6->text() + QStringLiteral(" снята");
    case Saved:
        return WithCaption(ToQString(SavedCaption), savedName_);
    case SpokenValueCount:
        break;
    }
    return {};
}

QString TForm1::SpokenText(std::bitset<SpokenValueCount> what) const
{
    QStringList parts;
    for (std::size_t i = 0; i < SpokenValueCount; ++i) {
        if (what.test(i)) {
            parts.append(SpokenText(static_cast<TSpokenValue>(i)));
        }
    }
    return parts.join(QStringLiteral(", "));
}

std::bitset<TForm1::SpokenValueCount> TForm1::EveryValue()
{
    return std::bitset<SpokenValueCount>().set().reset(Pause).reset(Saved);
}

void TForm1::SpeakEveryValue()
{
    unspoken_ |= EveryValue();
    SpeakUnspoken();
}

void TForm1::FormCreate()
{
    game_.ResetToStart();
    // The first game, chosen or loaded before the window is on the screen, is spoken whole once the
    // player can hear it.
    unspoken_ = EveryValue();
}

void TForm1::NewGame()
{
    game_.StopClocks();
    game_.ResetToStart();
    windows_.ShowVictoryDialog(); // its closing starts the clocks again
}

void TForm1::LoadGameCommand()
{
    LoadGame(game_, dependencies_.Files);
}

void TForm1::N4Click()
{
    if (const auto path = SaveGame(game_, dependencies_.Files)) {
        savedName_ = QString::fromStdU16String(path->filename().u16string());
        NoteShown(Saved);
    }
}

void TForm1::F10Press()
{
    // As Alt pressed and let go alone: the menu bar takes the keyboard with its first menu chosen,
    // and Escape gives the focus back to the offer that had it. (Choosing the menu from here would
    // leave the focus on the menu bar, and the offers' keys with it.)
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QCoreApplication::sendEvent(this, &release);
}

void TForm1::N10Click()
{
    windows_.ShowAboutBox();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The close box and Alt+F4 are the exit command; closing after the end of the game is not.
    if (!dependencies_.Shutdown.Started()) {
        dependencies_.Guard.Run([this] { game_.EndGame(); });
    }
    event->accept();
}

void TForm1::CloseGame()
{
    // Every box and dialog still open closes, and no further one opens.
    dependencies_.Shutdown.Begin();
    close();
}

void TForm1::ShowDay(std::int32_t day)
{
    SetAutoSizeText(Label2, Decimal(day));
    NameAfterCaption(Label2, Label1);
    NoteShown(Day);
}

void TForm1::ShowSatiety(std::int32_t satiety)
{
    const int before = Gauge1->value();
    Gauge1->SetProgress(satiety);
    NoteShown(Satiety, FellToWarningLevel(before, Gauge1->value()));
}

void TForm1::ShowJoy(std::int32_t joy)
{
    const int before = Gauge2->value();
    Gauge2->SetProgress(joy);
    NoteShown(Joy, FellToWarningLevel(before, Gauge2->value()));
}

void TForm1::ShowMoney(std::int32_t money)
{
    SetAutoSizeText(Label6, Decimal(money));
    NameAfterCaption(Label6, Label5);
    NoteShown(Money);
}

void TForm1::ShowKnowledge(std::int32_t knowledge)
{
    SetAutoSizeText(Label8, Decimal(knowledge));
    NameAfterCaption(Label8, Label7);
    NoteShown(Knowledge);
}

void TForm1::ShowJobTitle(const std::string& title)
{
    SetAutoSizeText(Label10, ToQString(title));
    NameAfterCaption(Label10, Label9);
    NoteShown(JobTitle);
}

void TForm1::ShowVictoryCondition(const std::string& condition)
{
    Label14->setText(ToQString(condition));
    NameAfterCaption(Label14, Label13);
    NoteShown(VictoryCondition);
}

void TForm1::ShowPCOffer(bool open)
{
    NoteShown(PC);
    if (open) {
        Button10->setEnabled(true);
    } else {
        focusKeeper_->Disable(Button10);
    }
}

void TForm1::ShowJobOffer(std::int32_t rung, bool open)
{
    QPushButton* offer = offerButtons_.at(OfferIndex(rung));
    if (open) {
        offer->setEnabled(true);
    } else {
        focusKeeper_->Disable(offer);
    }
}

void TForm1::ShowPauseMark(bool paused)
{
    N6->setChecked(paused);
    // A game that starts again unpaused says nothing of it. The item checks itself when it is
    // chosen, so what was shown is kept apart.
    if (std::exchange(pauseShown_, paused) != paused) {
        NoteShown(Pause);
    }
}

} // namespace brisvale
