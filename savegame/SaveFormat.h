// The nine-line .gaz format, with no file access: a game to bytes, bytes to lines, lines to a game.
// The format is fixed: players exchange saved games between installations on Windows and Linux.
#pragma once

#include "game/GameState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brisvale {

// A field of the game as one line of the file: a number in plain decimal (a gauge's value is
// clamped as it is read back), a text in Windows-1251, or the PC as "true" or "false".
using TSavedField = std::variant<std::int32_t TGameState::*, TGaugeValue TGameState::*,
                                 std::string TGameState::*, bool TGameState::*>;

// The lines of a saved game, in the order of the file. The job offers, the clocks and the pause
// are not saved.
inline constexpr std::array<TSavedField, 9> SavedGameLines{
    &TGameState::Day,       &TGameState::Satiety,          &TGameState::Money,
    &TGameState::Knowledge, &TGameState::JobLevel,         &TGameState::JobTitle,
    &TGameState::Joy,       &TGameState::VictoryCondition, &TGameState::HasPC,
};
inline constexpr std::size_t SavedLineCount = SavedGameLines.size();

// The longest line a saved game may hold, in bytes, line end not counted. The game's own lines are
// under 40 bytes; a page of text is far beyond any title a player would type, and it keeps the read
// of a file chosen by mistake (a log, a video, a device) small and quick.
inline constexpr std::size_t MaxSavedLineBytes = 4096;
// All that is ever read of a file: nine lines of the longest length, each with a CR LF.
inline constexpr std::size_t MaxSavedFileBytes = SavedLineCount * (MaxSavedLineBytes + 2);

// The file of a game: its lines in order, each ended by CR LF.
std::string FormatSavedGame(const TGameState& state);

// Splits a file into lines as it arrives, a piece at a time, and says when it has read enough. A line
// ends at CR, LF or CR LF; a line end at the very end of the file adds no empty line; a NUL byte ends
// the file; lines after the ninth are never looked at. Lines keep their Windows-1251 bytes. A line
// longer than MaxSavedLineBytes stops the splitting at once: the file is not a saved game.
class TLineSplitter {
public:
    // True once nothing more is needed: nine lines are in hand, a NUL byte came or a line was too long.
    bool Feed(std::string_view bytes);
    // The end of the file: a last line without a line end is complete.
    void Finish();

    bool Done() const { return done_; }
    bool TooLong() const { return tooLong_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void EndLine();

    std::vector<std::string> lines_;
    std::string current_;
    bool afterCR_ = false; // an LF right after a CR ends no second line
    bool done_ = false;
    bool tooLong_ = false;
};

std::vector<std::string> SplitSavedLines(std::string_view bytes);

// The platform's text-to-integer conversion: leading blanks, an optional sign, then decimal digits,
// or hexadecimal ones after "$", "0x" or "0X". Hexadecimal is read as a 32-bit pattern, so "$FFFFFFFF"
// is -1 and "$80000000" the lowest value; a sign in front negates the pattern. Nothing for anything
// else, for an empty text, for a decimal value outside the 32-bit range and for hexadecimal beyond
// 32 bits.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Every field of a saved game, read from its lines in order. Raises EGameError at the first line that
// is missing ("List index out of bounds (8)", numbered from 0) or is not an integer ("'abc' is not a
// valid integer value"). The job offer flags are left at their start values: a file has none.
TGameState ParseSavedGame(const std::vector<std::string>& lines);
TGameState ParseSavedGame(std::string_view bytes);

} // namespace brisvale
