// The arithmetic that keeps a game's numbers in range, their decimal text, the job title a game
// starts with and the offers by rung.
#include "GameState.h"

#include "JobLadder.h"

#include <algorithm>
#include <limits>

namespace brisvale {

std::int32_t AddSaturated(std::int32_t value, std::int64_t delta)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // delta is at most a 32-bit value here, so the sum cannot overflow 64 bits.
    return static_cast<std::int32_t>(std::clamp(std::int64_t{value} + delta, lo, hi));
}

std::string DecimalText(std::int32_t value)
{
    return std::to_string(value);
}

TGameState::TGameState() : JobTitle(JobLadder.front().Title)
{}

bool& TGameState::OfferOpen(std::int32_t rung)
{
    return JobOfferOpen.at(OfferIndex(rung));
}

bool TGameState::OfferOpen(std::int32_t rung) const
{
    return JobOfferOpen.at(OfferIndex(rung));
}

} // namespace brisvale
