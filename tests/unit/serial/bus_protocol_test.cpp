#include <cstring>
#include <vector>

#include "bus_fixture.h"
#include "serial/same_radio.h"
#include "ui/status_line.h"

using namespace serial;

namespace {

std::vector<uint8_t> Encode(uint8_t command, uint8_t count, uint16_t address, std::vector<uint8_t> data) {
    std::vector<uint8_t> out(static_cast<size_t>(RequestLength(static_cast<int>(data.size()))));
    int n = EncodeRequest(kRequestStart, command, count, address, data.data(), static_cast<int>(data.size()),
                          out.data());
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

TEST(BusFrames, NibbleCharactersAndChecksum) {
    // Command 0x3A goes out as 0x33 0x3A, never as a letter.
    auto f = Encode(0x3A, 0, 0, {});
    ASSERT_EQ(f.size(), 13u);  // no data: 13 characters
    EXPECT_EQ(f[0], 0x04);
    EXPECT_EQ(f[3], 0x33);
    EXPECT_EQ(f[4], 0x3A);
    EXPECT_EQ(DecodeNibblePair(0x3F, 0x3C), 0xFC);
    // The body bytes sum to 0 modulo 256.
    auto g = Encode(0x79, 9, 0xB7F8, {});
    unsigned sum = 0;
    for (size_t i = 1; i < g.size(); i += 2) sum += DecodeNibblePair(g[i], g[i + 1]);
    EXPECT_EQ(sum & 0xFF, 0u);
    EXPECT_EQ(g[7], 0x3B);  // address high 0xB7
    EXPECT_EQ(g[8], 0x37);
    EXPECT_EQ(Encode(0x59, 17, 0x7800, std::vector<uint8_t>(17, 0x55)).size(), 47u);
    EXPECT_EQ(ResponseLength(9), 31);
    EXPECT_EQ(EncodeRequest(kRequestStart, 0x59, 0, 0, nullptr, 256, nullptr), 0);
}

TEST(BusFrames, StatusTextsGoByNumber) {
    EXPECT_EQ(BusStatusText(7), " #7 - Invalid Opcode");
    EXPECT_EQ(BusStatusText(5), " #5 - Power Failure");
    EXPECT_EQ(BusStatusText(2), " #2 - No Acknowledge");
    EXPECT_EQ(BusStatusText(3), " #3 - Inter-Packet Delay Violation");
    EXPECT_EQ(BusStatusText(9), " #9 - No-Program Acknowledge");
    // The program's own outcome for a request refused to another radio.
    EXPECT_EQ(BusStatusText(10), " #10 - Another Radio Answers");
    EXPECT_EQ(BusStatusText(11), "");
}

// A read of 8 bytes at the radio answers 31 characters: the radio's answer
// to a count-9 read is decoded into buffer bytes 6.. and realigned.
TEST_F(BusFixture, ReadTransactionRealignsData) {
    Stopped();
    BusBuffer buf{};
    buf.fill(0xEE);
    uint16_t status = 99;
    BusTransaction(0, 0x79, 9, 0xB613, buf, status);
    ASSERT_EQ(status, BusOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), 8), "TEST0000");
    ASSERT_EQ(radio->Frames().size(), 1u);
    EXPECT_EQ(radio->Frames()[0].count, 9);
    EXPECT_TRUE(radio->Frames()[0].data.empty());
}

