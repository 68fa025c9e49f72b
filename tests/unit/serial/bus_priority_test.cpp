// Bus frames at a raised priority: while a frame is on the line the
// program runs at real-time priority (where it may), and drops back to
// normal priority as the frame ends; on virtual time nothing changes.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bus_fixture.h"
#include "platform/bus_priority.h"
#include "platform/keyboard.h"

namespace {

// A line in front of the virtual radio's that notes the scheduling policy
// of the thread each time a character is sent.
class PolicyProbe : public platform::SerialLine {
public:
    explicit PolicyProbe(std::unique_ptr<platform::SerialLine> inner, std::vector<int>& seen)
        : inner_(std::move(inner)), seen_(seen) {}
    bool Present() override { return inner_->Present(); }
    void Configure(uint16_t divisor, uint8_t lcr) override { inner_->Configure(divisor, lcr); }
    void Transmit(uint8_t ch) override {
        seen_.push_back(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK);
        inner_->Transmit(ch);
    }
    bool Receive(uint8_t& ch, uint8_t& errors) override { return inner_->Receive(ch, errors); }
    uint64_t LastArrivalMicros() const override { return inner_->LastArrivalMicros(); }
    bool WaitForInput(uint64_t deadline) override { return inner_->WaitForInput(deadline); }

private:
    std::unique_ptr<platform::SerialLine> inner_;
    std::vector<int>& seen_;
};

class BusPriority : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        platform::ResetBusPriorityForTest();
        platform::Pc().com[0].SetLine(
            std::make_unique<PolicyProbe>(std::make_unique<sim::SimLine>(radio), seen));
    }
    void TearDown() override {
        platform::ResetBusPriorityForTest();
        BusFixture::TearDown();
    }
    std::vector<int> seen;
};

// Held from frame to frame (the turn-around between two frames runs raised
// too), dropped when the program waits for a key.
TEST_F(BusPriority, FramesRunAtRealTimeUntilTheProgramWaitsForAKey) {
    if (platform::BusPriorityGranted().rfind("real-time", 0) != 0)
        GTEST_SKIP() << "this process may not run at real-time priority";
    platform::Pc().clock = std::make_unique<platform::RealClock>();
    platform::Pc().keyboard = std::make_unique<platform::QueueKeyboard>(platform::Pc().clock.get());
    ASSERT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_OTHER);
    serial::SetSlowRate();
    serial::StopRadio();
    ASSERT_EQ(serial::services.busStatus, 0);
    ASSERT_EQ(seen.size(), 13u);  // the stop request, character by character
    for (int policy : seen) EXPECT_EQ(policy, SCHED_FIFO);
    EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_FIFO) << "dropped between frames";
    platform::Pc().keyboard->KeyReady();
    EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_OTHER) << "the priority outlived the bus work";
}

// The processor wake-up latency the kernel holds for all its users: 0 while
// some program asks that idle processors never halt.  -1 when it cannot be
// read (a user without rights, a system without the device).
int32_t KernelWakeLatency() {
    const int fd = open("/dev/cpu_dma_latency", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    int32_t value = -1;
    if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) value = -1;
    close(fd);
    return value;
}

// Idle processors are kept awake for the bus work (a processor that halts
// makes each block wait for it to wake) and allowed to sleep again once
// the program waits for a key: a menu left standing costs no power.
TEST_F(BusPriority, IdleProcessorsStayAwakeForTheBusWorkOnly) {
    const int32_t before = KernelWakeLatency();
    if (before < 0) GTEST_SKIP() << "this process may not read the processor latency device";
    if (before == 0) GTEST_SKIP() << "another program keeps the processors awake already";
    if (platform::WakeLatencyCheckLine().rfind("ok", 0) != 0)
        GTEST_SKIP() << "this process may not ask for it";
    platform::Pc().clock = std::make_unique<platform::RealClock>();
    platform::Pc().keyboard = std::make_unique<platform::QueueKeyboard>(platform::Pc().clock.get());
    serial::SetSlowRate();
    serial::StopRadio();
    ASSERT_EQ(serial::services.busStatus, 0);
    EXPECT_TRUE(platform::WakeLatencyHeld());
    EXPECT_EQ(KernelWakeLatency(), 0) << "processors may halt between frames";
    serial::StopRadio();
    EXPECT_EQ(KernelWakeLatency(), 0) << "given up between two frames";
    platform::Pc().keyboard->KeyReady();
    EXPECT_FALSE(platform::WakeLatencyHeld());
    EXPECT_EQ(KernelWakeLatency(), before) << "the request outlived the bus work";
}

TEST_F(BusPriority, VirtualTimeLeavesThePriorityAlone) {
    serial::SetSlowRate();
    serial::StopRadio();
    ASSERT_EQ(serial::services.busStatus, 0);
    ASSERT_FALSE(seen.empty());
    for (int policy : seen) EXPECT_EQ(policy, SCHED_OTHER);
    EXPECT_FALSE(platform::WakeLatencyHeld()) << "a scripted session asked the kernel to keep processors awake";
}

}  // namespace
