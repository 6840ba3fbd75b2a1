// Hand-written fakes of the rules' seams: a display and a message box that write into one shared
// log (so a test sees what was shown before a message opened), a scripted generator and an ending spy.
#pragma once

#include "game/Display.h"
#include "game/GameEnding.h"
#include "game/MessageBox.h"
#include "game/Random.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace brisvale::test {

using TLog = std::vector<std::string>;

// Keeps the last value of every display and logs each update as "Money=1050", "JobOffer3=off".
class TRecordingDisplay final : public IDisplay {
public:
    explicit TRecordingDisplay(TLog& log) : log_(log) {}

    void ShowDay(std::int32_t v) override
    {
        Day = v;
        Note("Day", v);
    }
    void ShowSatiety(std::int32_t v) override
    {
        Satiety = v;
        Note("Satiety", v);
    }
    void ShowJoy(std::int32_t v) override
    {
        Joy = v;
        Note("Joy", v);
    }
    void ShowMoney(std::int32_t v) override
    {
        Money = v;
        Note("Money", v);
    }
    void ShowKnowledge(std::int32_t v) override
    {
        Knowledge = v;
        Note("Knowledge", v);
    }
    void ShowJobTitle(const std::string& v) override
    {
        JobTitle = v;
        log_.push_back("JobTitle=" + v);
    }
    void ShowVictoryCondition(const std::string& v) override
    {
        VictoryCondition = v;
        log_.push_back("VictoryCondition=" + v);
    }
    void ShowPCOffer(bool open) override
    {
        PCOfferOpen = open;
        log_.push_back(OnOff("PCOffer", open));
    }
    void ShowJobOffer(std::int32_t rung, bool open) override
    {
        JobOfferOpen.at(static_cast<std::size_t>(rung - 2)) = open;
        log_.push_back(OnOff("JobOffer" + std::to_string(rung), open));
    }
    void ShowPauseMark(bool paused) override
    {
        PauseMark = paused;
        log_.push_back(OnOff("Pause", paused));
    }

    std::int32_t Day = -1, Satiety = -1, Joy = -1, Money = -1, Knowledge = -1;
    std::string JobTitle = "?", VictoryCondition = "?";
    bool PCOfferOpen = false, PauseMark = false;
    std::array<bool, 4> JobOfferOpen{};

private:
    void Note(const char* name, std::int32_t v)
    {
        log_.push_back(std::string(name) + "=" + std::to_string(v));
    }
    static std::string OnOff(const std::string& name, bool on)
    {
        return name + (on ? "=on" : "=off");
    }

    TLog& log_;
};

// Logs "Message: <text>" and, while the box is "open", runs WhileOpen (a test lets virtual time pass
// there, as the program's modal loop would).
class TRecordingMessages final : public IMessageBox {
public:
    explicit TRecordingMessages(TLog& log) : log_(log) {}

    void ShowMessage(const std::string& text) override
    {
        Shown.push_back(text);
        log_.push_back("Message: " + text);
        if (WhileOpen) {
            WhileOpen(text);
        }
    }

    std::vector<std::string> Shown;
    std::function<void(const std::string&)> WhileOpen;

private:
    TLog& log_;
};

// Draws come from a script, in order; once it is used up, every draw is 0 (no event). Calls are
// logged as "Below(15)" and "Reseed".
class TScriptedRandom final : public IRandom {
public:
    std::int32_t Below(std::int32_t n) override
    {
        Calls.push_back("Below(" + std::to_string(n) + ")");
        if (Script.empty()) {
            return 0;
        }
        const std::int32_t value = Script.front();
        Script.pop_front();
        return value;
    }
    void Reseed() override { Calls.push_back("Reseed"); }

    std::deque<std::int32_t> Script;
    std::vector<std::string> Calls;
};

class TEndingSpy final : public IGameEnding {
public:
    explicit TEndingSpy(TLog& log) : log_(log) {}
    void CloseGame() override
    {
        ++Closed;
        log_.push_back("CloseGame");
    }
    int Closed = 0;

private:
    TLog& log_;
};

} // namespace brisvale::test