// Each status code from the fault that causes it, straight from the
// exchange: five attempts and the outcome of the last.
TEST_F(BusFixture, EveryStatusFromItsFault) {
    struct Case {
        const char* fault;
        uint16_t status;
        size_t framesHeard;  // requests the radio took in over the five attempts
    };
    const Case cases[] = {
        {"noecho:5", BusNoEcho, 0},       {"collision:5", BusCollision, 0},
        {"framing:5", BusCollision, 5},   {"parity:5", BusParityError, 5},
        {"noanswer:5", BusNoAcknowledge, 0}, {"gap:5", BusCharTimeout, 5},
        {"badsum:5", BusBadChecksum, 5},  {"corrupt:5", BusBadChecksum, 5},
        {"nak:5", BusNak, 5},             {"nak:4", BusOk, 5},
        {"busy", BusLineBusy, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        SetUp();
        Stopped();
        Inject(c.fault);
        BusBuffer buf{};
        uint16_t status = 99;
        BusExchange(0, 0x79, 9, 0xB600, buf, status, kRequestStart);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(radio->Frames().size(), c.framesHeard);
        radio->ClearFaults();
    }
}

TEST_F(BusFixture, NoProgramEndsWithoutRecovery) {
    Stopped();
    Inject("noprogram");
    uint16_t before = 0;
    BusBuffer buf{};
    buf[1] = 0x42;
    BusTransaction(2, 0x59, 2, 0xB650, buf, before);
    EXPECT_EQ(before, BusNoProgramAck);
    EXPECT_EQ(radio->Frames().size(), 1u);  // no recovery, no retry
    EXPECT_EQ(ui::messageLines.line1, "");
}

// After five missing echoes with the radio stopped at the fast rate, the
// recovery sends 0x2E 00 04 at the slow rate, then 0x21 and the caller's
// request at the fast rate.
TEST_F(BusFixture, RecoveryReplaysModesInOrder) {
    Connected();
    Inject("noecho:5");
    BusBuffer buf{};
    uint16_t status = 99;
    const uint64_t t0 = Now();
    BusTransaction(0, 0x79, 9, 0x7800, buf, status);
    EXPECT_EQ(status, BusOk);
    const auto& f = radio->Frames();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].command, 0x2E);
    EXPECT_EQ(f[0].divisor, 121);
    EXPECT_EQ(f[0].data, (std::vector<uint8_t>{0x00, 0x04}));
    EXPECT_EQ(f[1].command, 0x21);
    EXPECT_EQ(f[1].divisor, 15);
    EXPECT_EQ(f[2].command, 0x79);
    EXPECT_EQ(f[2].count, 9);
    EXPECT_EQ(f[2].address, 0x7800);
    EXPECT_EQ(f[2].divisor, 15);
    EXPECT_EQ(radio->Peek(0x7800), buf[0]);
    // Five attempts of a missing echo (a quiet wait and 23 units each), the
    // beep, the slow 0x2E and two fast exchanges: no attempt lost waiting a
    // second for an answer.
    EXPECT_LT(Now() - t0, 900000u);
    EXPECT_EQ(ui::messageLines.line1, "");  // recovery text cleared again
}

TEST_F(BusFixture, RecoveryReplaysTuneAndReceiveTest) {
    Stopped();
    TuneRadio();
    SelectTestMode(2, 3);
    ASSERT_EQ(services.busStatus, 0);
    radio->ClearFrames();
    Inject("nak:5");
    BusBuffer buf{};
    uint16_t status = 99;
    BusTransaction(0, 0x3E, 0, 0, buf, status);
    EXPECT_EQ(status, BusOk);
    std::vector<uint8_t> commands;
    for (const auto& fr : radio->Frames()) commands.push_back(fr.command);
    // five NAKed attempts, then stop, tune, receive test 0x80, the request
    EXPECT_EQ(commands, (std::vector<uint8_t>{0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x21, 0x30, 0x31, 0x3E}));
    EXPECT_EQ(radio->Frames()[7].data, (std::vector<uint8_t>{0x00, 0x80}));
}

TEST_F(BusFixture, LineBusyIsRecoveredAtOnce) {
    Stopped();
    Inject("busy:1");
    BusBuffer buf{};
    uint16_t status = 99;
    const uint64_t t0 = Now();
    BusTransaction(0, 0x79, 2, 0xB62C, buf, status);
    EXPECT_EQ(status, BusOk);
    const uint64_t took = Now() - t0;
    // One 5 s quiet-bus budget, not five.
    EXPECT_GT(took, 4900000u);
    EXPECT_LT(took, 6000000u);
    ASSERT_EQ(radio->Frames().size(), 2u);
    EXPECT_EQ(radio->Frames()[0].command, 0x21);
    EXPECT_EQ(radio->Frames()[1].command, 0x79);
}

