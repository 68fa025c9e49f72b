// Reading and programming the whole codeplug over the in-process line to
// the virtual radio: block order and addresses, the counters on screen, and
// what a failure at a given block leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "codeplug/program_codeplug.h"
#include "codeplug/read_codeplug.h"
#include "codeplug_screens/transfer_progress.h"
#include "getsave_fixture.h"
#include "serial/bus_observer.h"
#include "serial/radio_identity.h"
#include "ui/status_line.h"

namespace {

using namespace getsave_test;

class Transfer : public RadioFixture {
protected:
    // Every text that stood on row 8 of the work area from `col` while
    // time passed, in order, without repeats.
    std::vector<std::string>& WatchRow8(int col, int length) {
        auto seen = std::make_shared<std::vector<std::string>>();
        watched_.push_back(seen);
        platform::Pc().clock->AddTimeListener([seen, col, length] {
            const std::string t = WorkText(col, 8, length);
            if (seen->empty() || seen->back() != t) seen->push_back(t);
        });
        return *seen;
    }
    bool BusDisconnected() const {
        const auto& b = serial::busState;
        return !b.FastModeFlag && !b.StopFlag && !b.TuneFlag && !b.RxTestFlag &&
               platform::Pc().com[0].Divisor() == serial::DivisorFor(952);
    }
    std::vector<std::shared_ptr<std::vector<std::string>>> watched_;
};

TEST_F(Transfer, ReadsAllBlocksInOrderWithTheCounterMoving) {
    std::vector<std::string>& counter = WatchRow8(47, 3);
    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xEE);
    uint16_t error = 77;
    codeplug::ReadCodeplug(image.data(), error);
    ASSERT_EQ(error, 0);
    const std::vector<uint8_t> expected = RadioImage();
    EXPECT_EQ(std::memcmp(image.data(), expected.data(), codeplug::kImageSize), 0);
    EXPECT_EQ(image[codeplug::kImageSize], 0xEE);  // nothing past the image

    // 320 reads in ascending order; block 64 is the last internal one.
    const auto reads = BlockFrames(0x79);
    ASSERT_EQ(reads.size(), 320u);
    for (int k = 1; k <= 320; ++k) ASSERT_EQ(reads[k - 1].address, codeplug::BlockRadioAddress(k)) << k;
    EXPECT_EQ(reads[63].address, 0xB7F8);
    EXPECT_EQ(reads[64].address, 0x7800);
    // The blocks go at the fast rate; the reset ends the conversation.
    EXPECT_EQ(reads.front().divisor, sim::kFastDivisor);
    EXPECT_EQ(Radio().Frames().back().command, 0x23);
    EXPECT_TRUE(BusDisconnected());

    // " 1" .. "320" at column 47; the count gets its third column at 100.
    ASSERT_GE(counter.size(), 320u);
    EXPECT_NE(std::find(counter.begin(), counter.end(), " 1 "), counter.end());
    EXPECT_NE(std::find(counter.begin(), counter.end(), "99 "), counter.end());
    EXPECT_NE(std::find(counter.begin(), counter.end(), "100"), counter.end());
    EXPECT_EQ(counter.back(), "320");
    // The total covers the full stop of the text.
    EXPECT_EQ(WorkText(23, 8, 34), "Reading Codeplug Block  320 of 320");
    EXPECT_EQ(WorkChar(69, 14), 0xB1);
}

