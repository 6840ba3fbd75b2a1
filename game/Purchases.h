// The six things money buys: caption of the offer, price and what it gives.
#pragma once

#include <cstdint>
#include <string_view>

namespace brisvale {

enum class TPurchaseEffect { Satiety, Knowledge, PC, Joy };

struct TPurchase {
    std::string_view Caption; // caption of the offer's button
    std::int32_t Price;
    TPurchaseEffect Effect;
    std::int32_t Amount; // added to the value the effect names; unused for the PC
};

namespace Purchases {
inline constexpr TPurchase Food{"Еда - 50$", 50, TPurchaseEffect::Satiety, 10};
inline constexpr TPurchase Books{"Книги(знания +1) - 100$", 100, TPurchaseEffect::Knowledge, 1};
inline constexpr TPurchase PC{"PC (радость +10 в день) - 1500$", 1500, TPurchaseEffect::PC, 0};
inline constexpr TPurchase Cinema{"Кино(радость +30) - 100$", 100, TPurchaseEffect::Joy, 30};
inline constexpr TPurchase Disco{"Дискотека(радость +50) - 150$", 150, TPurchaseEffect::Joy, 50};
inline constexpr TPurchase Resort{"Курорт(радость +100) - 250$", 250, TPurchaseEffect::Joy, 100};
} // namespace Purchases

inline constexpr std::int32_t PCJoyPerDay = 10; // what the PC adds at every day tick

} // namespace brisvale
