// Writing and reading the nine lines of a saved game.
#include "SaveFormat.h"

#include "Cp1251.h"
#include "game/GameError.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

namespace brisvale {
namespace {

// Converts a game to the bytes of its file and back, with SavedGameLines driving both directions
// so that order and field types agree. Loading runs the bytes through TLineSplitter, then converts
// each raw line by the type of its field; text stays in Windows-1251 until that step. The splitter
// carries its state from one Feed to the next, so pieces must arrive in file order, with Finish
// after the last.
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view HasPCText = "true";
constexpr std::string_view NoPCText = "false"; // the only text that loads as no PC

bool StartsWithHexPrefix(std::string_view text)
{
    return text.starts_with("0x") || text.starts_with("0X");
}

} // namespace

std::string FormatSavedGame(const TGameState& state)
{
    std::string bytes;
    for (const TSavedField& field : SavedGameLines) {
        // The member pointer held by the entry picks the branch at compile time. A type added to
        // TSavedField that is neither text nor bool lands in the number branch, here and in
        // ParseSavedGame.
        bytes += std::visit(
            [&state](auto member) -> std::string {
                const auto& value = state.*member;
                using TValue = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<TValue, std::string>) {
                    return EncodeCp1251(value);
                } else if constexpr (std::is_same_v<TValue, bool>) {
                    return std::string(value ? HasPCText : NoPCText);
                } else {
                    return DecimalText(value);
                }
            },
            field);
        bytes += LineEnd;
    }
    return bytes;
}

bool TLineSplitter::Feed(std::string_view bytes)
{
    for (const char byte : bytes) {
        if (done_) {
            break;
        }
        // The flag outlives a Feed call, so a CR LF cut between two pieces still ends one line. It
        // covers only the very next byte: "a\r\n\nb" gives "a", an empty line and "b".
        const bool lfOfCRLF = afterCR_ && byte == '\n';
        afterCR_ = false;
        if (lfOfCRLF) {
            continue;
        }
        switch (byte) {
        case '\0':
            Finish();
            break;
        case '\r':
            afterCR_ = true;
            EndLine();
            break;
        case '\n':
            EndLine();
            break;
        default:
            // Tested before appending, so 4096 bytes fit and the next one stops the splitting.
            // Setting done_ directly, not through Finish, keeps the partial line out of lines_.
            if (current_.size() == MaxSavedLineBytes) {
                tooLong_ = true;
                done_ = true;
                break;
            }
            current_ += byte;
        }
    }
    return done_;
}

void TLineSplitter::Finish()
{
    // Checking done_ keeps an overlong line's leftover from being added as a line.
    if (!done_ && !current_.empty()) {
        EndLine();
    }
    done_ = true;
}

void TLineSplitter::EndLine()
{
    lines_.push_back(std::move(current_));
    // A moved-from string has unspecified contents, so it is emptied before the next line collects
    // in it.
    current_.clear();
    done_ = lines_.size() == SavedLineCount;
}

std::vector<std::string> SplitSavedLines(std::string_view bytes)
{
    TLineSplitter splitter;
    splitter.Feed(bytes);
    splitter.Finish();
    return splitter.Lines();
}

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(start);
    const bool negative = rest.front() == '-';
    if (negative || rest.front() == '+') {
        rest.remove_prefix(1);
    }
    int base = 10;
    if (rest.starts_with('$')) {
        base = 16;
        rest.remove_prefix(1);
    } else if (StartsWithHexPrefix(rest)) {
        base = 16;
        rest.remove_prefix(2);
    }
    // from_chars takes no sign, blank or prefix of its own for an unsigned value, so any of those
    // left over here is refused, and so is an empty rest.
    std::uint64_t magnitude = 0;
    const char* last = rest.data() + rest.size();
    const auto [end, error] = std::from_chars(rest.data(), last, magnitude, base);
    // The end check refuses trailing characters, even a blank as in "12 "; the error check also
    // catches digits that overflow 64 bits.
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    if (base == 16) {
        if (magnitude > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        // The bits as they stand: modulo 2^32, both the pattern and its negation.
        auto pattern = static_cast<std::uint32_t>(magnitude);
        // Unsigned subtraction wraps by definition: "-$1" becomes 0xFFFFFFFF, thus -1, and
        // "-$FFFFFFFF" becomes 1.
        if (negative) {
            pattern = 0u - pattern;
        }
        return static_cast<std::int32_t>(pattern);
    }
    constexpr std::uint64_t largest = std::numeric_limits<std::int32_t>::max();
    // The negative range reaches one further: 2147483648 passes only with a minus. The negation
    // below is done in 64 bits because that magnitude does not fit in 32.
    if (magnitude > largest + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

TGameState ParseSavedGame(const std::vector<std::string>& lines)
{
    // In the order of the file, so that the first bad line is the one reported.
    TGameState state;
    for (std::size_t index = 0; index < SavedGameLines.size(); ++index) {
        // Checked per field, not up front: the lines "abc" and "5" report 'abc', not the missing
        // third line.
        if (index >= lines.size()) {
            throw EGameError("List index out of bounds (" + std::to_string(index) + ")");
        }
        const std::string& line = lines[index];
        std::visit(
            [&state, &line](auto member) {
                auto& value = state.*member;
                using TValue = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<TValue, std::string>) {
                    value = DecodeCp1251(line);
                } else if constexpr (std::is_same_v<TValue, bool>) {
                    // The comparison is exact, so "False" or an empty line loads as true.
                    value = line != NoPCText;
                } else if (const std::optional<std::int32_t> number = ParseInteger(line)) {
                    value = *number; // a gauge's value is clamped here
                } else {
                    throw EGameError("'" + DecodeCp1251(line) + "' is not a valid integer value");
                }
            },
            SavedGameLines[index]);
    }
    return state;
}

TGameState ParseSavedGame(std::string_view bytes)
{
    return ParseSavedGame(SplitSavedLines(bytes));
}

} // namespace brisvale
