// The Windows-1251 code page: checked against the system's own converter (glibc's iconv, or
// Windows' own), byte by byte.
#include "savegame/Cp1251.h"
#include "RowName.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace brisvale {
namespace {

using test::PrintTo;

#ifdef _WIN32
// Windows' own code page 1251, one byte to UTF-8, or nothing when it knows no character for it.
class TSystemCp1251 {
public:
    bool Ready() const { return true; }
    std::optional<std::string> Decode(char byte) const
    {
        std::array<wchar_t, 4> wide{};
        const int count = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &byte, 1, wide.data(),
                                              static_cast<int>(wide.size()));
        if (count <= 0) {
            return std::nullopt;
        }
        std::array<char, 16> out{};
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, out.data(),
                                              static_cast<int>(out.size()), nullptr, nullptr);
        return std::string(out.data(), static_cast<std::size_t>(bytes));
    }
};
#else
// glibc's converter of one byte, or nothing when it knows no character for it.
class TSystemCp1251 {
public:
    TSystemCp1251() : converter_(iconv_open("UTF-8", "CP1251")) {}
    ~TSystemCp1251()
    {
        if (Ready()) {
            iconv_close(converter_);
        }
    }
    TSystemCp1251(const TSystemCp1251&) = delete;
    TSystemCp1251& operator=(const TSystemCp1251&) = delete;

    bool Ready() const { return converter_ != reinterpret_cast<iconv_t>(-1); }
    std::optional<std::string> Decode(char byte) const
    {
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        std::array<char, 8> out{};
        char* in = &byte;
        std::size_t inLeft = 1;
        char* outAt = out.data();
        std::size_t outLeft = out.size();
        if (iconv(converter_, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        return std::string(out.data(), outAt);
    }

private:
    iconv_t converter_;
};
#endif

// Each of the 256 bytes decodes to the character the system's converter gives it; 0x98, the one
// byte glibc refuses, becomes U+0098.
TEST(Cp1251, DecodesEveryByteAsTheSystemConverterDoes)
{
    const TSystemCp1251 converter;
    ASSERT_TRUE(converter.Ready());
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const std::optional<std::string> expected = converter.Decode(byte);
        if (expected) {
            EXPECT_EQ(DecodeCp1251(std::string(1, byte)), *expected) << "byte " << value;
        } else {
            EXPECT_EQ(value, 0x98) << "the system has no character for byte " << value;
            EXPECT_EQ(DecodeCp1251(std::string(1, byte)), "\u0098");
        }
    }
}

// Any line read from a file is written back byte for byte, 0x98 included.
TEST(Cp1251, EveryByteRoundTrips)
{
    std::string all;
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    EXPECT_EQ(EncodeCp1251(DecodeCp1251(all)), all);
}

struct TEncodeCase {
    const char* Name;
    std::string utf8;
    std::string bytes;
};
const TEncodeCase Encodings[] = {
    {"CyrillicWord", "Дворник", "\xc4\xe2\xee\xf0\xed\xe8\xea"},
    {"NumeroAndGuillemets", "№ «ё»", "\xb9 \xab\xb8\xbb"},
    {"Japanese", "日本", "??"},
    {"CheckMark", "a✓b", "a?b"},
    {"Emoji", "\xf0\x9f\x98\x80", "?"},
    {"ByteFF", "\xff", "?"},
    {"LeadByteAtTheEnd", "\xd0", "?"},
    {"LeadByteBeforeA",
     "\xd0"
     "a",
     "?a"},
    {"OverlongSlash", "\xc0\xaf", "??"},
    {"Surrogate", "\xed\xa0\x80", "???"},
};
using Cp1251Encoding = testing::TestWithParam<TEncodeCase>;

// A character the code page lacks, and anything that is not UTF-8, is written as "?" one for one.
TEST_P(Cp1251Encoding, WritesAQuestionMarkForWhatItCannotHold)
{
    EXPECT_EQ(EncodeCp1251(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(, Cp1251Encoding, testing::ValuesIn(Encodings), test::TRowName());

} // namespace
} // namespace brisvale
