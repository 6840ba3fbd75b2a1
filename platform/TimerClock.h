// The program's clock: a repeating QTimer that keeps the rules' clock contract.
#pragma once

#include "game/Clock.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace brisvale {

// QTimer::setInterval and QTimer::start both restart a running timer, so they are called only when
// the interval or the state really changes. The timer's own slot only posts the tick: Qt never fires
// a timer again while its slot runs, and a tick must be able to run nested inside an earlier one
// (a message box opened by a day tick keeps the day clock going). A posted tick that arrives after
// the clock was stopped or restarted is dropped.
class TTimerClock final : public QObject, public IClock {
    Q_OBJECT

public:
    explicit TTimerClock(QObject* parent = nullptr);

    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    void SetInterval(std::int32_t ms) override;
    std::int32_t Interval() const override { return interval_; }
    void SetOnTick(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

private:
    void Restart();
    void PostTick();
    void DeliverTick(std::uint64_t countdown);

    QTimer timer_;
    std::function<void()> onTick_;
    std::int32_t interval_ = 1000;
    bool enabled_ = false;
    // Counts restarts and stops; a tick of an older countdown is stale.
    std::uint64_t countdown_ = 0;
};

} // namespace brisvale
