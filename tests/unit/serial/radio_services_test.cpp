/*
 * Exercises the radio bus code from port setup up to identification, against a simulated radio
 * behind a virtual COM port. Each test calls a bus routine, then compares three views of the
 * result: the frames the radio recorded, the radio's own memory or state, and program globals such
 * as services.busStatus, busState and the status lines. Because those globals are shared, a test
 * sets the ones it depends on before the call. Fixture helpers such as Connected and Stopped bring
 * the link to a starting state, and Inject makes the radio misbehave.
 */
#include <cstring>
#include <vector>

#include "bus_fixture.h"
#include "platform/keyboard.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "ui/status_line.h"

using namespace serial;

namespace {
// Keeps the recorded order and the repeats, so a comparison also catches a retry or an extra
// frame.
std::vector<uint8_t> Commands(const sim::VirtualRadio& r) {
    std::vector<uint8_t> c;
    for (const auto& f : r.Frames()) c.push_back(f.command);
    return c;
}
// Keys are queued before the call under test, because that call runs to its end on this thread and
// nothing could press a key meanwhile. The cast is unchecked and relies on the installed keyboard
// being a QueueKeyboard.
void PressKey(uint8_t scan) {
    static_cast<platform::QueueKeyboard&>(*platform::Pc().keyboard).PushExtended(scan);
}
constexpr uint8_t kScanF2 = 0x3C, kScanF10 = 0x44;
}  // namespace

TEST_F(BusFixture, PortSelectionAndRates) {
    struct Case {
        uint16_t setting, base;
    };
    // Settings 0 and 3 fall back to the first port's base; of the values tried, only 2 selects
    // another.
    for (Case c : {Case{1, 0x3F8}, Case{2, 0x2F8}, Case{0, 0x3F8}, Case{3, 0x3F8}}) {
        settings::settings.radioPort = c.setting;
        SelectPort();
        EXPECT_EQ(driver.base, c.base) << c.setting;
    }
    // The loop leaves the setting at 3, so it is put back to 1 before the first port's registers
    // are examined.
    settings::settings.radioPort = 1;
    // The divisor is 115200 / rate: 952 gives 121.008, stored as 121, and 7680 gives exactly 15.
    SetSerialLine(952, 0x1A);
    auto& com1 = platform::Pc().com[0];
    EXPECT_EQ(com1.Divisor(), 121);
    EXPECT_EQ(com1.LineControl(), 0x1A);
    SetSerialLine(7680, 0x1A);
    EXPECT_EQ(com1.Divisor(), 15);
    // Restore puts back what SaveSerialPorts found (the idle setting here).
    com1.Out(platform::uart_reg::IER, 0x05);
    RestoreSerialPorts();
    EXPECT_EQ(com1.Divisor(), driver.saved[0].divisor);
    EXPECT_EQ(com1.LineControl(), driver.saved[0].lineControl);
    EXPECT_EQ(com1.InterruptEnable(), driver.saved[0].interruptEnable);
    // Calibration is one timed wait of a BIOS tick (54925 us): on the
    // virtual clock exactly that much time, and 104 units of 525 us in it.
    const uint64_t before = platform::Pc().clock->NowMicros();
    CalibrateBusDelay();
    const uint64_t took = platform::Pc().clock->NowMicros() - before;
    EXPECT_GE(took, 54925u);
    EXPECT_LT(took, 2u * 54925u);
    // The count rounds down: 104 * 525 = 54600 us fits in the tick, while 105 * 525 = 55125 us
    // would overrun it.
    EXPECT_EQ(driver.delayCount, 104);
}

TEST_F(BusFixture, ConnectAndDisconnect) {
    ConnectBus();
    EXPECT_EQ(services.busStatus, 0);
    // The stop (0x21) goes out before the change to the fast rate (0x2E). Divisor 15 below shows
    // that the PC's side has changed rate as well.
    EXPECT_EQ(Commands(*radio), (std::vector<uint8_t>{0x21, 0x2E}));
    EXPECT_TRUE(busState.StopFlag && busState.FastModeFlag);
    EXPECT_EQ(platform::Pc().com[0].Divisor(), 15);
    DisconnectBus();
    // Program flags, PC divisor and radio must all return together; if one side kept the fast
    // rate, the next slow frame could not be understood.
    EXPECT_FALSE(busState.StopFlag || busState.FastModeFlag);
    EXPECT_EQ(platform::Pc().com[0].Divisor(), 121);
    EXPECT_FALSE(radio->Stopped());
    EXPECT_FALSE(radio->Fast());
}

