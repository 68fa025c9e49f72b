// The link primitives against a scripted line: characters arrive at set
// times with set line status bits, and every character sent is echoed as
// the script says.
#include <deque>

#include "bus_fixture.h"

using namespace serial;

namespace {

// Time moves on the machine's clock alone: Transmit schedules an echo ahead, WaitForInput advances
// the clock to it and Receive hands it over. Receive looks at the front entry alone, so arrivals
// must stay in time order. Tests that use push_back have to add in rising time; Insert keeps the
// order by itself.
class ScriptLine : public platform::SerialLine {
public:
    struct Arrival {
        uint64_t time;
        uint8_t ch;
        uint8_t errors;
    };
    std::deque<Arrival> arrivals;
    uint8_t echoErrors = 0;
    bool echo = true;
    // Garbage every `every` microseconds from `from` on, until `until`.
    void Repeat(uint8_t ch, uint64_t from, uint64_t every, uint64_t until) {
        for (uint64_t t = from; t < until; t += every) arrivals.push_back({t, ch, 0});
    }

    // A responder: after each request of `requestLength` characters the
    // line plays `response`, one character every 1302 us.
    std::vector<uint8_t> response;
    // Transmit plays the response on the thirteenth character, so a shorter request gets no
    // answer.
    int requestLength = 13;
    int sent = 0;

    bool Present() override { return true; }
    void Configure(uint16_t, uint8_t) override {}
    void Transmit(uint8_t ch) override {
        if (!echo) return;
        // One character is 10 bits at 7680 baud, about 1302 us, so the echo lands when the
        // character has left the line. With echo off the return above also skips the counting, and
        // no response plays.
        uint64_t t = Clock().NowMicros() + 1302;
        Insert({t, ch, echoErrors});
        // The reset comes before the increment, so 0x04 counts as character 1 and a retry after a
        // broken-off request starts a fresh count.
        if (ch == 0x04) sent = 0;
        if (++sent == requestLength) {
            // t still holds the echo's time, so the first response character follows the last echo
            // by 1302 us. An empty response leaves the line silent.
            for (uint8_t r : response) Insert({t += 1302, r, 0});
        }
    }
    // Goes behind entries of equal time, so characters due together are received in the order they
    // were added.
    void Insert(const Arrival& a) {
        auto it = arrivals.begin();
        while (it != arrivals.end() && it->time <= a.time) ++it;
        arrivals.insert(it, a);
    }
    bool Receive(uint8_t& ch, uint8_t& errors) override {
        if (arrivals.empty() || arrivals.front().time > Clock().NowMicros()) return false;
        ch = arrivals.front().ch;
        errors = arrivals.front().errors;
        arrivals.pop_front();
        return true;
    }
    // Moves the clock to the deadline or the next arrival, whichever is earlier. A character due
    // exactly at the deadline still counts as input.
    bool WaitForInput(uint64_t deadline) override {
        uint64_t target = deadline;
        if (!arrivals.empty()) target = std::min(target, arrivals.front().time);
        Clock().WaitUntil(target);
        return !arrivals.empty() && arrivals.front().time <= Clock().NowMicros();
    }

private:
    static platform::Clock& Clock() { return *platform::Pc().clock; }
};

constexpr uint64_t U = kBusUnitMicros;

class LinkFixture : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        auto l = std::make_unique<ScriptLine>();
        // Ownership moves to the port below; the raw pointer is good for as long as the port keeps
        // the line. t0 is read last so that set-up time stays out of the budgets.
        line = l.get();
        platform::Pc().com[0].SetLine(std::move(l));
        t0 = Now();
    }
    ScriptLine* line = nullptr;
    uint64_t t0 = 0;
};

}  // namespace

TEST_F(LinkFixture, QuietBusAfterThirtyFiveUnits) {
    // The character lands 10 units in and 35 quiet units must follow it, which gives 45, with two
    // units of slack above.
    line->arrivals.push_back({t0 + 10 * U, 'x', 0});
    EXPECT_EQ(WaitBusIdle(), BusOk);
    // The character restarted the quiet count.
    EXPECT_GE(Now() - t0, 45 * U);
    EXPECT_LE(Now() - t0, 47 * U);
}

