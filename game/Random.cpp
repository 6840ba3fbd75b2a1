// The program's random generator: an LCG with full period 2^32, drawn by its high bits.
#include "Random.h"

#include <utility>

namespace brisvale {

TLinearRandom::TLinearRandom(std::function<std::uint32_t()> seedSource)
    : seedSource_(std::move(seedSource))
{}

std::int32_t TLinearRandom::Below(std::int32_t n)
{
    // Increment 1 with a multiplier of 1 mod 4 gives the full period, and takes state 0 to 1,
    // whose scaled value is 0: the first draw after start is 0.
    state_ = state_ * 1664525u + 1u;
    if (n <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>((std::uint64_t{state_} * static_cast<std::uint64_t>(n)) >> 32);
}

void TLinearRandom::Reseed()
{
    state_ = seedSource_();
}

} // namespace brisvale