TEST_F(BusFixture, SlowBusStaysSlow) {
    // Must be cleared before ConnectBus, which then sends the stop alone and leaves the line at
    // 952 baud (divisor 121).
    busState.FastRateEnabled = false;
    ConnectBus();
    EXPECT_EQ(Commands(*radio), (std::vector<uint8_t>{0x21}));
    EXPECT_EQ(platform::Pc().com[0].Divisor(), 121);
}

TEST_F(BusFixture, DisconnectKeepsFailedStatus) {
    Connected();
    Inject("nak:always");
    uint8_t value = 0;
    ReadRadioByte(value, 0x0014);
    ASSERT_EQ(services.busStatus, BusNak);
    // With the fault gone the closing reset can get through, so the check below shows that a
    // disconnect does not replace an earlier error with its own result.
    radio->ClearFaults();
    DisconnectBus();
    EXPECT_EQ(services.busStatus, BusNak);
    EXPECT_EQ(Commands(*radio).back(), 0x23);
    EXPECT_EQ(ui::statusLines.line1, "");  // the status line is left clear
}

TEST_F(BusFixture, BlockReadAndWriteChunks) {
    Connected();
    uint8_t dest[10];
    ReadRadioBlock(dest, 10, 0xB613);
    ASSERT_EQ(services.busStatus, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dest), 10), "TEST000001");
    ASSERT_EQ(radio->Frames().size(), 2u);
    // A read's count is one more than the bytes it asks for, at most 8 here: 10 bytes become 8 +
    // 2, sent as counts 9 and 3, the second from 0xB613 + 8 = 0xB61B.
    EXPECT_EQ(radio->Frames()[0].count, 9);
    EXPECT_EQ(radio->Frames()[1].count, 3);
    EXPECT_EQ(radio->Frames()[1].address, 0xB61B);
    radio->ClearFrames();

    uint8_t src[20];
    // Values run from 0 to 57 without repeating, so a shifted or swapped chunk shows up in the
    // comparison.
    for (int i = 0; i < 20; ++i) src[i] = static_cast<uint8_t>(i * 3);
    WriteRadioBlock(src, 8, 0x7A00);
    ASSERT_EQ(radio->Frames().size(), 1u);
    // Refers into the radio's frame list, so it must not be used after the ClearFrames below.
    const auto& w = radio->Frames()[0];
    EXPECT_EQ(w.command, 0x59);
    EXPECT_EQ(w.count, 9);
    ASSERT_EQ(w.data.size(), 9u);
    EXPECT_EQ(w.data[0], 0x00);
    EXPECT_EQ(w.data[8], src[7]);
    radio->ClearFrames();
    WriteRadioBlock(src, 20, 0x7A00);
    ASSERT_EQ(radio->Frames().size(), 2u);
    // Writes carry up to 16 data bytes here behind one leading byte: 20 bytes become 16 + 4, with
    // counts 17 and 5, the second at 0x7A00 + 0x10.
    EXPECT_EQ(radio->Frames()[0].count, 17);
    EXPECT_EQ(radio->Frames()[1].count, 5);
    EXPECT_EQ(radio->Frames()[1].address, 0x7A10);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(radio->Peek(static_cast<uint16_t>(0x7A00 + i)), src[i]);
}

