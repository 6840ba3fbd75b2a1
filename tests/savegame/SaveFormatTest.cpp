// The format without files: how bytes become lines and how a line becomes an integer.
#include "savegame/SaveFormat.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brisvale {
namespace {

using namespace std::string_literals; // for bytes with a NUL in them

using TLines = std::vector<std::string>;
using test::PrintTo;
using test::TRowName;

struct TSplitCase {
    std::string bytes;
    TLines lines;
};

const std::vector<TSplitCase> Splits{
    {"", {}},
    {"a", {"a"}},
    {"a\r\n", {"a"}},
    {"a\r\nb", {"a", "b"}},
    {"a\nb\n", {"a", "b"}},
    {"a\rb\r", {"a", "b"}},
    {"\r\n\r\n", {"", ""}},
    {"a\n\rb", {"a", "", "b"}},
    {"a\r\r\nb", {"a", "", "b"}},
    {"a\r\n\nb", {"a", "", "b"}},
    {"a\0b\r\nc"s, {"a"}},
    {"a\r\n\0b\r\n"s, {"a"}},
    {"\0a"s, {}},
    {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    {"1\n2\n3\n4\n5\n6\n7\n8\n9\0"s, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
};
using LineSplitterLines = testing::TestWithParam<TSplitCase>;

// A line ends at CR, LF or CR LF; a line end at the very end adds no empty line; a NUL ends the file;
// lines after the ninth are dropped. Fed at once or a byte at a time, the lines are the same.
TEST_P(LineSplitterLines, EndsLinesAtCrLfOrCrLfAndStopsAtNul)
{
    const TSplitCase& c = GetParam();
    EXPECT_EQ(SplitSavedLines(c.bytes), c.lines);

    TLineSplitter byByte;
    for (const char byte : c.bytes) {
        byByte.Feed(std::string_view(&byte, 1));
    }
    byByte.Finish();
    EXPECT_EQ(byByte.Lines(), c.lines) << "a byte at a time";
}

INSTANTIATE_TEST_SUITE_P(, LineSplitterLines, testing::ValuesIn(Splits),
                         test::TextRows(&TSplitCase::bytes));

// Reading can stop the moment the ninth line ends, before its LF and before the end of the file,
// and at a NUL; eight lines are not enough.
TEST(LineSplitter, SaysWhenItHasReadEnough)
{
    TLineSplitter eight;
    EXPECT_FALSE(eight.Feed("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"));

    TLineSplitter nine;
    EXPECT_TRUE(nine.Feed("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r"));
    EXPECT_EQ(nine.Lines().size(), 9u);

    TLineSplitter nul;
    EXPECT_TRUE(nul.Feed("1\r\n2\0"s));
    EXPECT_EQ(nul.Lines(), (TLines{"1", "2"}));
}

struct TLongLineCase {
    std::string Name;
    std::string bytes;
    bool tooLong;
};
const std::string Longest(MaxSavedLineBytes, 'x');
const std::vector<TLongLineCase> LongLines{
    {"LongestLineThenMore", Longest + "\r\n" + Longest + "\r\n", false},
    {"LongestLineAtTheEndOfTheFile", "1\r\n" + Longest, false},
    {"AByteTooLong", "1\r\n" + Longest + "x\r\n3\r\n", true},
    {"TooLongWithoutALineEnd", Longest + "xxxxxx", true},
    {"NinthLineTooLong", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n" + Longest + "x", true},
    {"TenthLineIsNeverLookedAt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n" + Longest + "xx", false},
};
using LineSplitterLongLine = testing::TestWithParam<TLongLineCase>;

// A line may be as long as the limit, line end not counted; one byte more stops the splitting there
// and marks the input as too long, also when it comes a byte at a time or is the last of nine.
TEST_P(LineSplitterLongLine, StopsAtTheFirstLineLongerThanTheLimit)
{
    const TLongLineCase& c = GetParam();
    TLineSplitter atOnce;
    atOnce.Feed(c.bytes);
    atOnce.Finish();
    EXPECT_EQ(atOnce.TooLong(), c.tooLong);

    TLineSplitter byByte;
    std::size_t fed = 0;
    while (fed < c.bytes.size() && !byByte.Feed(std::string_view(&c.bytes[fed], 1))) {
        ++fed;
    }
    EXPECT_EQ(byByte.TooLong(), c.tooLong);
    if (c.tooLong) {
        EXPECT_TRUE(byByte.Done());
        // The first byte past the limit.
        EXPECT_EQ(c.bytes[fed], 'x') << "stopped at byte " << fed;
    }
    for (const std::string& line : atOnce.Lines()) {
        EXPECT_LE(line.size(), MaxSavedLineBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(, LineSplitterLongLine, testing::ValuesIn(LongLines), TRowName());

struct TIntegerCase {
    std::string text;
    std::optional<std::int32_t> value;
};
const std::vector<TIntegerCase> Integers{
    {"12", 12},
    {"0", 0},
    {"007", 7},
    {"  12", 12},
    {"+7", 7},
    {"-7", -7},
    {"  -7", -7},
    {"$1F", 31},
    {"$1f", 31},
    {"0x1f", 31},
    {"0X1F", 31},
    {"-$10", -16},
    {" +0x10", 16},
    {"$0000000000FF", 255},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"$7FFFFFFF", 2147483647},
    {"-$80000000", -2147483647 - 1},
    {"$FFFFFFFF", -1},
    {"$80000000", -2147483647 - 1},
    {"0xffffffff", -1},
    {"$80000001", -2147483647},
    {"-$FFFFFFFF", 1},
    {"-$1", -1},
    {"  $0FFFFFFFF", -1},
    {"+0XFFFFFFFE", -2},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"- 7", std::nullopt},
    {"\t7", std::nullopt},
    {"abc", std::nullopt},
    {"1e3", std::nullopt},
    {"--7", std::nullopt},
    {"+-7", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"$G", std::nullopt},
    {"0x-1", std::nullopt},
    {"$$1", std::nullopt},
    {"0x0x1", std::nullopt},
    {"x1F", std::nullopt},
    {"1F", std::nullopt},
    {"12.0", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"4294967295", std::nullopt},
    {"$100000000", std::nullopt},
    {"-$100000000", std::nullopt},
    {"$FFFFFFFFF", std::nullopt},
    {"0x1FFFFFFFFFFFFFFFF", std::nullopt},
    {"99999999999999999999999", std::nullopt},
};
using ParseIntegerText = testing::TestWithParam<TIntegerCase>;

// The platform's conversion: leading blanks, a sign, decimal or hexadecimal after $ or 0x/0X, within
// the 32-bit range; hexadecimal is a 32-bit pattern, negated by a minus; anything else is not an
// integer.
TEST_P(ParseIntegerText, ReadsWhatThePlatformConversionReads)
{
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(, ParseIntegerText, testing::ValuesIn(Integers),
                         test::TextRows(&TIntegerCase::text));

} // namespace
} // namespace brisvale
