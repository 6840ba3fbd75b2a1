// The Windows-1251 table and the UTF-8 arithmetic around it.
#include "Cp1251.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace brisvale {
namespace {

// Bytes 0x00..0x7F are ASCII and 0xC0..0xFF the letters А..я (U+0410..U+044F); this is the rest.
constexpr std::array<char32_t, 64> Upper80ToBF{
    U'\u0402', U'\u0403', U'\u201A', U'\u0453', U'\u201E', U'\u2026', U'\u2020', U'\u2021', // 80
    U'\u20AC', U'\u2030', U'\u0409', U'\u2039', U'\u040A', U'\u040C', U'\u040B', U'\u040F', // 88
    U'\u0452', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014', // 90
    U'\u0098', U'\u2122', U'\u0459', U'\u203A', U'\u045A', U'\u045C', U'\u045B', U'\u045F', // 98
    U'\u00A0', U'\u040E', U'\u045E', U'\u0408', U'\u00A4', U'\u0490', U'\u00A6', U'\u00A7', // A0
    U'\u0401', U'\u00A9', U'\u0404', U'\u00AB', U'\u00AC', U'\u00AD', U'\u00AE', U'\u0407', // A8
    U'\u00B0', U'\u00B1', U'\u0406', U'\u0456', U'\u0491', U'\u00B5', U'\u00B6', U'\u00B7', // B0
    U'\u0451', U'\u2116', U'\u0454', U'\u00BB', U'\u0458', U'\u0405', U'\u0455', U'\u0457', // B8
};
constexpr char32_t FirstLetter = U'\u0410';
constexpr unsigned FirstLetterByte = 0xC0;
constexpr unsigned LetterCount = 64;

// Total over all 256 bytes: the two tests leave 0x80..0xBF, so the table index stays within 0..63.
// For example 0xC0 gives U+0410, and 0xB8 gives entry 56, U+0451.
char32_t CharacterOf(unsigned char byte)
{
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= FirstLetterByte) {
        return FirstLetter + (byte - FirstLetterByte);
    }
    return Upper80ToBF[byte - 0x80u];
}

constexpr char Unmapped = '?';

char ByteOf(char32_t c)
{
    if (c < 0x80) {
        return static_cast<char>(c);
    }
    // U+0401 and U+0451 lie outside this run of 64 letters and are found in the table below.
    if (c >= FirstLetter && c < FirstLetter + LetterCount) {
        return static_cast<char>(FirstLetterByte + (c - FirstLetter));
    }
    // The position in the table is the byte less 0x80: U+20AC stands at index 8 and gives 0x88. No
    // character stands there twice, so the first match is the only one.
    for (std::size_t i = 0; i < Upper80ToBF.size(); ++i) {
        if (Upper80ToBF[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return Unmapped;
}

// Every character of the code page lies in the Basic Multilingual Plane: three bytes at most.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+0410 becomes 0xD0 0x90: the upper bits go in the lead byte, the low six in the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character that starts at text[i], and how many bytes it takes; 0 bytes for a sequence that
// is not valid UTF-8 (cut short, overlong, a surrogate or beyond U+10FFFF).
struct TDecoded {
    char32_t Character;
    std::size_t Length;
};

// The caller keeps i below text.size(), since the lead byte is read unchecked.
TDecoded DecodeUtf8At(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        return {lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07u;
    } else {
        // A continuation byte standing alone, or a lead of 0xF8 and above.
        return {0, 0};
    }
    // Checked before the loop, which would otherwise read past the end of the text.
    if (text.size() - i < length) {
        return {0, 0};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return {0, 0};
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    // Indexed by length: the least character that needs so many bytes. 0xC1 0x81 decodes to 0x41,
    // below 0x80, and is refused as overlong.
    constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return {0, 0};
    }
    return {c, length};
}

} // namespace

std::string DecodeCp1251(std::string_view bytes)
{
    std::string out;
    // Room for two bytes a character, as the letters take; a text rich in three-byte ones such as
    // U+2116 may still grow.
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        AppendUtf8(out, CharacterOf(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string EncodeCp1251(std::string_view utf8)
{
    std::string out;
    // Enough for the whole result: each step takes at least one byte and adds exactly one.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const TDecoded d = DecodeUtf8At(utf8, i);
        if (d.Length == 0) {
            out += Unmapped;
            ++i;
        } else {
            out += ByteOf(d.Character);
            i += d.Length;
        }
    }
    return out;
}

} // namespace brisvale