TEST_F(BusFixture, FailureSurvivingRecoveryIsFinal) {
    Stopped();
    Inject("noanswer:always");
    BusBuffer buf{};
    buf[1] = 0x11;
    buf[2] = 0x22;
    uint16_t status = 0;
    const uint64_t t0 = Now();
    BusTransaction(3, 0x58, 3, 0x0040, buf, status);
    EXPECT_EQ(status, BusNoAcknowledge);
    // Five attempts, the stop of the recovery (five more), the request (five):
    // each a second of waiting for the start character after the request's
    // 13 or 19 characters at 952 baud; then, the radio being silent at the
    // slow rate, five of the reset at the fast rate (13 characters at 7680).
    const uint64_t took = Now() - t0;
    const uint64_t perChar = 10503, fastChar = 1302, start = 1900 * 525;
    EXPECT_GE(took, 10 * (start + 19 * perChar) + 5 * (start + 13 * perChar) + 5 * (start + 13 * fastChar));
    EXPECT_LT(took, 20 * (start + 19 * perChar + 40 * 525));
}

// A radio left stopped at the fast rate (its program was killed in the
// middle of a transfer, or while keyed) hears nothing at the slow rate.
// The recovery tries the fast rate before it gives up: it reads whether
// the transmitter is keyed, for the flow to say so, and resets the radio,
// which is back in normal operation at the slow rate, de-keyed, and the
// request goes through.
TEST_F(BusFixture, RecoveryFindsARadioLeftAtTheFastRate) {
    struct Case {
        const char* what;
        bool keyed;
        uint8_t found;
    };
    const Case cases[] = {
        {"stopped during a transfer", false, LeftInService::Stopped},
        {"keyed in SERVICE", true, LeftInService::Keyed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connected();
        ASSERT_TRUE(radio->Stopped());
        if (c.keyed) radio->Poke(kKeyedAddress, static_cast<uint8_t>(radio->Peek(kKeyedAddress) | 0x80));
        radio->ClearFrames();
        ResetBusState();  // a new program: its flags know nothing of that
        SetSerialLine(kIdleLine.baud, kIdleLine.lineControl);
        Str17 model;
        ReadRadioModel(model);
        EXPECT_EQ(services.busStatus, BusOk);
        EXPECT_EQ(model, "K71R5WJN1C");
        std::vector<std::pair<int, int>> heard;  // command, divisor
        for (const auto& f : radio->Frames()) heard.push_back({f.command, f.divisor});
        // Nothing is heard at the slow rate until the fast one: the key
        // read and the reset; then, slow, the stop the recovery replays,
        // the stop it retries, and the model read.
        EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{
                             {0x79, 15}, {0x23, 15}, {0x21, 121}, {0x21, 121}, {0x79, 121}}));
        EXPECT_EQ(radio->Frames()[0].address, kKeyedAddress);
        EXPECT_FALSE(radio->Fast());
        EXPECT_TRUE(radio->Stopped());
        EXPECT_EQ(radio->Peek(kKeyedAddress) & 0x80, 0) << "still keyed";
        EXPECT_EQ(busState.foundLeftInService, c.found);
    }
    // A radio that answers at the slow rate was not left at the fast one.
    Connected();
    DisconnectBus();
    ASSERT_FALSE(radio->Stopped());
    ResetBusState();
    SetSerialLine(kIdleLine.baud, kIdleLine.lineControl);
    Str17 model;
    ReadRadioModel(model);
    EXPECT_EQ(services.busStatus, BusOk);
    EXPECT_EQ(busState.foundLeftInService, LeftInService::None);

    // With --slow-bus the fast rate is never tried.
    Connected();
    ResetBusState();
    busState.FastRateEnabled = false;
    radio->ClearFrames();
    ReadRadioModel(model);
    EXPECT_EQ(services.busStatus, BusNoAcknowledge);
    EXPECT_TRUE(radio->Frames().empty());
}