TEST_F(BusFixture, CodeplugOffsetsMapToAddresses) {
    Stopped();
    struct Case {
        int offset;
        uint16_t address;
    };
    // The codeplug lies in two separate areas. Offsets below 0x200 map to 0xB600 + offset, and
    // those from 0x200 on to 0x7600 + offset, so 0x1F8 gives 0xB7F8 but 0x200 gives 0x7800. The
    // rows touch both sides of that boundary.
    for (Case c : {Case{0x1F8, 0xB7F8}, Case{0x200, 0x7800}, Case{0x13, 0xB613}, Case{0x9F8, 0x7FF8}}) {
        radio->ClearFrames();
        ReadCodeplugBytes(c.offset, 8);
        ASSERT_EQ(services.busStatus, 0);
        ASSERT_EQ(radio->Frames().size(), 1u);
        EXPECT_EQ(radio->Frames()[0].address, c.address);
        EXPECT_EQ(services.busBuffer[7], radio->Peek(static_cast<uint16_t>(c.address + 7)));
    }
    services.busBuffer[0] = 0x12;
    services.busBuffer[1] = 0x34;
    // Offsets 0x1FE and 0x1FF are the last two before the address jump, so this write still ends
    // inside the first area.
    WriteCodeplugBytes(0x1FE, 2);
    EXPECT_EQ(radio->Peek(0xB7FE), 0x12);
    EXPECT_EQ(radio->Peek(0xB7FF), 0x34);
}

TEST_F(BusFixture, WritesNeedAStoppedRadio) {
    // Sets only the line rate. ConnectBus would also stop the radio, and the refusal tested here
    // needs it running.
    SetSlowRate();
    WriteCodeplugByte(0x77, 0xB650);
    EXPECT_EQ(services.busStatus, BusNoProgramAck);
    EXPECT_EQ(ui::statusLines.line2, " #9 - No-Program Acknowledge");
    StopRadio();
    WriteCodeplugByte(0x77, 0xB650);
    EXPECT_EQ(services.busStatus, 0);
    EXPECT_EQ(radio->Peek(0xB650), 0x77);
}

TEST_F(BusFixture, TestModeParameters) {
    struct Case {
        const char* model;
        uint8_t band;
        int group, index;
        std::vector<uint8_t> commands;
        int parameter;  // of the 0x31, -1 when none is sent
        bool rxTest;
    };
    // The parameter combines group and index: group 1 with index 5 gives 0x40 + 5 = 0x45, and
    // group 0 passes the index through. The upper UHF exception depends on the index as well as
    // the band, since index 6 in band 8 still sends 0x31.
    const Case cases[] = {
        {"K71R5WJN1C", 3, 2, 0, {0x31}, 0x80, true},
        {"K71R5WJN1C", 3, 1, 5, {0x31}, 0x45, false},
        {"K71R5WJN1C", 3, 0, 7, {0x31}, 0x07, false},
        {"K84R5WJN1C", 7, 0, 7, {0x31}, 0x07, false},   // first UHF range: as usual
        {"K84R5WJN1C", 8, 0, 8, {0x58, 0x58}, -1, false},  // upper UHF: working memory
        {"K84R5WJN1C", 8, 0, 6, {0x31}, 0x06, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " index " + std::to_string(c.index));
        // Setup is repeated for each row so that state from the row before, such as the RxTestFlag
        // set by the first, is not mistaken for this row's result.
        SetUp();
        Stopped();
        serial::identity.currentModel = c.model;
        serial::identity.currentBandCode = c.band;
        SelectTestMode(c.group, c.index);
        EXPECT_EQ(services.busStatus, 0);
        EXPECT_EQ(Commands(*radio), c.commands);
        EXPECT_EQ(busState.RxTestFlag, c.rxTest);
        if (c.parameter >= 0) {
            EXPECT_EQ(radio->Frames()[0].data, (std::vector<uint8_t>{0x00, static_cast<uint8_t>(c.parameter)}));
        } else {
            // No 0x31 is sent in this case, so the effect is checked in the two working memory
            // bytes that the 0x58 writes leave behind.
            EXPECT_EQ(radio->Peek(0x0086), 0x28);
            EXPECT_EQ(radio->Peek(0x0087), 0xF3);
        }
    }
}

