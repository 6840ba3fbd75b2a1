// The one error type the game raises (an unreadable or malformed saved game, a file that cannot be
// written); the window layer's default handler shows its text in the error box.
#pragma once

#include <stdexcept>
#include <string>

namespace brisvale {

class EGameError : public std::runtime_error {
public:
    explicit EGameError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace brisvale
