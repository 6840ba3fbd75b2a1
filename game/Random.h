// The random generator of the day's events, and the one the program uses.
#pragma once

#include <cstdint>
#include <functional>

namespace brisvale {

class IRandom {
public:
    virtual ~IRandom() = default;

    // A uniform integer in 0..n-1; 0 whenever n is 0 or less.
    virtual std::int32_t Below(std::int32_t n) = 0;
    // Sets the state from the seed source (in the program, a high-resolution clock).
    virtual void Reseed() = 0;
};

// A 32-bit linear congruential generator. Its state starts at zero, so the first draw of a run,
// before any reseed, is 0 whatever n is. Each reseed takes its state from the seed source that start-up
// hands it (in the program, a high-resolution clock).
class TLinearRandom final : public IRandom {
public:
    explicit TLinearRandom(std::function<std::uint32_t()> seedSource);

    std::int32_t Below(std::int32_t n) override;
    void Reseed() override;

private:
    std::function<std::uint32_t()> seedSource_;
    std::uint32_t state_ = 0;
};

} // namespace brisvale