TEST_F(BusFixture, ReadRadioModelTexts) {
    struct Case {
        uint8_t code;
        const char* text;
        uint8_t band;
    };
    for (Case c : {Case{0xFF, "          ", 0}, Case{0x00, "INVALID", 0}, Case{0x15, "K84R5WJN1C", 8},
                   Case{0x52, "K71R5WJP4C", 3}}) {
        // Cleared for each row, so a nonzero band can only come from this read. Blank and invalid
        // codes end with band 0 and status 0: they are results, not bus errors.
        serial::identity.currentBandCode = 0;
        radio->Poke(0xB62C, c.code);
        Str17 model;
        ReadRadioModel(model);
        EXPECT_EQ(services.busStatus, 0);
        EXPECT_EQ(model, c.text) << int(c.code);
        EXPECT_EQ(serial::identity.currentBandCode, c.band) << int(c.code);
        // The model read leaves the radio stopped, so ending the session is up to the caller.
        EXPECT_TRUE(radio->Stopped());
    }
}

TEST_F(BusFixture, IdentifyRadio) {
    // A radio that answers: the model becomes current, the radio is reset.
    ui::lastKeyCode = ui::key::Neutral;
    // The result is false here and also for the erased and silent radios below, so it does not
    // tell success from failure. The difference shows in lastKeyCode, which is F10 when no model
    // was identified.
    EXPECT_FALSE(IdentifyRadio(3, true));
    EXPECT_EQ(serial::identity.currentModel, "K71R5WJN1C");
    EXPECT_EQ(Commands(*radio).back(), 0x23);
    EXPECT_NE(ui::lastKeyCode, ui::key::F10);
}

TEST_F(BusFixture, IdentifyErasedRadio) {
    radio->Erase();
    serial::identity.currentModel = "K83R5WJN1C";
    ui::lastKeyCode = ui::key::Neutral;
    PressKey(kScanF2);  // answers "Model NOT Supported."
    EXPECT_FALSE(IdentifyRadio(3, true));
    // Only F2 was pressed, so IdentifyRadio itself stores F10 to report that it has no model. The
    // previous current model stays in place.
    EXPECT_EQ(ui::lastKeyCode, ui::key::F10);
    EXPECT_EQ(serial::identity.currentModel, "K83R5WJN1C");
    EXPECT_EQ(Commands(*radio).back(), 0x23);
    EXPECT_FALSE(radio->Stopped());
}

TEST_F(BusFixture, IdentifySilentRadioUntilF10) {
    // The retry loop ends on F10, so both keys have to be waiting, in this order, before the call.
    radio->PowerOff();
    ui::lastKeyCode = ui::key::Neutral;
    PressKey(kScanF2);   // retry once
    PressKey(kScanF10);  // then give up
    EXPECT_FALSE(IdentifyRadio(3, true));
    EXPECT_EQ(ui::lastKeyCode, ui::key::F10);
    EXPECT_NE(services.busStatus, 0);
}

TEST_F(BusFixture, ReadSerialAndCheckIt) {
    PString<12> serialNumber;
    ReadRadioSerial(serialNumber);
    EXPECT_EQ(serialNumber, "TEST000001");
    EXPECT_TRUE(radio->Stopped());
    // A matching serial keeps the radio stopped for further work; a mismatch ends the session.
    serial::identity.currentSerial = "TEST000001";
    EXPECT_TRUE(CheckRadioSerial());
    EXPECT_TRUE(radio->Stopped());
    serial::identity.currentSerial = "OTHER00001";
    EXPECT_FALSE(CheckRadioSerial());
    EXPECT_FALSE(radio->Stopped());  // disconnected
}

TEST_F(BusFixture, KeyTransmitterTogglesOnlyWhenNeeded) {
    Stopped();
    SetTransmitterKey(1);
    // The same 0x4C is sent for keying and unkeying, so the state bit (0x80 at 0x0014) is read
    // first to decide whether it is needed at all.
    EXPECT_EQ(Commands(*radio), (std::vector<uint8_t>{0x79, 0x4C}));
    EXPECT_TRUE(radio->Peek(0x0014) & 0x80);
    radio->ClearFrames();
    SetTransmitterKey(1);  // already keyed: only the read
    EXPECT_EQ(Commands(*radio), (std::vector<uint8_t>{0x79}));
    radio->ClearFrames();
    SetTransmitterKey(0);
    EXPECT_EQ(Commands(*radio), (std::vector<uint8_t>{0x79, 0x4C}));
    EXPECT_FALSE(radio->Peek(0x0014) & 0x80);
}

