// Names for the rows of a parameterised test, so that CTest names the row that failed. A test's
// name takes ASCII letters, digits and underscores only: rows name themselves in their `Name`.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace brisvale::test {

// The row's own `Name`.
struct TRowName {
    template <class TRow>
    std::string operator()(const testing::TestParamInfo<TRow>& info) const
    {
        return info.param.Name;
    }
};

// A failing row printed by its name, not as its bytes: a test file that has such rows brings this
// in beside them with `using test::PrintTo;`.
template <class TRow>
requires requires(const TRow& row)
{
    std::string_view(row.Name);
}
void PrintTo(const TRow& row, std::ostream* out)
{
    *out << row.Name;
}

// A number as a name can hold it, after a prefix: "Minus50" for -50. (Built up in steps: GCC 12
// warns wrongly about a literal + a temporary.)
inline std::string NumberName(std::string prefix, std::int64_t n)
{
    if (n < 0)
        prefix += "Minus";
    prefix += std::to_string(n < 0 ? -n : n);
    return prefix;
}

// Text as a name can hold it: letters and digits as they are, the rest spelt out ("Minus7" for "-7",
// "aCrLfb" for "a\r\nb", "xFF" for a byte 0xFF), "Empty" for nothing.
inline std::string TextName(std::string_view text)
{
    static constexpr std::pair<char, const char*> Spelt[] = {
        {'\r', "Cr"},  {'\n', "Lf"},   {'\0', "Nul"},   {'\t', "Tab"}, {' ', "Space"},
        {'+', "Plus"}, {'-', "Minus"}, {'$', "Dollar"}, {'.', "Dot"},
    };
    if (text.empty())
        return "Empty";
    std::string name;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            name += c;
            continue;
        }
        const auto* spelt = std::find_if(std::begin(Spelt), std::end(Spelt),
                                         [c](const auto& entry) { return entry.first == c; });
        if (spelt != std::end(Spelt)) {
            name += spelt->second;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
            name += hex;
        }
    }
    return name;
}

// Rows named by a number in them, after a prefix: the parameter itself (`NumberRows("Rung")`), or
// one field of the row (`NumberRows("Level", &TWageCase::Level)`).
inline auto NumberRows(std::string prefix)
{
    return [prefix](const auto& info) { return NumberName(prefix, info.param); };
}
template <class TRow, class TField>
auto NumberRows(std::string prefix, TField TRow::*field)
{
    return [prefix, field](const testing::TestParamInfo<TRow>& info) {
        return NumberName(prefix, info.param.*field);
    };
}

// Rows named by a text field of theirs, spelt out as TextName spells it.
template <class TRow, class TField>
auto TextRows(TField TRow::*field)
{
    return
        [field](const testing::TestParamInfo<TRow>& info) { return TextName(info.param.*field); };
}

// Rows named by a field that is a name already (a control's, "Button10").
template <class TRow, class TField>
auto RowsNamedBy(TField TRow::*field)
{
    return [field](const testing::TestParamInfo<TRow>& info) {
        return std::string(info.param.*field);
    };
}

// Rows that are places in a table of names, each named by its entry there.
template <class TTable>
auto RowsNamedByEntry(const TTable& table)
{
    return [&table](const testing::TestParamInfo<std::size_t>& info) {
        return std::string(table[info.param]);
    };
}

} // namespace brisvale::test
