// The start of a codeplug read, where the radio is stopped and its model
// code read, and radio power lost at a given block of the counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "codeplug/image.h"
#include "codeplug/program_codeplug.h"
#include "codeplug/read_codeplug.h"
#include "getsave_fixture.h"
#include "serial/radio_identity.h"
#include "ui/status_line.h"

namespace {

using namespace getsave_test;

// The in-process line that also counts the requests the PC began to send
// (start characters) and keeps the command of each one that got as far as
// its command, heard by the radio or not.
class RecordingLine : public sim::SimLine {
public:
    explicit RecordingLine(std::shared_ptr<sim::VirtualRadio> radio) : sim::SimLine(std::move(radio)) {}
    void Transmit(uint8_t ch) override {
        if (ch == 0x04) {
            sinceStart_ = 0;
            ++starts;
        }
        else if (sinceStart_ >= 0) ++sinceStart_;
        if (sinceStart_ == 3) high_ = ch;
        if (sinceStart_ == 4) commands.push_back(static_cast<uint8_t>((high_ - 0x30) * 16 + (ch - 0x30)));
        sim::SimLine::Transmit(ch);
    }
    std::vector<uint8_t> commands;
    int starts = 0;

private:
    int sinceStart_ = -1;
    uint8_t high_ = 0;
};

class ReadStart : public RadioFixture {
protected:
    RecordingLine& Record() {
        auto line = std::make_unique<RecordingLine>(radio_);
        RecordingLine* kept = line.get();
        platform::Pc().com[0].SetLine(std::move(line));
        return *kept;
    }
};

// A radio that never answers fails the read at the stop command: nothing
// more is sent, and the stop's bus error is what the status line shows when
// the error box comes up.
TEST_F(ReadStart, SilentRadioEndsTheReadAtTheStopCommand) {
    struct Case {
        const char* what;
        const char* fault;  // null: powered off
        uint16_t error;
        const char* text;
        int fastTries;  // attempts at the fast rate, after the stops
    };
    // A radio that echoes but does not answer may be one left at the fast
    // rate: the recovery asks there too (whether it is keyed, before a
    // reset) before it gives up.
    for (const Case& c : {Case{"powered off", nullptr, serial::BusNoEcho, " #5 - Power Failure", 0},
                          Case{"deaf", "noanswer:always", serial::BusNoAcknowledge, " #2 - No Acknowledge", 5}}) {
        SCOPED_TRACE(c.what);
        NewRadio();
        if (c.fault)
            Inject(Radio(), c.fault);
        else
            Radio().PowerOff();
        RecordingLine& line = Record();
        ui::statusLines.line1 = "";
        std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xEE);
        uint16_t error = 0;
        codeplug::ReadCodeplug(image.data(), error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ui::statusLines.line1, "Serial Bus Error:");
        EXPECT_EQ(ui::statusLines.line2, c.text);
        // Only the stop: its five attempts, the recovery's five and the five
        // of its retry (then the key read at the fast rate, and no reset
        // there when that finds no answer either); no model read and no
        // reset at the slow rate (the radio is left stopped).  Without an
        // echo a request ends at its start character.
        EXPECT_EQ(line.starts, 15 + c.fastTries);
        for (std::size_t i = 0; i < line.commands.size(); ++i)
            EXPECT_EQ(line.commands[i], i < 15 ? 0x21 : 0x79) << i;
        EXPECT_NE(WorkText(23, 8, 7), "Reading");
        EXPECT_EQ(image[0], 0xEE);
    }
}

TEST_F(ReadStart, AnsweringRadioIsStoppedOnceBeforeItsModelReadAndIdentifiedAfterTheConnect) {
    serial::identity.currentBandCode = 0;
    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xEE);
    uint16_t error = 77;
    codeplug::ReadCodeplug(image.data(), error);
    ASSERT_EQ(error, 0);
    const auto& frames = Radio().Frames();
    ASSERT_GE(frames.size(), 5u);
    // Stop and model code read at the slow rate, then the connect.
    EXPECT_EQ(frames[0].command, 0x21);
    EXPECT_EQ(frames[1].command, 0x79);
    EXPECT_EQ(frames[1].count, 2);
    EXPECT_EQ(frames[1].address, 0xB62C);
    EXPECT_EQ(frames[1].divisor, sim::kSlowDivisor);
    EXPECT_EQ(frames[2].command, 0x21);
    EXPECT_EQ(frames[3].command, 0x2E);
    // At the fast rate, the radio's serial number and model code: the radio
    // every block must come from.
    ASSERT_GE(frames.size(), 8u);
    EXPECT_EQ(frames[4].address, 0xB613);
    EXPECT_EQ(frames[4].count, 9);
    EXPECT_EQ(frames[5].address, 0xB61B);
    EXPECT_EQ(frames[5].count, 3);
    EXPECT_EQ(frames[6].address, 0xB62C);
    EXPECT_EQ(frames[6].divisor, sim::kFastDivisor);
    EXPECT_EQ(frames[7].address, 0xB600);
    EXPECT_EQ(CountFrames(0x21), 2);
    // Model code 2 is a band 3 radio: the model read sets the band code.
    EXPECT_EQ(serial::identity.currentBandCode, 3);
}

