// Writing and reading the nine lines of a saved game.
#include "SaveFormat.h"

#include "Cp1251.h"
#include "game/GameError.h"

#include <array>
#include <charconv>
#include <limits>
#include <system_error>
#include <utility>

namespace brisvale {
namespace {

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
    const std::array<std::string, SavedLineCount> lines{
        DecimalText(state.Day),
        DecimalText(state.Satiety),
        DecimalText(state.Money),
        DecimalText(state.Knowledge),
        DecimalText(state.JobLevel),
        EncodeCp1251(state.JobTitle),
        DecimalText(state.Joy),
        EncodeCp1251(state.VictoryCondition),
        std::string(state.HasPC ? HasPCText : NoPCText),
    };
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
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
    if (!done_ && !current_.empty()) {
        EndLine();
    }
    done_ = true;
}

void TLineSplitter::EndLine()
{
    lines_.push_back(std::move(current_));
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
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    if (base == 16) {
        if (magnitude > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        // The bits as they stand: modulo 2^32, both the pattern and its negation.
        auto pattern = static_cast<std::uint32_t>(magnitude);
        if (negative) {
            pattern = 0u - pattern;
        }
        return static_cast<std::int32_t>(pattern);
    }
    constexpr std::uint64_t largest = std::numeric_limits<std::int32_t>::max();
    if (magnitude > largest + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

TGameState ParseSavedGame(const std::vector<std::string>& lines)
{
    const auto line = [&lines](std::size_t index) -> const std::string& {
        if (index >= lines.size()) {
            throw EGameError("List index out of bounds (" + std::to_string(index) + ")");
        }
        return lines[index];
    };
    const auto integer = [&line](std::size_t index) {
        const std::string& text = line(index);
        if (const std::optional<std::int32_t> value = ParseInteger(text)) {
            return *value;
        }
        throw EGameError("'" + DecodeCp1251(text) + "' is not a valid integer value");
    };
    // In the order of the file, so that the first bad line is the one reported.
    TGameState state;
    state.Day = integer(0);
    state.Satiety = integer(1);
    state.Money = integer(2);
    state.Knowledge = integer(3);
    state.JobLevel = integer(4);
    state.JobTitle = DecodeCp1251(line(5));
    state.Joy = integer(6);
    state.VictoryCondition = DecodeCp1251(line(7));
    state.HasPC = line(8) != NoPCText;
    return state;
}

TGameState ParseSavedGame(std::string_view bytes)
{
    return ParseSavedGame(SplitSavedLines(bytes));
}

} // namespace brisvale