TEST_F(BusFixture, RequestDataSurviveRecovery) {
    Connected();
    uint8_t data[16];
    for (int i = 0; i < 16; ++i) data[i] = static_cast<uint8_t>(0xA0 + i);
    Inject("collision:5");
    WriteRadioBlock(data, 16, 0x7900);
    EXPECT_EQ(services.busStatus, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(radio->Peek(static_cast<uint16_t>(0x7900 + i)), data[i]) << i;
}

TEST_F(BusFixture, WrongRateAnswerIsNotTaken) {
    Stopped();
    // The radio goes fast but the PC stays slow: its answers arrive garbled.
    EnterFastMode();
    ASSERT_EQ(services.busStatus, 0);
    BusBuffer buf{};
    uint16_t status = 0;
    BusExchange(0, 0x21, 0, 0, buf, status, kRequestStart);
    EXPECT_EQ(status, BusNoAcknowledge);
    EXPECT_TRUE(radio->Frames().size() >= 1u);
}

TEST_F(BusFixture, UnpluggedRadioMidReadIsBusFailure) {
    Connected();
    Inject("powerloss@3");
    uint8_t dest[32];
    std::memset(dest, 0x5A, sizeof dest);
    ReadRadioBlock(dest, 32, 0x7800);
    EXPECT_EQ(services.busStatus, BusNoEcho);
    EXPECT_EQ(dest[0], radio->Peek(0x7800));
    EXPECT_EQ(dest[15], radio->Peek(0x780F));
    EXPECT_EQ(dest[16], 0x5A);  // the failed block is not copied
    EXPECT_EQ(ui::statusLines.line1, "Serial Bus Error:");
    EXPECT_EQ(ui::statusLines.line2, " #5 - Power Failure");
}

TEST_F(BusFixture, MissingUartShowsAsBusyLine) {
    platform::Pc().com[0].SetLine(nullptr);
    BusBuffer buf{};
    uint16_t status = 0;
    const uint64_t t0 = Now();
    BusExchange(0, 0x21, 0, 0, buf, status, kRequestStart);
    EXPECT_EQ(status, BusLineBusy);
    EXPECT_LT(Now() - t0, 5100000u);
}

TEST_F(BusFixture, TraceLineShowsModes) {
    Connected();
    EXPECT_EQ(TraceLine(0x79), "Baud=7600  Stop=Y  Tune=N  RxT0=N Op=79  ");
    busState = BusState{};
    EXPECT_EQ(TraceLine(0x21), "Baud=952   Stop=N  Tune=N  RxT0=N Op=21  ");
}

// The radio held by a session is switched off, and a radio is put on the
// bench in its place: the same one again, or another that differs only in
// the last character of its serial number (the next radio of a fleet), in
// the first, or only in its model.  At the slow rate the radio put in hears
// the next request as the first would have; after a quiet bus it is asked
// who it is before the request goes out.  Only the same radio gets it.
TEST_F(BusFixture, TheRadioPutInAfterAQuietBusIsAskedWhoItIs) {
    struct Case {
        const char* what;
        uint8_t modelCode;
        const char* serial;
        bool other;
    };
    const Case cases[] = {
        {"the same radio", 2, "TEST000001", false},
        {"the last character of the serial", 2, "TEST000002", true},
        {"the first character of the serial", 2, "UEST000001", true},
        {"the ninth character of the serial", 2, "TEST000011", true},
        {"the same serial, another model", 91, "TEST000001", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Stopped();
        ASSERT_TRUE(HoldRadioOnBus());
        radio->PowerOff();
        ASSERT_EQ(radio->LoadFactory(c.modelCode, c.serial), 0);
        radio->PowerOn();
        radio->ClearFrames();
        auto& clock = *platform::Pc().clock;
        clock.WaitUntil(clock.NowMicros() + kQuietBeforeCheckMicros + 500000u);
        BusBuffer buf{};
        uint16_t status = 99;
        BusTransaction(0, 0x79, 9, 0xB613, buf, status);
        EXPECT_EQ(status, c.other ? BusOtherRadio : BusOk);
        EXPECT_EQ(OtherRadioAnswered(), c.other);
        if (c.other) {
            EXPECT_EQ(OtherSerialText().view(), c.serial);
            EXPECT_EQ(HeldSerialText().view(), "TEST000001");
            // Nothing but the identity reads reached it.
            for (const auto& f : radio->Frames()) {
                EXPECT_EQ(f.command, 0x79);
                EXPECT_TRUE(f.address == kSerialRadioAddress || f.address == kSerialRadioAddress + 8 ||
                            f.address == kModelCodeRadioAddress)
                    << f.address;
            }
        }
        ReleaseRadio();
        TearDown();
    }
}
