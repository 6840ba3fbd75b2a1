// Names for the rows of a parameterised test, so that CTest names the row that failed. A test's
// name takes ASCII letters, digits and underscores only: rows name themselves in their `Name`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace brisvale::test {

// The row's own `Name`.
struct TRowName {
    template <class TRow>
    std::string operator()(const testing::TestParamInfo<TRow>& info) const
    {
        return info.param.Name;
    }
};

// A number as a name can hold it: "Minus50" for -50.
inline std::string NumberName(std::int64_t n)
{
    return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
}

} // namespace brisvale::test