TEST_F(LinkFixture, CharacterEverySeventeenMillisecondsKeepsTheBusBusy) {
    // A unit is 525 us, so 35 quiet units take 18375 us and a gap of 17000 us falls short. The
    // script lasts 20 s, well past the 9500-unit budget of about 5 s, so the budget is what ends
    // the wait.
    line->Repeat(0x00, t0, 17000, t0 + 20000000);
    EXPECT_EQ(WaitBusIdle(), BusLineBusy);
    EXPECT_GE(Now() - t0, 9500 * U);
    EXPECT_LE(Now() - t0, 9501 * U);
}

TEST_F(LinkFixture, EchoChecks) {
    const uint8_t frame[] = {0x04, 0x30, 0x30};
    EXPECT_EQ(SendEchoed(frame, 3), BusOk);
    line->echoErrors = platform::lsr::FramingError;  // same byte, framing error
    EXPECT_EQ(SendEchoed(frame, 3), BusCollision);
    line->echoErrors = 0;
    line->echo = false;
    const uint64_t t = Now();
    EXPECT_EQ(SendEchoed(frame, 3), BusNoEcho);
    // One missing echo costs 23 units, 12075 us. The upper bound shows that the send ends at the
    // first character instead of waiting out all three.
    EXPECT_GE(Now() - t, 23 * U);
    EXPECT_LE(Now() - t, 24 * U);
}

TEST_F(LinkFixture, StartCharacterAfterGarbage) {
    line->arrivals.push_back({t0 + 2000, 'A', platform::lsr::FramingError});
    line->arrivals.push_back({t0 + 4000, 0x1C, 0});
    EXPECT_EQ(WaitStartChar(0x1C), BusOk);
    // The damaged 'A' is dropped without being stored, so the start character lands at index 0.
    EXPECT_EQ(driver.received, 1);
    EXPECT_EQ(driver.receive[0], 0x1C);
}

TEST_F(LinkFixture, GarbageDoesNotRestartTheStartBudget) {
    // Garbage comes every 10 ms for 5 s, while the budget is 1900 units, just under 1 s. If a
    // wrong character restarted it, the wait would break the upper bound.
    line->Repeat('?', t0 + 1000, 10000, t0 + 5000000);
    EXPECT_EQ(WaitStartChar(0x1C), BusNoAcknowledge);
    EXPECT_GE(Now() - t0, 1900 * U);
    EXPECT_LE(Now() - t0, 1901 * U);
}

TEST_F(LinkFixture, ReceiveErrorsLeaveTheCharacterUnread) {
    struct Case {
        uint8_t errors;
        uint16_t status;
    };
    for (Case c : {Case{platform::lsr::ParityError, BusParityError},
                   Case{platform::lsr::FramingError, BusCollision}, Case{platform::lsr::Overrun, BusCollision}}) {
        line->arrivals.clear();
        driver.received = 0;
        const uint64_t t = Now();
        line->arrivals.push_back({t + 1000, '1', 0});
        line->arrivals.push_back({t + 2000, '2', c.errors});
        EXPECT_EQ(ReceiveChars(3), c.status);
        // '1' was stored before the error; the bad character is not counted.
        EXPECT_EQ(driver.received, 1);
        EXPECT_EQ(platform::Pc().com[0].In(platform::uart_reg::RBR), '2');  // still there
    }
    // A character later than 27 units is a time-out.
    line->arrivals.clear();
    driver.received = 0;
    line->arrivals.push_back({Now() + 28 * U, '3', 0});
    EXPECT_EQ(ReceiveChars(1), BusCharTimeout);
}

namespace {
// A response frame's characters from body bytes 1..5+L (checksum added).
std::vector<uint8_t> Response(std::vector<uint8_t> body, int checksumDelta = 0) {
    unsigned sum = 0;
    for (uint8_t b : body) sum += b;
    // Makes the body and checksum add up to 0 modulo 256. Body 00 A1 01 00 00 00 sums to A2, so 5E
    // is appended; a delta of 1 makes it 5F and breaks the sum. The start character stays outside
    // it.
    body.push_back(static_cast<uint8_t>((-sum + checksumDelta) & 0xFF));
    std::vector<uint8_t> chars{0x1C};
    for (uint8_t b : body) {
        // A byte travels as two characters from 0x30 to 0x3F, high nibble first: 0xA1 becomes 0x3A
        // 0x31.
        chars.push_back(static_cast<uint8_t>(0x30 + (b >> 4)));
        chars.push_back(static_cast<uint8_t>(0x30 + (b & 0x0F)));
    }
    return chars;
}
}  // namespace

