// DOS and BIOS time, and a monotonic microsecond clock the program waits on.
// The real clock sleeps on absolute deadlines; the virtual clock jumps.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

struct DosTime {
    uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct DosDate {
    uint16_t year = 1990;
    uint8_t month = 1, day = 1;
    uint8_t weekday = 1;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic microseconds since the clock started.
    virtual uint64_t NowMicros() = 0;
    // Sleep until the monotonic clock reaches `deadline` (no-op if past).
    // The virtual clock jumps straight to it.
    virtual void WaitUntil(uint64_t deadline) = 0;
    virtual bool IsVirtual() const = 0;

    void SleepMicros(uint64_t us) { WaitUntil(NowMicros() + us); }

    // DOS wall clock and date (get time with hundredths, get date).
    virtual DosTime Time() = 0;
    virtual DosDate Date() = 0;

    // Called whenever program time passes (every wait, delay, poll, bus
    // unit).  Scripted sessions look at the screen from here.
    using Listener = std::function<void()>;
    void AddTimeListener(Listener l) { listeners_.push_back(std::move(l)); }
    void ClearTimeListeners() { listeners_.clear(); }

protected:
    void NotifyTimePassed();

private:
    std::vector<Listener> listeners_;
    bool notifying_ = false;
};

}  // namespace platform

namespace platform {

// Virtual time: starts at a given local date and time and moves only when
// the program waits, so a five-second time-out costs nothing.
class VirtualClock : public Clock {
public:
    // Starts at the host's current local date and time.
    VirtualClock();
    VirtualClock(DosDate date, DosTime time);
    uint64_t NowMicros() override { return now_; }
    void WaitUntil(uint64_t deadline) override;
    bool IsVirtual() const override { return true; }
    DosTime Time() override;
    DosDate Date() override;
    // Let time pass (tests).
    void Advance(uint64_t us) { WaitUntil(now_ + us); }

private:
    uint64_t now_ = 0;
    int64_t startEpochSeconds_ = 0;  // local time at start, as seconds since 1970 (UTC fields)
    uint32_t startMicros_ = 0;
};

// clock_nanosleep until an absolute time of the host clock `clockId`, again
// after a signal; 0, or the error that ended the wait.
int SleepUntil(int clockId, uint64_t absMicros);

// Host time: CLOCK_MONOTONIC and clock_nanosleep on absolute deadlines.
class RealClock : public Clock {
public:
    RealClock();
    uint64_t NowMicros() override;
    void WaitUntil(uint64_t deadline) override;
    bool IsVirtual() const override { return false; }
    DosTime Time() override;
    DosDate Date() override;

private:
    uint64_t origin_ = 0;
};

}  // namespace platform
