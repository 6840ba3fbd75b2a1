// Unit1: the main window. It owns the game, shows its state, offers the ten player actions, carries
// the clocks' wiring and the menu, and closing it ends the program.
#pragma once

#include "FormDependencies.h"
#include "game/Display.h"
#include "game/Game.h"
#include "game/GameEnding.h"
#include "platform/KeyboardReturn.h"

#include <QMainWindow>

#include <array>
#include <bitset>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace brisvale {

class TFocusKeeper;
class TGauge;
class TSpokenNotice;

// The other windows that the main window opens: the victory-condition dialog at a new game, and the
// about box of the help menu. In the program they are the start-up's own windows.
class IGameWindows {
public:
    virtual ~IGameWindows() = default;

    virtual void ShowVictoryDialog() = 0;
    virtual void ShowAboutBox() = 0;
};

class TForm1 final : public QMainWindow, private IDisplay, private IGameEnding {
    Q_OBJECT

public:
    // Creates the window with the start values and its clocks stopped; it is not shown yet.
    TForm1(const TFormDependencies& dependencies, IGameWindows& windows);
    ~TForm1() override;

    TGame& Game() { return game_; }
    // True once the game has ended: by the exit command, a death, a victory or the dialog's exit.
    bool Ended() const { return game_.Ended(); }

    // The Load command, also run by the victory-condition dialog.
    void LoadGameCommand();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void WireHandlers();

    void FormCreate();
    void Timer1Timer() { game_.DayTick(); }
    void Timer2Timer() { game_.HungerTick(); }
    void Timer3Timer() { game_.BoredomTick(); }
    void Button1Click() { game_.BuyFood(); }
    void Button2Click() { game_.BuyBooks(); }
    void Button10Click() { game_.BuyPC(); }
    void Button6Click() { game_.GoToCinema(); }
    void Button7Click() { game_.GoToDisco(); }
    void Button11Click() { game_.GoToResort(); }
    void Button3Click() { game_.TakeJob(2); }
    void Button4Click() { game_.TakeJob(3); }
    void Button5Click() { game_.TakeJob(4); }
    void Button12Click() { game_.TakeJob(5); }
    void N2Click() { NewGame(); }
    void N3Click() { LoadGameCommand(); }
    void N4Click();
    void N6Click() { game_.TogglePause(); }
    void N8Click() { game_.EndGame(); }
    void N10Click();
    void F10Press();
    void NewGame();
    void SpeakEveryValue(); // every value with its caption, for a player who cannot see them

    // What the screen reader is given when a handler has run: every value that the player's command
    // changed, or after a clock's tick only a gauge that fell to a warning level.
    enum class TWhatIsSpoken { Nothing, EveryChange, WarningsOnly };
    // The values it speaks of, in the window's order, then the pause and a save.
    enum TSpokenValue : std::size_t {
        Day,
        Satiety,
        Joy,
        Money,
        Knowledge,
        PC,
        JobTitle,
        VictoryCondition,
        Pause,
        Saved,
        SpokenValueCount
    };
    // Every value, as F3 and a new game say them.
    static std::bitset<SpokenValueCount> EveryValue();
    // Runs a handler, then speaks what it showed, as much of it as that kind of handler speaks.
    void RunSpeaking(TWhatIsSpoken spoken, const std::function<void()>& handler);
    // A player's command, the menu's or a button's: everything it changed is spoken.
    template <void (TForm1::*Handler)()>
    void AsPlayerCommand()
    {
        RunSpeaking(TWhatIsSpoken::EveryChange, [this] { (this->*Handler)(); });
    }
    // A display has shown a new value; `warning` when a gauge fell to a warning level.
    void NoteShown(TSpokenValue what, bool warning = false);
    // A value as it is spoken, with its caption ("Деньги : 950"); several, joined in order.
    QString SpokenText(TSpokenValue what) const;
    QString SpokenText(std::bitset<SpokenValueCount> what) const;
    // Speaks what is still unspoken, as it is now, once the player can hear it.
    void SpeakUnspoken();

