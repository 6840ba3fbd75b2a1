// The Windows-1251 code page: checked against the system's own converter, byte by byte.
#include "savegame/Cp1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace brisvale {
namespace {

// glibc's converter of one byte, or nothing when it knows no character for it.
std::optional<std::string> SystemDecode(iconv_t converter, char byte)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 8> out{};
    char* in = &byte;
    std::size_t inLeft = 1;
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out.data(), outAt);
}

// Each of the 256 bytes decodes to the character glibc gives it; 0x98, the one byte glibc refuses,
// becomes U+0098.
TEST(Cp1251, DecodesEveryByteAsTheSystemConverterDoes)
{
    const iconv_t converter = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const std::optional<std::string> expected = SystemDecode(converter, byte);
        if (expected) {
            EXPECT_EQ(DecodeCp1251(std::string(1, byte)), *expected) << "byte " << value;
        } else {
            EXPECT_EQ(value, 0x98) << "glibc has no character for byte " << value;
            EXPECT_EQ(DecodeCp1251(std::string(1, byte)), "\u0098");
        }
    }
    iconv_close(converter);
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

// A character the code page lacks, and anything that is not UTF-8, is written as "?" one for one.
TEST(Cp1251, WritesAQuestionMarkForWhatItCannotHold)
{
    struct Case { std::string utf8; std::string bytes; };
    for (const Case& c : {Case{"Дворник", "\xc4\xe2\xee\xf0\xed\xe8\xea"}, Case{"№ «ё»", "\xb9 \xab\xb8\xbb"},
                          Case{"日本", "??"}, Case{"a✓b", "a?b"}, Case{"\xf0\x9f\x98\x80", "?"},
                          Case{"\xff", "?"}, Case{"\xd0", "?"}, Case{"\xd0" "a", "?a"},
                          Case{"\xc0\xaf", "??"}, Case{"\xed\xa0\x80", "???"}}) {
        EXPECT_EQ(EncodeCp1251(c.utf8), c.bytes) << c.utf8;
    }
}

} // namespace
} // namespace brisvale
