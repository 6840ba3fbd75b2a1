// The record of one game: every value the player sees, saves and loads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brisvale {

// A value held by a 0..100 gauge. Every assignment goes through the one clamp below, so satiety and
// joy can never leave the gauge's range: 95 + 10 stores 100, 3 - 5 stores 0.
class TGaugeValue {
public:
    static constexpr std::int32_t Min = 0;
    static constexpr std::int32_t Max = 100;

    constexpr TGaugeValue(std::int64_t value = Min) : value_(Clamp(value)) {}
    constexpr operator std::int32_t() const { return value_; }

private:
    static constexpr std::int32_t Clamp(std::int64_t value)
    {
        return value < Min ? Min : value > Max ? Max : static_cast<std::int32_t>(value);
    }

    std::int32_t value_;
};

// Money, knowledge and the day count saturate at the 32-bit bounds instead of wrapping: a saved game
// may hold money of 2147483647, and the next wage must leave it there.
std::int32_t AddSaturated(std::int32_t value, std::int64_t delta);

// Plain decimal, as every number is shown and saved: a minus sign, no leading zeros, no grouping.
std::string DecimalText(std::int32_t value);

inline constexpr std::size_t JobOfferCount = 4; // the offers of rungs 2, 3, 4 and 5

struct TGameState {
    std::int32_t Day = 1;
    TGaugeValue Satiety = 10;
    TGaugeValue Joy = 100;
    std::int32_t Money = 1000;
    std::int32_t Knowledge = 3;
    std::int32_t JobLevel = 1;    // rung of the job ladder; a saved game may hold any value
    std::string JobTitle;         // UTF-8; only shown and saved, the level decides the rest
    std::string VictoryCondition; // UTF-8 caption of the chosen condition, empty when none
    bool HasPC = false;           // the PC offer is open exactly while this is false
    std::array<bool, JobOfferCount> JobOfferOpen{true, true, true, true};

    TGameState();

    // The offer flag of a rung 2..5.
    bool& OfferOpen(std::int32_t rung);
    bool OfferOpen(std::int32_t rung) const;
};

} // namespace brisvale
