// The three ways to win, each known by the exact caption the player chose it by.
#pragma once

#include "GameState.h"
#include "JobLadder.h"

#include <array>
#include <string_view>

namespace brisvale {

struct TVictoryCondition {
    std::string_view Text;              // caption of its button, and the saved condition line
    bool (*Reached)(const TGameState&); // tested at every day tick
};

inline constexpr std::array<TVictoryCondition, 3> VictoryConditions{{
    {"Деньги = 10 000", [](const TGameState& s) { return s.Money >= 10000; }},
    // Exactly 100: a player who passes 100 between two day ticks can no longer win this way.
    {"Знания = 100", [](const TGameState& s) { return s.Knowledge == 100; }},
    {"Работа = Директор", [](const TGameState& s) { return s.JobLevel == LastRung; }},
}};

} // namespace brisvale
