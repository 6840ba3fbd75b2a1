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
    &TGameState::Day,       &TGameState::Satiety,  &TGameState::Money,
    &TGameState::Knowledge, &TGameState::JobLevel, &TGameState::JobTitle,
    &TGameState::Joy,       &TGameState::VictoryCondition, &TGameState::HasPC,
};
inline constexpr std::size_t SavedLineCount = SavedGameLines.size();

// The file of a game: its lines in order, each ended by CR LF.
std::string FormatSavedGame(const TGameState& state);

// Splits a file into lines as it arrives, a piece at a time, and says when it has read enough. A line
// ends at CR, LF or CR LF; a line end at the very end of the file adds no empty line; a NUL byte ends
// the file; lines after the ninth are never looked at. Lines keep their Windows-1251 bytes.
class TLineSplitter {
public:
    // True once nothing more is needed: nine lines are in hand or a NUL byte came.
    bool Feed(std::string_view bytes);
    // The end of the file: a last line without a line end is complete.
    void Finish();

    bool Done() const { return done_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void EndLine();

    std::vector<std::string> lines_;
    std::string current_;
    bool afterCR_ = false; // an LF right after a CR ends no second line
    bool done_ = false;
};

std::vector<std::string> SplitSavedLines(std::string_view bytes);

// The platform's text-to-integer conversion: leading blanks, an optional sign, then decimal digits,
// or hexadecimal ones after "$", "0x" or "0X". Nothing for anything else, for an empty text and for
// a value outside the 32-bit range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Every field of a saved game, read from its lines in order. Raises EGameError at the first line that
// is missing ("List index out of bounds (8)", numbered from 0) or is not an integer ("'abc' is not a
// valid integer value"). The job offer flags are left at their start values: a file has none.
TGameState ParseSavedGame(const std::vector<std::string>& lines);
TGameState ParseSavedGame(std::string_view bytes);

} // namespace brisvale