TEST_F(Transfer, ProgramsAllBlocksInOrderAndResetsTheRadio) {
    std::vector<std::string>& counter = WatchRow8(49, 3);
    Radio().LoadFactory(kModelCode, kSerial);
    std::vector<uint8_t> image = RadioImage();
    // Something to tell the new codeplug from the old one.
    image[codeplug::ModeSlotOffset(1) + 13] ^= 0x5A;
    image[0x1FF] ^= 0x33;
    image[0x9FF] ^= 0x44;
    serial::identity.currentSerial = kSerial;
    uint16_t error = 77;
    codeplug::ProgramCodeplug(codeplug::kProgramAnySerial, error, image.data());
    ASSERT_EQ(error, 0);
    EXPECT_EQ(RadioImage(), image);

    const auto writes = BlockFrames(0x59);
    ASSERT_EQ(writes.size(), 320u);
    for (int k = 1; k <= 320; ++k) {
        ASSERT_EQ(writes[k - 1].address, codeplug::BlockRadioAddress(k)) << k;
        // 0x00 and the block's 8 bytes.
        ASSERT_EQ(writes[k - 1].data.size(), 9u);
        EXPECT_EQ(writes[k - 1].data[0], 0x00);
        EXPECT_EQ(std::memcmp(writes[k - 1].data.data() + 1, image.data() + 8 * (k - 1), 8), 0) << k;
    }
    EXPECT_EQ(Radio().Frames().back().command, 0x23);
    EXPECT_TRUE(BusDisconnected());
    EXPECT_FALSE(Radio().Stopped());
    EXPECT_EQ(counter.back(), "320");
    // The total ends before the full stop.
    EXPECT_EQ(WorkText(21, 8, 39), "Programming Codeplug Block  320 of 320.");
}

TEST_F(Transfer, ProgramRefusesAForeignRadioUnlessTold) {
    struct Case {
        uint16_t mode;
        uint16_t error;
        size_t writes;
    };
    for (const Case& c : {Case{0, 30, 0}, Case{1, 30, 0}, Case{2, 0, 320}}) {
        NewRadio(kModelCode, "OTHER00042");
        std::vector<uint8_t> image(codeplug::kImageSize);
        ASSERT_EQ(codeplug::BuildFactoryImage(kModelCode, kSerial, image.data()), 0);
        serial::identity.currentSerial = kSerial;
        uint16_t error = 77;
        codeplug::ProgramCodeplug(c.mode, error, image.data());
        EXPECT_EQ(error, c.error) << "mode " << c.mode;
        EXPECT_EQ(BlockFrames(0x59).size(), c.writes) << "mode " << c.mode;
        EXPECT_EQ(CountFrames(0x59), static_cast<int>(c.writes)) << "mode " << c.mode;
        EXPECT_TRUE(BusDisconnected()) << "mode " << c.mode;
        if (c.error == 0) {
            EXPECT_EQ(RadioImage(), image);
        }
    }
}

// A radio that stops answering, NAKs or refuses to be programmed from some
// block on.
struct FailCase {
    const char* name;
    int goodBlocks;       // blocks that get through
    const char* fault;    // radio fault from the next block on; null: power off
    uint16_t error;
    bool heard;           // whether the radio still records what it is sent
};
const FailCase kFailCases[] = {
    {"power loss at block 100", 99, nullptr, serial::BusNoEcho, false},
    {"power loss at block 1", 0, nullptr, serial::BusNoEcho, false},
    {"NAK from block 65", 64, "nak:always", serial::BusNak, true},
    {"no answer at block 320", 319, "noanswer:always", serial::BusNoAcknowledge, false},
};

TEST_F(Transfer, ReadFailureEndsAtTheBlockAndStillDisconnects) {
    for (const FailCase& c : kFailCases) {
        SCOPED_TRACE(c.name);
        NewRadio();
        auto spoil = [this, &c] {
            if (c.fault)
                Inject(Radio(), c.fault);
            else
                Radio().PowerOff();
        };
        if (c.goodBlocks == 0) {
            // Dead before the first block, after the model read.
            auto done = std::make_shared<bool>(false);
            platform::Pc().clock->AddTimeListener([this, done, spoil] {
                if (!*done && CountFrames(0x2E) > 0) {
                    *done = true;
                    spoil();
                }
            });
        } else {
            AfterBlock(c.goodBlocks, spoil);
        }
        std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xEE);
        uint16_t error = 0;
        codeplug::ReadCodeplug(image.data(), error);
        EXPECT_EQ(error, c.error);
        const std::vector<uint8_t> radio = RadioImage();
        EXPECT_EQ(std::memcmp(image.data(), radio.data(), 8 * c.goodBlocks), 0);
        // The disconnect ran: flags cleared, slow rate, and its failure (the
        // radio may be gone) did not replace the block's status.
        EXPECT_TRUE(BusDisconnected());
        EXPECT_EQ(serial::services.busStatus, c.error);
        if (c.heard) {
            EXPECT_EQ(Radio().Frames().back().command, 0x23);
        }
        platform::Pc().clock->ClearTimeListeners();
    }
}