TEST_F(BusFixture, CheckNotKeyed) {
    EXPECT_TRUE(CheckNotKeyed(false));
    EXPECT_EQ(ui::statusLines.line1, "");
    EXPECT_FALSE(CheckNotKeyed(true));
    EXPECT_EQ(ui::statusLines.line1, "Function Not Available While Keyed.");
    // The check works from its argument alone and puts nothing on the bus.
    EXPECT_TRUE(radio->Frames().empty());
}

// Timing of one block at the fast rate: the quiet time plus 44 characters.
TEST_F(BusFixture, BlockTakesItsLineTime) {
    // Connecting comes before the clock is read, so its stop and rate frames are not counted.
    Connected();
    const uint64_t t0 = Now();
    ReadCodeplugBytes(0x200, 8);
    ASSERT_EQ(services.busStatus, 0);
    const double took = static_cast<double>(Now() - t0);
    // The quiet time is 35 * 525 = 18375 us. A character is 10 bits at divisor 15, about 1302 us,
    // so 44 take about 57292 us and the total is near 75667 us.
    const double limit = 35 * 525 + 44 * 10 * 15 * 1e6 / 115200;
    EXPECT_GE(took, limit * 0.99);
    EXPECT_LE(took, limit * 1.03);
}

// A radio that refuses the stop (fifteen NAKs: five attempts, the recovery's
// stop and the one retry) is asked nothing more by the identity reads: the
// stop's error is the outcome and stays on the status line, where a read
// that then got through would have cleared it.
TEST_F(BusFixture, IdentityReadsEndAtAFailedStop) {
    struct Case {
        const char* name;
        void (*read)();
    };
    const Case cases[] = {
        {"model", [] {
             // Starts out filled, so the empty text afterwards proves that a failed read clears
             // it.
             Str17 model = "K71R5WJN1C";
             ReadRadioModel(model);
             EXPECT_EQ(model, "");
         }},
        {"serial", [] {
             PString<12> serialNumber;
             ReadRadioSerial(serialNumber);
             // Even after a failure the serial keeps its full length of 10; its content is not
             // checked.
             EXPECT_EQ(serialNumber.size(), 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        radio->ClearFrames();
        serial::identity.currentBandCode = 0;
        Inject("nak:15");
        c.read();
        EXPECT_EQ(services.busStatus, BusNak);
        EXPECT_EQ(ui::statusLines.line1, "Serial Bus Error:");
        EXPECT_EQ(ui::statusLines.line2, " #8 - Negative Acknowledge");
        // The fault is used up after fifteen frames and a sixteenth would be answered, so the
        // exact list catches any read sent after the refused stop.
        EXPECT_EQ(Commands(*radio), std::vector<uint8_t>(15, 0x21));
        EXPECT_EQ(serial::identity.currentBandCode, 0);
    }
}

// IdentifyRadio sees the failed stop, shows its box, and on F2 tries again.
TEST_F(BusFixture, IdentifyRadioAfterAFailedStop) {
    Inject("nak:15");
    ui::lastKeyCode = ui::key::Neutral;
    PressKey(kScanF2);
    EXPECT_FALSE(IdentifyRadio(3, true));
    EXPECT_TRUE(static_cast<platform::QueueKeyboard&>(*platform::Pc().keyboard).Empty());  // the box took F2
    EXPECT_EQ(serial::identity.currentModel, "K71R5WJN1C");
    std::vector<uint8_t> expected(15, 0x21);
    // The second try starts again from the stop, and the closing 0x23 resets the radio.
    for (uint8_t c : {0x21, 0x79, 0x21, 0x79, 0x79, 0x23}) expected.push_back(c);
    EXPECT_EQ(Commands(*radio), expected);
    EXPECT_EQ(services.busStatus, 0);
}