    // IDisplay
    void ShowDay(std::int32_t day) override;
    void ShowSatiety(std::int32_t satiety) override;
    void ShowJoy(std::int32_t joy) override;
    void ShowMoney(std::int32_t money) override;
    void ShowKnowledge(std::int32_t knowledge) override;
    void ShowJobTitle(const std::string& title) override;
    void ShowVictoryCondition(const std::string& condition) override;
    void ShowPCOffer(bool open) override;
    void ShowJobOffer(std::int32_t rung, bool open) override;
    void ShowPauseMark(bool paused) override;

    // IGameEnding
    void CloseGame() override;

    TFormDependencies dependencies_;
    IGameWindows& windows_;
    IClock& Timer1; // the day clock
    IClock& Timer2; // the hunger clock
    IClock& Timer3; // the boredom clock
    TGame game_;
    TKeyboardReturn keyboardReturn_; // after any modal window closes, this window has the keyboard

    QLabel* Label1 = nullptr;        // "День : "
    QLabel* Label2 = nullptr;        // the day
    QLabel* Label3 = nullptr;        // "Сытость : "
    TGauge* Gauge1 = nullptr;        // satiety
    QLabel* Label11 = nullptr;       // "Радость : "
    TGauge* Gauge2 = nullptr;        // joy
    QLabel* Label5 = nullptr;        // "Деньги : "
    QLabel* Label6 = nullptr;        // money
    QLabel* Label7 = nullptr;        // "Знания : "
    QLabel* Label8 = nullptr;        // knowledge
    QLabel* Label13 = nullptr;       // "Условие победы :"
    QLabel* Label14 = nullptr;       // the victory condition, word-wrapped
    QGroupBox* GroupBox1 = nullptr;  // the shop
    QPushButton* Button1 = nullptr;  // food
    QPushButton* Button2 = nullptr;  // books: the window's own, placed inside the shop
    QPushButton* Button10 = nullptr; // the PC
    QGroupBox* GroupBox2 = nullptr;  // the current job
    QLabel* Label9 = nullptr;        // "Текущая работа : "
    QLabel* Label10 = nullptr;       // the job title
    QGroupBox* GroupBox3 = nullptr;  // the job offers
    QPushButton* Button3 = nullptr;  // salesman, rung 2
    QPushButton* Button4 = nullptr;  // manager, rung 3
    QPushButton* Button5 = nullptr;  // accountant, rung 4
    QPushButton* Button12 = nullptr; // director, rung 5
    QGroupBox* GroupBox4 = nullptr;  // entertainment
    QPushButton* Button6 = nullptr;  // cinema
    QPushButton* Button7 = nullptr;  // disco
    QPushButton* Button11 = nullptr; // resort
    std::array<QPushButton*, JobOfferCount> offerButtons_{}; // Button3, 4, 5, 12 by rung
    TFocusKeeper* focusKeeper_ = nullptr; // holds the focus of an offer that closes
    TSpokenNotice* notice_ = nullptr;
    TWhatIsSpoken speaking_ = TWhatIsSpoken::Nothing;
    std::bitset<SpokenValueCount> shown_; // shown by the handler that runs, to be spoken after it
    std::bitset<SpokenValueCount>
        unspoken_; // due to be spoken, but not yet heard: a box or dialog was open
    bool pauseShown_ = false;
    QString savedName_; // the file of the last save

    QMenu* N1 = nullptr;    // "Игра"
    QAction* N2 = nullptr;  // "Новая..."
    QAction* N3 = nullptr;  // "Загрузить..."
    QAction* N4 = nullptr;  // "Сохранить..."
    QAction* N5 = nullptr;  // separator
    QAction* N6 = nullptr;  // "Пауза", checked while paused
    QAction* N7 = nullptr;  // separator
    QAction* N8 = nullptr;  // "Выход"
    QMenu* N9 = nullptr;    // "Справка"
    QAction* N10 = nullptr; // "О программе..."

    QAction* valuesKey_ = nullptr; // F3, not in the menu: speaks every value
    QAction* menuKey_ = nullptr;   // F10, not in the menu: opens it
};

} // namespace brisvale