// powerloss@N kills the radio when the counter on the screen reaches N, in
// a READ as in a PROGRAM: the radio hears block N and dies, N - 1 blocks
// get through.
TEST_F(ReadStart, PowerLossAtTheBlockOnTheCounter) {
    // The last shaded cell of PROGRAM's bar (work column, row 14) when block
    // n is the one that fails: the bar shows n blocks (60 x n / 320 cells
    // past column 9).
    struct BarCase {
        int n;
        int lastShaded;
    };
    for (const BarCase bar : {BarCase{1, 9}, BarCase{2, 9}, BarCase{100, 27}, BarCase{320, 69}}) {
        const int n = bar.n;
        SCOPED_TRACE(n);
        char shown[8];
        std::snprintf(shown, sizeof shown, "%2d", n);
        const std::string counter = shown;
        const std::string faultText = "powerloss@" + std::to_string(n);

        NewRadio();
        Inject(Radio(), faultText.c_str());
        std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xEE);
        uint16_t error = 0;
        codeplug::ReadCodeplug(image.data(), error);
        EXPECT_EQ(error, serial::BusNoEcho);
        EXPECT_EQ(BlockFrames(0x79).size(), static_cast<size_t>(n));
        EXPECT_EQ(WorkText(47, 8, static_cast<int>(counter.size())), counter);
        const std::vector<uint8_t> radio = RadioImage();
        EXPECT_EQ(std::memcmp(image.data(), radio.data(), static_cast<size_t>(8 * (n - 1))), 0);

        NewRadio();
        const std::vector<uint8_t> old = RadioImage();
        std::vector<uint8_t> program = old;
        for (uint8_t& b : program) b ^= 0x01;  // every block differs from the radio's
        serial::identity.currentSerial = kSerial;
        Inject(Radio(), faultText.c_str());
        error = 0;
        codeplug::ProgramCodeplug(0, error, program.data());
        EXPECT_EQ(error, serial::BusNoEcho);
        EXPECT_EQ(BlockFrames(0x59).size(), static_cast<size_t>(n));
        const std::vector<uint8_t> now = RadioImage();
        const size_t done = static_cast<size_t>(8 * (n - 1));
        EXPECT_EQ(std::memcmp(now.data(), program.data(), done), 0);
        EXPECT_EQ(std::memcmp(now.data() + done, old.data() + done, 8), 0);
        EXPECT_EQ(WorkText(49, 8, static_cast<int>(counter.size())), counter);
        EXPECT_EQ(WorkText(9, 14, bar.lastShaded - 8), std::string(static_cast<size_t>(bar.lastShaded - 8), '\xB1'));
        if (bar.lastShaded < 69) {
            EXPECT_NE(WorkText(bar.lastShaded + 1, 14, 1), "\xB1");
        }
    }
}

// PROGRAM's bar advances before a block is sent: when the radio hears block
// 16 the bar already shows 60 x 16 / 320 = 3 cells past column 9 (work
// columns 9-12), and at block 320 the whole bar (9-69).
TEST_F(ReadStart, ProgramBarAdvancesBeforeTheBlockIsSent) {
    NewRadio();
    std::vector<uint8_t> program = RadioImage();
    serial::identity.currentSerial = kSerial;
    std::string at16, at320;
    AfterBlock(16, [&] { at16 = WorkText(9, 14, 5); });
    AfterBlock(320, [&] { at320 = WorkText(68, 14, 2); });
    uint16_t error = 0;
    codeplug::ProgramCodeplug(0, error, program.data());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(at16.substr(0, 4), std::string(4, '\xB1'));
    EXPECT_NE(at16.substr(4, 1), "\xB1");
    EXPECT_EQ(at320, std::string(2, '\xB1'));
}

}  // namespace
