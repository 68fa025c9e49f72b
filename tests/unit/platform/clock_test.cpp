// The host clock's sleep: a signal does not cut it short, and an error that
// would repeat ends it instead of spinning.
#include <signal.h>
#include <time.h>

#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

void Ignore(int) {}

uint64_t MonotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

}  // namespace

TEST(HostClock, SleepSurvivesSignalsAndEndsOnOtherErrors) {
    // A signal in the middle: the sleep goes on to its deadline.
    struct sigaction sa {}, old {};
    sa.sa_handler = Ignore;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &old);
    itimerval timer{};
    timer.it_value.tv_usec = 20000;
    setitimer(ITIMER_REAL, &timer, nullptr);
    const uint64_t t0 = MonotonicNow();
    EXPECT_EQ(platform::SleepUntil(CLOCK_MONOTONIC, t0 + 80000), 0);
    EXPECT_GE(MonotonicNow(), t0 + 80000);
    sigaction(SIGALRM, &old, nullptr);

    // A clock that cannot be slept on gives EINVAL every time: the wait ends
    // with it at once rather than trying for ever.
    auto result = std::async(std::launch::async,
                             [] { return platform::SleepUntil(CLOCK_THREAD_CPUTIME_ID, MonotonicNow() + 1000); });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "the sleep spins on EINVAL";
    EXPECT_EQ(result.get(), EINVAL);
}
