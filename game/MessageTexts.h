// The texts of the game's own messages, which its message box shows.
#pragma once

#include <string_view>

namespace brisvale::MessageTexts {

inline constexpr std::string_view NotEnoughMoney = "Мало денег!";
inline constexpr std::string_view NotEnoughKnowledge = "Мало знаний!";
inline constexpr std::string_view DiedOfHunger = "Ваш персонаж умер от голода!!!";
inline constexpr std::string_view DiedOfBoredom = "Ваш персонаж умер от скуки!!!";
inline constexpr std::string_view Victory = "Победа!";

} // namespace brisvale::MessageTexts
