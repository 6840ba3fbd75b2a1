// The Windows-1251 code page of saved games, converted to and from the UTF-8 the game holds texts in.
#pragma once

#include <string>
#include <string_view>

namespace brisvale {

// Every byte has a character: 0x98, which has no letter in the code page, becomes U+0098, so any
// line read from a file is written back byte for byte.
std::string DecodeCp1251(std::string_view bytes);

// The inverse of DecodeCp1251. A character the code page lacks, or a byte that is not valid UTF-8,
// is written as "?".
std::string EncodeCp1251(std::string_view utf8);

} // namespace brisvale