TEST_F(Transfer, ProgramFailureLeavesTheRadioStoppedWithoutReset) {
    for (const FailCase& c : kFailCases) {
        SCOPED_TRACE(c.name);
        NewRadio();
        std::vector<uint8_t> image = RadioImage();
        for (int i = 0x238; i < 0x868; ++i) image[i] ^= 0x01;  // new data, old data differ
        serial::identity.currentSerial = kSerial;
        auto spoil = [this, &c] {
            if (c.fault)
                Inject(Radio(), c.fault);
            else
                Radio().PowerOff();
        };
        if (c.goodBlocks == 0) {
            auto done = std::make_shared<bool>(false);
            platform::Pc().clock->AddTimeListener([this, done, spoil] {
                if (!*done && CountFrames(0x2E) > 0) {
                    *done = true;
                    spoil();
                }
            });
        } else {
            AfterBlock(c.goodBlocks, spoil);
        }
        uint16_t error = 0;
        codeplug::ProgramCodeplug(codeplug::kProgramAnySerial, error, image.data());
        EXPECT_EQ(error, c.error);
        // No reset: the radio stays in service mode at the fast rate, so it
        // can be programmed again.
        EXPECT_EQ(CountFrames(0x23), 0);
        EXPECT_TRUE(serial::busState.StopFlag);
        EXPECT_TRUE(serial::busState.FastModeFlag);
        EXPECT_EQ(platform::Pc().com[0].Divisor(), serial::DivisorFor(7680));
        if (c.fault) {
            EXPECT_TRUE(Radio().Stopped());
        }
        // Blocks before the failed one hold the new data.
        const std::vector<uint8_t> radio = RadioImage();
        EXPECT_EQ(std::memcmp(radio.data(), image.data(), 8 * c.goodBlocks), 0);
        platform::Pc().clock->ClearTimeListeners();
    }
}

TEST_F(Transfer, NoProgramAnswerEndsProgrammingWithError9) {
    Radio().LoadFactory(kModelCode, kSerial);
    std::vector<uint8_t> image = RadioImage();
    serial::identity.currentSerial = kSerial;
    AfterBlock(199, [this] { Inject(Radio(), "noprogram"); });
    uint16_t error = 0;
    codeplug::ProgramCodeplug(codeplug::kProgramAnySerial, error, image.data());
    EXPECT_EQ(error, serial::BusNoProgramAck);
    // Not retried: block 200 was sent once, nothing after it.
    const auto writes = BlockFrames(0x59);
    ASSERT_EQ(writes.size(), 200u);
    EXPECT_EQ(writes.back().address, codeplug::BlockRadioAddress(200));
    EXPECT_EQ(CountFrames(0x23), 0);
}

TEST_F(Transfer, RadioThatNeverAnswersFailsBeforeAnyBlock) {
    Radio().PowerOff();
    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xEE);
    uint16_t error = 0;
    codeplug::ReadCodeplug(image.data(), error);
    EXPECT_EQ(error, serial::BusNoEcho);
    EXPECT_EQ(image[0], 0xEE);
    // The block counter was never drawn.
    EXPECT_NE(WorkText(23, 8, 7), "Reading");

    serial::identity.currentSerial = kSerial;
    codeplug::ProgramCodeplug(codeplug::kProgramAnySerial, error, image.data());
    EXPECT_EQ(error, serial::BusNoEcho);
    EXPECT_NE(WorkText(21, 8, 11), "Programming");
}

}  // namespace

