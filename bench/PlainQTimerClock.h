// Qt's QTimer as it comes, behind the game's clock interface: the baseline of the clock figures.
// Every call goes straight to the timer, so its default (coarse) type and its own restart habits
// show in the figures.
#pragma once

#include "game/Clock.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <utility>

namespace brisvale::bench {

class TPlainQTimerClock final : public IClock {
public:
    TPlainQTimerClock()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (onTick_) {
                onTick_();
            }
        });
    }

    void SetEnabled(bool enabled) override
    {
        if (enabled) {
            timer_.start();
        } else {
            timer_.stop();
        }
    }
    bool Enabled() const override { return timer_.isActive(); }
    void SetInterval(std::int32_t ms) override { timer_.setInterval(ms); }
    std::int32_t Interval() const override { return timer_.interval(); }
    void SetOnTick(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

private:
    QTimer timer_;
    std::function<void()> onTick_;
};

} // namespace brisvale::bench
