#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

DosTime TimeFromSeconds(int64_t seconds, uint32_t micros) {
    int64_t s = seconds % 86400;
    if (s < 0) s += 86400;
    DosTime t;
    t.hour = static_cast<uint8_t>(s / 3600);
    t.minute = static_cast<uint8_t>(s / 60 % 60);
    t.second = static_cast<uint8_t>(s % 60);
    t.hundredths = static_cast<uint8_t>(micros / 10000);
    return t;
}

DosDate DateFromSeconds(int64_t seconds) {
    time_t tt = static_cast<time_t>(seconds);
    struct tm tm {};
    gmtime_r(&tt, &tm);
    DosDate d;
    d.year = static_cast<uint16_t>(tm.tm_year + 1900);
    d.month = static_cast<uint8_t>(tm.tm_mon + 1);
    d.day = static_cast<uint8_t>(tm.tm_mday);
    d.weekday = static_cast<uint8_t>(tm.tm_wday);
    return d;
}

// Local wall time as seconds since 1970 counted in UTC fields, so that
// gmtime of it gives the local date.
int64_t LocalEpochSeconds(uint32_t* micros) {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm {};
    localtime_r(&ts.tv_sec, &tm);
    if (micros) *micros = static_cast<uint32_t>(ts.tv_nsec / 1000);
    return static_cast<int64_t>(ts.tv_sec) + tm.tm_gmtoff;
}

uint64_t MonotonicMicros() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

}  // namespace

void Clock::NotifyTimePassed() {
    if (notifying_) return;  // a listener that waits must not recurse
    // A listener may throw (a test that gives up) and unwind through here.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{notifying_};
    notifying_ = true;
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
}

VirtualClock::VirtualClock() { startEpochSeconds_ = LocalEpochSeconds(&startMicros_); }

VirtualClock::VirtualClock(DosDate date, DosTime time) {
    struct tm tm {};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    startEpochSeconds_ = static_cast<int64_t>(timegm(&tm));
    startMicros_ = time.hundredths * 10000u;
}

void VirtualClock::WaitUntil(uint64_t deadline) {
    if (deadline > now_) now_ = deadline;
    NotifyTimePassed();
}

DosTime VirtualClock::Time() {
    uint64_t total = startMicros_ + now_;
    return TimeFromSeconds(startEpochSeconds_ + static_cast<int64_t>(total / 1000000u),
                           static_cast<uint32_t>(total % 1000000u));
}

DosDate VirtualClock::Date() {
    uint64_t total = startMicros_ + now_;
    return DateFromSeconds(startEpochSeconds_ + static_cast<int64_t>(total / 1000000u));
}

RealClock::RealClock() : origin_(MonotonicMicros()) {}

uint64_t RealClock::NowMicros() { return MonotonicMicros() - origin_; }

int SleepUntil(int clockId, uint64_t absMicros) {
    struct timespec ts {};
    ts.tv_sec = static_cast<time_t>(absMicros / 1000000u);
    ts.tv_nsec = static_cast<long>(absMicros % 1000000u) * 1000;
    // Only a signal cuts the sleep short; any other error (EINVAL, a clock
    // that cannot sleep) would fail the same way again, so it ends the wait.
    int rc;
    while ((rc = clock_nanosleep(static_cast<clockid_t>(clockId), TIMER_ABSTIME, &ts, nullptr)) == EINTR) {
    }
    return rc;
}

void RealClock::WaitUntil(uint64_t deadline) {
    SleepUntil(CLOCK_MONOTONIC, origin_ + deadline);
    NotifyTimePassed();
}

DosTime RealClock::Time() {
    uint32_t micros = 0;
    int64_t s = LocalEpochSeconds(&micros);
    return TimeFromSeconds(s, micros);
}

DosDate RealClock::Date() { return DateFromSeconds(LocalEpochSeconds(nullptr)); }

}  // namespace platform
