// The day's random events: the number drawn for each, its effect and its message.
#pragma once

#include <cstdint>
#include <string_view>

namespace brisvale {

inline constexpr std::int32_t EventRange = 15; // the day's number is drawn from 0..14

// A loss that hits hard above a threshold and lightly at or below it.
struct TLossEvent {
    std::int32_t Number;
    std::int32_t HardAbove;
    std::int32_t HardLoss;
    std::string_view HardMessage;
    std::int32_t LightLoss;
    std::string_view LightMessage;
};

namespace Events {
// clang-format off: each event's number, threshold, hard loss and message, then its light loss and
// message below them
inline constexpr TLossEvent JoyLoss{3,  30,
                                    30, "Умер ваш домашний хомяк :-( Радость -30",
                                    5,  "Ваша любимая футбольная команда проиграла :-( Радость -5"};
inline constexpr TLossEvent SatietyLoss{
    10, 5,
    5,  "В городе голод... :-( Голод -5",
    1,  "Все продукты в холодильнике испортитлись :-( Голод -1"};
// clang-format on

inline constexpr std::int32_t TheftNumber = 6;
// Followed directly by the stolen amount in decimal.
inline constexpr std::string_view TheftMessage = "У вас украли кошелёк :-( ";

inline constexpr std::int32_t LotteryNumber = 8;
inline constexpr std::int32_t LotteryWin = 100;
inline constexpr std::string_view LotteryMessage = "Вы выиграли в лотерею :-) +100$";
} // namespace Events

} // namespace brisvale
