// Where the rules hand every changed value, before they return and before any message opens.
#pragma once

#include <cstdint>
#include <string>

namespace brisvale {

class IDisplay {
public:
    virtual ~IDisplay() = default;

    virtual void ShowDay(std::int32_t day) = 0;
    virtual void ShowSatiety(std::int32_t satiety) = 0;
    virtual void ShowJoy(std::int32_t joy) = 0;
    virtual void ShowMoney(std::int32_t money) = 0;
    virtual void ShowKnowledge(std::int32_t knowledge) = 0;
    virtual void ShowJobTitle(const std::string& title) = 0;
    virtual void ShowVictoryCondition(const std::string& condition) = 0;
    virtual void ShowPCOffer(bool open) = 0;
    virtual void ShowJobOffer(std::int32_t rung, bool open) = 0; // rung 2..5
    virtual void ShowPauseMark(bool paused) = 0;
};

} // namespace brisvale
