#pragma once

#include "ui/desktopcountdowns.h"

#include <QElapsedTimer>

#include <functional>
#include <map>

namespace lab3 {

// The message timers of the user-interface thread behind the cycle's timers.
// Precise timers: Qt's default coarse ones may fire up to 5% early. The
// window's fallback where the kernel gives no timerfd.
class QtCountdowns final : public DesktopCountdowns {
    Q_OBJECT

public:
    // Starts a repeating platform timer and returns its id, 0 when refused.
    using PlatformStart = std::function<int(int ms)>;

    explicit QtCountdowns(ErrorReport report, QObject *parent = nullptr);
    ~QtCountdowns() override;

    Id start(std::uint32_t ms, std::function<void()> due) override;
    void cancel(Id id) override;
    std::uint64_t elapsedMicros() const override;
    CountdownBackend backend() const override { return CountdownBackend::qtPrecise; }
    std::size_t runningCountdowns() const override { return countdowns_.size(); }

    // Lets a test stand in for the platform, e.g. to refuse timers.
    void setPlatformStart(PlatformStart start);
    // The platform's own way of starting a timer for this object.
    int startPlatformTimer(int ms);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Platform timer id 0 marks a countdown too long for Qt's signed
    // interval: it runs, but never falls due.
    static constexpr int kNoPlatformTimer = 0;

    struct Countdown {
        int platformId;
        std::function<void()> due;
    };

    ErrorReport report_;
    QElapsedTimer sinceCreated_; // monotonic, like the timers themselves
    PlatformStart platformStart_;
    Id nextId_ = 1;
    std::map<Id, Countdown> countdowns_;
    std::map<int, Id> byPlatformId_;
};

} // namespace lab3