// Whatever the radio sends back ends in one of the bus statuses within the
// budgets, and the buffer never takes more than the frame holds.
TEST_F(LinkFixture, MalformedResponses) {
    std::vector<uint8_t> full{0x00, 0xF9, 0xFF, 0x12, 0x34};
    for (int i = 0; i < 255; ++i) full.push_back(static_cast<uint8_t>(i));
    auto shortened = Response(full);
    shortened.resize(100);
    auto nonNibble = Response({0x00, 0xF9, 0x01, 0x00, 0x00, 0x77});
    // After the start character each body byte takes two places, so 11 is the high half of the
    // sixth byte, 0x77. 'Z' lies outside 0x30 to 0x3F.
    nonNibble[11] = 'Z';
    auto garbageFirst = Response({0x00, 0xA1, 0x01, 0x00, 0x00, 0x00});
    garbageFirst.insert(garbageFirst.begin(), {'G', 0x7F, 0x30});
    auto zeroLength = Response({0x00, 0xA1, 0x00, 0x00, 0x00});
    struct Case {
        const char* what;
        std::vector<uint8_t> response;
        uint16_t status;
    };
    const Case cases[] = {
        {"good", Response({0x00, 0xA1, 0x01, 0x00, 0x00, 0x00}), BusOk},
        {"largest frame", Response(full), BusOk},
        {"claims 255 bytes, sends fewer", shortened, BusCharTimeout},
        {"non-nibble character", nonNibble, BusBadChecksum},
        {"bad checksum", Response({0x00, 0xA1, 0x01, 0x00, 0x00, 0x00}, 1), BusBadChecksum},
        {"NAK with a bad checksum", Response({0x00, 0x25, 0x00, 0x00, 0x00}, 1), BusBadChecksum},
        {"NAK", Response({0x00, 0x25, 0x00, 0x00, 0x00}), BusNak},
        {"garbage before the start", garbageFirst, BusOk},
        {"silent", {}, BusNoAcknowledge},
        {"start character only", {0x1C}, BusCharTimeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line->arrivals.clear();
        line->response = c.response;
        BusBuffer buf{};
        // No response here has 0xEE as its second body byte, so buf[2] shows whether an answer was
        // copied in.
        buf.fill(0xEE);
        uint16_t status = 99;
        const uint64_t t = Now();
        BusExchange(0, 0x79, 9, 0xB600, buf, status, kRequestStart);
        EXPECT_EQ(status, c.status);
        // Room for five attempts that each use up the idle and start budgets, 24 units for each of
        // 13 echoes and 600 more: 61560 units, about 32 s of clock time.
        EXPECT_LT(Now() - t, 5 * (9500 + 1900 + 13 * 24 + 600) * U);
        // Picks out the largest frame: 1 + 2 * 261 = 523 characters. The buffer index equals the
        // body byte's number, so data starts at 6 and the 255th data byte, 254, sits at 260.
        if (c.status == BusOk && c.response.size() > 500) {
            EXPECT_EQ(buf[1], 0x00);
            EXPECT_EQ(buf[2], 0xF9);
            EXPECT_EQ(buf[6], 0);
            EXPECT_EQ(buf[260], 254);
        }
        if (c.status != BusOk) {
            EXPECT_EQ(buf[2], 0xEE) << "buffer changed by a failed exchange";
        }
    }
    // A zero-length answer leaves the data part as it was.
    line->arrivals.clear();
    line->response = zeroLength;
    BusBuffer buf{};
    buf.fill(0xEE);
    uint16_t status = 99;
    BusExchange(0, 0x21, 0, 0, buf, status, kRequestStart);
    EXPECT_EQ(status, BusOk);
    EXPECT_EQ(buf[2], 0xA1);
    EXPECT_EQ(buf[6], 0xEE);
}