namespace {

using namespace getsave_test;

// What the bus and the transfers tell an observer of their own, in order:
// the cores draw nothing themselves (the screens' observer is the test
// machine's, put back at the end).
class Recorder : public serial::BusObserver {
public:
    void AccessingBus() override { ++accesses; }
    void RecoveryStarted() override { events.push_back("recovery"); }
    void RecoveryEnded() override { events.push_back("recovered"); }
    void ServiceStatus(uint16_t status) override { lastStatus = status; }
    void TransferStarted(serial::BlockTransfer kind, int blocks) override {
        events.push_back(Name(kind) + " of " + std::to_string(blocks));
    }
    void BlockStarting(serial::BlockTransfer kind, int block, int blocks) override {
        events.push_back(Name(kind) + " " + std::to_string(block) + "/" + std::to_string(blocks));
    }
    void BlockDone(serial::BlockTransfer kind, int block, int) override {
        events.push_back(Name(kind) + " done " + std::to_string(block));
    }
    static std::string Name(serial::BlockTransfer kind) {
        return kind == serial::BlockTransfer::Read ? "read" : "program";
    }
    int accesses = 0;
    int lastStatus = -1;
    std::vector<std::string> events;
};

class TransferObserver : public Transfer {
protected:
    void SetUp() override {
        Transfer::SetUp();
        serial::SetBusObserver(&recorder);
    }
    void TearDown() override {
        codeplug::InstallTransferScreen();
        Transfer::TearDown();
    }
    static std::string Screen() {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += ScreenText(1, row, 80) + "\n";
        return all;
    }
    Recorder recorder;
};

TEST_F(TransferObserver, ReadAndProgramTellEachBlockAndDrawNothing) {
    struct Case {
        serial::BlockTransfer kind;
        int stopAfter;  // blocks that get through before the radio goes; 0: all
    } cases[] = {
        {serial::BlockTransfer::Read, 0},
        {serial::BlockTransfer::Program, 0},
        {serial::BlockTransfer::Read, 3},
        {serial::BlockTransfer::Program, 3},
    };
    for (const Case& c : cases) {
        const std::string name = Recorder::Name(c.kind) + (c.stopAfter ? " failing" : "");
        SCOPED_TRACE(name);
        NewRadio();
        recorder = Recorder{};
        if (c.stopAfter) AfterBlock(c.stopAfter, [this] { Radio().PowerOff(); });
        std::vector<uint8_t> image = RadioImage();
        const std::string before = Screen();
        uint16_t error = 0;
        if (c.kind == serial::BlockTransfer::Read)
            codeplug::ReadCodeplug(image.data(), error);
        else
            codeplug::ProgramCodeplug(codeplug::kProgramAnySerial, error, image.data());
        platform::Pc().clock->ClearTimeListeners();
        const std::string kind = Recorder::Name(c.kind);
        const std::vector<std::string>& e = recorder.events;
        ASSERT_GE(e.size(), 3u);
        EXPECT_EQ(e[0], kind + " of 320");
        EXPECT_EQ(e[1], kind + " 1/320");
        EXPECT_EQ(e[2], kind + " done 1");
        if (c.stopAfter == 0) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(e.size(), 1u + 2 * 320);
            EXPECT_EQ(e.back(), kind + " done 320");
        } else {
            EXPECT_NE(error, 0);
            // The failed block is told done as well, then nothing more; the
            // recovery around it is told first.
            const std::string last = kind + " done " + std::to_string(c.stopAfter + 1);
            EXPECT_EQ(e.back(), last);
            EXPECT_NE(std::find(e.begin(), e.end(), "recovery"), e.end());
            EXPECT_EQ(std::count(e.begin(), e.end(), "recovery"), std::count(e.begin(), e.end(), "recovered"));
            EXPECT_EQ(std::count(e.begin(), e.end(), kind + " 5/320"), 0);
        }
        // Every transaction is told: the stop and the model read, then
        // each block.
        EXPECT_GT(recorder.accesses, c.stopAfter ? c.stopAfter + 1 : 320);
        EXPECT_EQ(Screen(), before);
    }
}

}  // namespace
