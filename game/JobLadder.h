// The five rungs of the career: title, wage, knowledge needed and the clock speeds each one sets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brisvale {

struct TJobRung {
    std::int32_t Level;
    std::string_view Title;       // also the caption of the rung's offer
    std::int32_t Wage;            // paid at every day tick
    std::int32_t KnowledgeNeeded; // to take the offer; the start job has no offer
    std::string_view Hint;        // shown on the offer; empty for the start job
    // What the day tick sets the hunger and boredom clocks to; nothing means "leave as is".
    std::optional<std::int32_t> HungerIntervalMs;
    std::optional<std::int32_t> BoredomIntervalMs;
};

inline constexpr std::array<TJobRung, 5> JobLadder{{
    {1, "Дворник(50$ в день)", 50, 0, "", std::nullopt, std::nullopt},
    {2, "Продавец(100$ в день)", 100, 20, "Нужно знаний - 20", 4000, std::nullopt},
    {3, "Менеджер(180$ в день)", 180, 30, "Нужно знаний - 30", 3000, 2000},
    {4, "Бухгалтер(300$ в день)", 300, 50, "Нужно знаний - 50", std::nullopt, std::nullopt},
    {5, "Директор(500$ в день)", 500, 70, "Нужно знаний - 70", 2000, 1500},
}};

inline constexpr std::int32_t FirstOfferRung = 2; // rung 1 is the start job and has no offer
inline constexpr std::int32_t LastRung = JobLadder.back().Level;

// The rung of a job level, or nothing for a level outside the ladder (only a saved game makes one).
constexpr const TJobRung* FindRung(std::int32_t level)
{
    for (const TJobRung& rung : JobLadder) {
        if (rung.Level == level) {
            return &rung;
        }
    }
    return nullptr;
}

// Index of a rung's offer among the four offers; rungs 2..5 map to 0..3.
constexpr std::size_t OfferIndex(std::int32_t rung)
{
    return static_cast<std::size_t>(rung - FirstOfferRung);
}

} // namespace brisvale
