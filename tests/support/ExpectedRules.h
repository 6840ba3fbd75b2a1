// The texts and numbers of the rules as the player meets them, written out here once: the tests
// compare the game's own tables, and the windows that show them, with these, so that a wrong title,
// price or threshold in a table fails instead of being copied into the expectation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brisvale::test::Expected {

struct TRung {
    std::int32_t Level;
    std::string_view Title; // also the caption of its offer
    std::int32_t Wage;
    std::int32_t KnowledgeNeeded;
    std::string_view Hint; // of its offer; the start job has none
    std::optional<std::int32_t> HungerMs;
    std::optional<std::int32_t> BoredomMs; // what the day tick sets; nothing: left as is
};

// clang-format off
inline constexpr std::array<TRung, 5> Ladder{{
    {1, "Дворник(50$ в день)",    50,  0,  "",                  std::nullopt, std::nullopt},
    {2, "Продавец(100$ в день)",  100, 20, "Нужно знаний - 20", 4000,         std::nullopt},
    {3, "Менеджер(180$ в день)",  180, 30, "Нужно знаний - 30", 3000,         2000},
    {4, "Бухгалтер(300$ в день)", 300, 50, "Нужно знаний - 50", std::nullopt, std::nullopt},
    {5, "Директор(500$ в день)",  500, 70, "Нужно знаний - 70", 2000,         1500},
}};
// clang-format on

inline constexpr std::string_view StartJobTitle = Ladder[0].Title;

struct TPurchase {
    std::string_view Name;    // names the test row
    std::string_view Caption; // of its button
    std::int32_t Price;
    std::int32_t Amount; // what it adds to satiety, knowledge or joy; the PC's joy comes by day
};

// clang-format off
inline constexpr TPurchase Food  {"Food",   "Еда - 50$",                       50,   10};
inline constexpr TPurchase Books {"Books",  "Книги(знания +1) - 100$",         100,  1};
inline constexpr TPurchase PC    {"PC",     "PC (радость +10 в день) - 1500$", 1500, 0};
inline constexpr TPurchase Cinema{"Cinema", "Кино(радость +30) - 100$",        100,  30};
inline constexpr TPurchase Disco {"Disco",  "Дискотека(радость +50) - 150$",   150,  50};
inline constexpr TPurchase Resort{"Resort", "Курорт(радость +100) - 250$",     250,  100};
// clang-format on
inline constexpr std::array<TPurchase, 6> Purchases{Food, Books, PC, Cinema, Disco, Resort};
inline constexpr std::int32_t PCJoyPerDay = 10;

inline constexpr std::string_view NotEnoughMoney = "Мало денег!";
inline constexpr std::string_view NotEnoughKnowledge = "Мало знаний!";
inline constexpr std::string_view DiedOfHunger = "Ваш персонаж умер от голода!!!";
inline constexpr std::string_view DiedOfBoredom = "Ваш персонаж умер от скуки!!!";
inline constexpr std::string_view Victory = "Победа!";

// The day's events: the number drawn from 0..14 that brings each, and its message.
inline constexpr std::int32_t EventRange = 15;
inline constexpr std::int32_t JoyEventNumber = 3;
inline constexpr std::int32_t TheftNumber = 6;
inline constexpr std::int32_t LotteryNumber = 8;
inline constexpr std::int32_t SatietyEventNumber = 10;
inline constexpr std::string_view Hamster = "Умер ваш домашний хомяк :-( Радость -30";
inline constexpr std::string_view Football =
    "Ваша любимая футбольная команда проиграла :-( Радость -5";
inline constexpr std::string_view Theft = "У вас украли кошелёк :-( "; // then the amount
inline constexpr std::string_view Lottery = "Вы выиграли в лотерею :-) +100$";
inline constexpr std::string_view Famine = "В городе голод... :-( Голод -5";
inline constexpr std::string_view Fridge = "Все продукты в холодильнике испортитлись :-( Голод -1";

// The three conditions, in the order of their buttons.
inline constexpr std::array<std::string_view, 3> VictoryConditions{
    "Деньги = 10 000", "Знания = 100", "Работа = Директор"};

// The clocks' intervals when they are created.
inline constexpr std::int32_t DayMs = 15000;
inline constexpr std::int32_t HungerMs = 5000;
inline constexpr std::int32_t BoredomMs = 3000;

} // namespace brisvale::test::Expected
