/*
 * Talks to an in-memory radio one character at a time and checks its answers, modes, memory, image
 * file and injected faults. Send encodes a request, feeds it to the radio and decodes what comes
 * back, so the tests compare plain codes and bytes. An accepted command is answered with its own
 * code plus 0x80, a refused one with 0x25 or 0x26. The radio takes codeplug writes only once 0x21
 * has stopped it, so tests that write send that first. A radio on which LoadFactory was not called
 * starts as a blank board.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "serial/bus_protocol.h"
#include "sim/sim_line.h"
#include "sim/virtual_radio.h"

using sim::Fault;
using sim::FaultKind;
using sim::VirtualRadio;

namespace {

// If the radio stays silent, answered is false and the other fields keep their zeros, so a
// comparison with an expected code fails too.
struct Answer {
    bool answered = false;
    uint8_t code = 0;
    std::vector<uint8_t> data;
    uint16_t divisor = 0;
    size_t characters = 0;
};

// Sends one request to the radio at the given rate and decodes its answer.
Answer Send(VirtualRadio& radio, uint8_t command, uint8_t count, uint16_t address, std::vector<uint8_t> data,
            uint16_t divisor = sim::kSlowDivisor, bool spoilChecksum = false) {
    // The length follows the data actually sent, while count goes out exactly as given. A read
    // therefore asks for 9 with no data at all.
    std::vector<uint8_t> chars(static_cast<size_t>(serial::RequestLength(static_cast<int>(data.size()))));
    serial::EncodeRequest(0x04, command, count, address, data.data(), static_cast<int>(data.size()), chars.data());
    // Swaps the last checksum character for another that still looks like a nibble. The result
    // differs from the right one whatever the request was, so only the checksum can be the reason
    // for silence.
    if (spoilChecksum) chars.back() = chars.back() == 0x30 ? 0x31 : 0x30;
    Answer a;
    for (uint8_t ch : chars) {
        sim::Reaction r = radio.OnCharacter(ch, divisor, 0x1A);
        // Characters that do not complete a request bring no answer, so an empty reaction is
        // normal here.
        if (r.answer.empty()) continue;
        a.answered = true;
        a.divisor = r.answerDivisor;
        a.characters = r.answer.size();
        std::vector<uint8_t> body;
        // Character 0 is not part of a pair, so decoding starts at 1. The bound on i + 1 keeps an
        // unpaired last character from being read as half of a byte.
        for (size_t i = 1; i + 1 < r.answer.size(); i += 2)
            body.push_back(serial::DecodeNibblePair(r.answer[i].ch, r.answer[i + 1].ch));
        // The bytes are a header of five with the code second, then the data, then the checksum.
        // An answer of 31 characters gives 15 bytes, of which 9 are data.
        a.code = body[1];
        a.data.assign(body.begin() + 5, body.end() - 1);
        // The checksum byte is chosen to bring the sum of all bytes to a multiple of 256, so it is
        // added in along with the rest.
        unsigned sum = 0;
        for (uint8_t b : body) sum += b;
        EXPECT_EQ(sum & 0xFF, 0u) << "answer checksum";
    }
    return a;
}

}  // namespace

TEST(RadioFaults, FaultTextSyntax) {
    struct Good {
        const char* faultText;
        FaultKind kind;
        int count, fromBlock;
    };
    // A kind on its own happens once and "always" is stored as -1. A powerloss has no limit on its
    // count while a forget has a count of 1, and fromBlock stays 0 for kinds that take no block.
    const Good good[] = {
        {"noecho", FaultKind::NoEcho, 1, 0},        {"nak:3", FaultKind::Nak, 3, 0},
        {"busy:always", FaultKind::Busy, -1, 0},    {"powerloss@100", FaultKind::PowerLoss, -1, 100},
        {"badsum:2", FaultKind::BadChecksum, 2, 0}, {"noprogram", FaultKind::NoProgram, 1, 0},
        {"forget@5", FaultKind::Forget, 1, 5},
    };
    for (const auto& g : good) {
        Fault f;
        std::string error;
        ASSERT_TRUE(sim::ParseFault(g.faultText, f, error)) << g.faultText << ": " << error;
        EXPECT_EQ(f.kind, g.kind) << g.faultText;
        EXPECT_EQ(f.count, g.count) << g.faultText;
        EXPECT_EQ(f.fromBlock, g.fromBlock) << g.faultText;
    }
    // powerloss and forget need a block number from 1 and nak takes none. Zero, empty, non-numeric
    // and far too large counts are refused, each with a reason the user can be shown.
    for (const char* bad : {"", "bogus", "nak:0", "nak:x", "nak:", "powerloss", "powerloss@0", "nak@3",
                            "noecho:99999999", "forget", "forget:3", "forget@0", "forget@x"}) {
        Fault f;
        std::string error;
        EXPECT_FALSE(sim::ParseFault(bad, f, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(VirtualRadio, AnswersByTheRules) {
    struct Case {
        const char* what;
        bool stopped;
        uint8_t command, count;
        uint16_t address;
        std::vector<uint8_t> data;
        uint8_t code;
    };
    // The count of a read or write includes a leading 0x00 byte, so count 9 means eight bytes of
    // memory. From 0x7FFC they would run to 0x8003, past the end at 0x7FFF; count 3 at 0x00FF
    // would put its second byte at 0x0100.
    const Case cases[] = {
        {"unknown command", true, 0x55, 0, 0, {}, 0x25},
        {"read outside memory", true, 0x79, 9, 0x1000, {}, 0x25},
        {"read running past the external area", true, 0x79, 9, 0x7FFC, {}, 0x25},
        {"read of working memory", false, 0x79, 2, 0x0014, {}, 0xF9},
        {"codeplug write while running", false, 0x59, 2, 0xB650, {0x00, 0x11}, 0x26},
        {"codeplug write when stopped", true, 0x59, 2, 0xB650, {0x00, 0x11}, 0xD9},
        {"codeplug write to working memory", true, 0x59, 2, 0x0010, {0x00, 0x11}, 0x25},
        {"working write past 0x00FF", true, 0x58, 3, 0x00FF, {0x00, 1, 2}, 0x25},
        {"rate change to an unknown rate", true, 0x2E, 2, 0, {0x00, 0x07}, 0x25},
    };
    for (const auto& c : cases) {
        // A new radio for each row, so no row inherits a stop. The blank board is enough because
        // these answers do not depend on the codeplug.
        VirtualRadio radio;
        if (c.stopped) {
            ASSERT_EQ(Send(radio, 0x21, 0, 0, {}).code, 0xA1);
        }
        Answer a = Send(radio, c.command, c.count, c.address, c.data);
        ASSERT_TRUE(a.answered) << c.what;
        EXPECT_EQ(a.code, c.code) << c.what;
    }
}

// Each command the radio knows, sent in turn to one radio: its answer and
// the mode it leaves the radio in.  A reset leaves every mode.
TEST(VirtualRadio, EachCommandAndTheModeItLeaves) {
    // The flags give the complete state after the step, not just what it changes, so each row also
    // checks that the command left the other modes alone. A testMode of -1 means none.
    struct Step {
        const char* what;
        uint8_t command, count;
        uint16_t address;
        std::vector<uint8_t> data;
        uint8_t code;
        bool stopped, fast, tuning, keyed;
        int testMode;
    };
    // The order matters. 0x4C toggles the transmitter, so its second use de-keys and its third
    // keys again, and test mode 5 and the stop last until the reset in the final row.
    const Step steps[] = {
        {"test mode without its test", 0x31, 1, 0, {0x00}, 0x25, false, false, false, false, -1},
        {"test mode 5", 0x31, 2, 0, {0x00, 0x05}, 0xB1, false, false, false, false, 5},
        {"stop for servicing", 0x21, 0, 0, {}, 0xA1, true, false, false, false, 5},
        {"tuning mode", 0x30, 0, 0, {}, 0xB0, true, false, true, false, 5},
        {"first alignment command", 0x33, 0, 0, {}, 0xB3, true, false, true, false, 5},
        {"second alignment command", 0x3E, 0, 0, {}, 0xBE, true, false, true, false, 5},
        {"third alignment command", 0x40, 0, 0, {}, 0xC0, true, false, true, false, 5},
        {"transmitter keyed", 0x4C, 0, 0, {}, 0xCC, true, false, true, true, 5},
        {"transmitter de-keyed", 0x4C, 0, 0, {}, 0xCC, true, false, true, false, 5},
        {"keyed again", 0x4C, 0, 0, {}, 0xCC, true, false, true, true, 5},
        {"working memory written", 0x58, 2, 0x0010, {0x00, 0x42}, 0xD8, true, false, true, true, 5},
        {"a read of no bytes", 0x79, 1, 0x0010, {}, 0xF9, true, false, true, true, 5},
        {"the fast rate", 0x2E, 2, 0, {0x00, 0x04}, 0xAE, true, true, true, true, 5},
        {"reset", 0x23, 0, 0, {}, 0xA3, false, false, false, false, -1},
    };
    VirtualRadio radio;
    ASSERT_EQ(radio.LoadFactory(2, "SIM0000001"), 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Uses the rate the radio listens at now. After the fast rate step a reset sent at the
        // slow rate would not be heard.
        Answer a = Send(radio, s.command, s.count, s.address, s.data, radio.ListenDivisor());
        ASSERT_TRUE(a.answered);
        EXPECT_EQ(a.code, s.code);
        EXPECT_EQ(radio.Stopped(), s.stopped);
        EXPECT_EQ(radio.Fast(), s.fast);
        EXPECT_EQ(radio.Tuning(), s.tuning);
        EXPECT_EQ((radio.Peek(0x0014) & 0x80) != 0, s.keyed);
        EXPECT_EQ(radio.TestMode(), s.testMode);
    }
    // Read after the reset, so this also shows that the reset leaves this byte of working memory
    // in place.
    EXPECT_EQ(radio.Peek(0x0010), 0x42);
    // Tuning mode started with a live copy of the tuning block.
    EXPECT_EQ(radio.Peek(0x0020), radio.Peek(0xB600 + 0x3B));
    // 0x0071 is 0x0020 + 81, so offsets 0 and 81 of the copy are both compared with the codeplug.
    EXPECT_EQ(radio.Peek(0x0071), radio.Peek(0xB600 + 0x3B + 81));
}

TEST(VirtualRadio, ReadAnswersCountBytes) {
    VirtualRadio radio;
    ASSERT_EQ(radio.LoadFactory(21, "RADIO12345"), 0);
    Answer a = Send(radio, 0x79, 9, 0xB613, {});
    // One lone character plus two for each of 15 bytes: five of header, nine of data and one
    // checksum.
    EXPECT_EQ(a.characters, 31u);
    ASSERT_EQ(a.data.size(), 9u);
    EXPECT_EQ(a.data[0], 0x00);
    // The nine data bytes are the leading 0x00 and eight characters, so the ten-character serial
    // number arrives cut to RADIO123.
    EXPECT_EQ(std::string(a.data.begin() + 1, a.data.end()), "RADIO123");
    EXPECT_EQ(radio.Peek(0xB62C), 21);
    // Not heard at all: a bad checksum, or the wrong rate.
    EXPECT_FALSE(Send(radio, 0x21, 0, 0, {}, sim::kSlowDivisor, true).answered);
    EXPECT_FALSE(Send(radio, 0x21, 0, 0, {}, sim::kFastDivisor).answered);
    EXPECT_FALSE(radio.Stopped());
    // Only the read is on record. A request that is not heard leaves no frame, while one that is
    // heard and refused does.
    ASSERT_EQ(radio.Frames().size(), 1u);
}

TEST(VirtualRadio, RateChangeAndResetSaveTheImage) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("qx71_radio_test_" + std::to_string(getpid()) + ".img");
    // Removes a leftover of an earlier run, so the image loaded further down can only come from
    // this one.
    std::filesystem::remove(path);
    VirtualRadio radio;
    ASSERT_EQ(radio.LoadFactory(2, "KEEP000001"), 0);
    radio.KeepImageIn(path.string());
    ASSERT_EQ(Send(radio, 0x21, 0, 0, {}).code, 0xA1);
    Answer a = Send(radio, 0x2E, 2, 0, {0x00, 0x04});
    EXPECT_EQ(a.code, 0xAE);
    EXPECT_EQ(a.divisor, sim::kSlowDivisor);  // acknowledged at the old rate
    EXPECT_EQ(radio.ListenDivisor(), sim::kFastDivisor);
    EXPECT_EQ(Send(radio, 0x59, 2, 0x7810, {0x00, 0x5A}, sim::kFastDivisor).code, 0xD9);
    a = Send(radio, 0x23, 0, 0, {}, sim::kFastDivisor);
    // As with the rate change, the answer still goes out at the old rate and the new one holds
    // from then on.
    EXPECT_EQ(a.divisor, sim::kFastDivisor);
    EXPECT_EQ(radio.ListenDivisor(), sim::kSlowDivisor);
    EXPECT_FALSE(radio.Stopped());
    EXPECT_EQ(radio.SaveProblem(), "");

    // A reset whose save fails keeps the reason for whoever runs the radio,
    // and leaves no half-written file; the next good save clears it.
    VirtualRadio nowhere;
    ASSERT_EQ(nowhere.LoadFactory(2, "KEEP000002"), 0);
    // An ordinary file cannot be created under /proc, so the save fails at its temporary file,
    // which is the name the message gives.
    nowhere.KeepImageIn("/proc/qx71_radio_test.img");
    // The reset is acknowledged although the save failed. The answer on the line does not show it,
    // only SaveProblem does.
    EXPECT_EQ(Send(nowhere, 0x23, 0, 0, {}).code, 0xA3);
    EXPECT_EQ(nowhere.SaveProblem(), "cannot write radio image /proc/qx71_radio_test.img.tmp");
    // A separate name, because the first radio's image at path is still to be loaded below.
    nowhere.KeepImageIn(path.string() + ".2");
    Send(nowhere, 0x23, 0, 0, {});
    EXPECT_EQ(nowhere.SaveProblem(), "");
    std::filesystem::remove(path.string() + ".2");

    // This radio never had factory data, so the bytes checked next must come from the file.
    VirtualRadio again;
    std::string error;
    ASSERT_TRUE(again.LoadImageFile(path.string(), error)) << error;
    EXPECT_EQ(again.Peek(0x7810), 0x5A);
    EXPECT_EQ(again.Peek(0xB613), 'K');

    // A file that is not a codeplug is refused and the radio keeps its own.
    { std::ofstream(path, std::ios::binary) << "short"; }
    EXPECT_FALSE(again.LoadImageFile(path.string(), error));
    // The reason has to name the expected size: 2560 is the 2048 bytes from 0x7800 to 0x7FFF plus
    // the 512 from 0xB600 to 0xB7FF.
    EXPECT_NE(error.find("2560"), std::string::npos);
    EXPECT_EQ(again.Peek(0x7810), 0x5A);
    std::filesystem::remove(path);
}

TEST(VirtualRadio, BlankBoardAndPowerLoss) {
    VirtualRadio radio;
    EXPECT_EQ(radio.Peek(0xB62C), 0xFF);
    EXPECT_EQ(radio.Peek(0x7FFF), 0xFF);
    Fault f;
    std::string error;
    ASSERT_TRUE(sim::ParseFault("powerloss@2", f, error));
    radio.InjectFault(f);
    EXPECT_TRUE(Send(radio, 0x79, 9, 0x7800, {}).answered);   // block 1
    EXPECT_TRUE(Send(radio, 0x79, 2, 0x0014, {}).answered);   // not a block
    EXPECT_FALSE(Send(radio, 0x79, 9, 0x7808, {}).answered);  // block 2: dead
    EXPECT_FALSE(radio.Powered());
    // Without power the radio does not even echo a character, which is how a dead radio differs
    // from one that heard nothing it could answer.
    EXPECT_FALSE(radio.OnCharacter(0x04, sim::kSlowDivisor, 0x1A).echo);
    radio.PowerOn();
    // The same block is answered once power is back, so the fault does not strike it a second
    // time.
    EXPECT_TRUE(Send(radio, 0x79, 9, 0x7808, {}).answered);
}

TEST(SimLine, CharacterTimesAndGarbling) {
    // Divisors apply to a base of 115200 baud: 115200 / 121 is about 952, and ten bits at that
    // rate take 10503 microseconds. Results are rounded to the nearest, as 1041.67 becomes 1042
    // for divisor 12.
    EXPECT_EQ(sim::CharacterMicros(121, 0x1A), 10503u);  // 952 baud, 7E1
    EXPECT_EQ(sim::CharacterMicros(15, 0x1A), 1302u);    // 7680 baud
    EXPECT_EQ(sim::CharacterMicros(12, 0x03), 1042u);    // 9600 8N1
    // A 7-bit character has its top bit clear, so a garbled one can never pass for another valid
    // character.
    for (int c = 0; c < 128; ++c) EXPECT_GE(sim::Garble(static_cast<uint8_t>(c)), 0x80);
}

// powerloss@N goes by the block counter the technician watches: only 8-byte
// blocks of the image count, a retried block counts once, and the count
// runs on from one transfer into the next.
TEST(VirtualRadio, PowerLossCountsCodeplugBlocks) {
    struct Request {
        uint8_t command, count;
        uint16_t address;
        bool answered;
    };
    const std::vector<uint8_t> write8 = {0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* what;
        const char* fault;
        std::vector<Request> requests;
    };
    // A read counts only if it covers eight bytes starting at a multiple of 8. 0xB63B is off that
    // grid, so it does not count although it is just as long. In the last row 0x7FF0 and 0x7FF8
    // are blocks 1 and 2, and the 0x21 between does not restart the count.
    const Case cases[] = {
        {"model code, serial and tuning reads are not blocks", "powerloss@2",
         {{0x79, 2, 0xB62C, true},    // model code byte
          {0x79, 9, 0xB613, true},    // serial number, first 8 characters
          {0x79, 3, 0xB61B, true},    // and the last two
          {0x79, 9, 0xB63B, true},    // tuning block, off the block grid
          {0x79, 9, 0xB600, true},    // block 1
          {0x79, 9, 0xB608, false}}},  // block 2: dead
        {"a retried block is the same block", "powerloss@3",
         {{0x79, 9, 0xB600, true}, {0x79, 9, 0xB600, true}, {0x79, 9, 0xB608, true}, {0x79, 9, 0xB608, true},
          {0x79, 9, 0xB610, false}}},
        {"block 1 of a write counts like a read", "powerloss@1", {{0x59, 9, 0xB600, false}}},
        {"the count runs on into the next transfer", "powerloss@3",
         {{0x79, 9, 0x7FF0, true}, {0x79, 9, 0x7FF8, true},  // the end of a read
          {0x21, 0, 0x0000, true},                           // the next conversation
          {0x59, 9, 0xB600, false}}},                        // its first block is block 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualRadio radio;
        ASSERT_EQ(radio.LoadFactory(2, "SIM0000001"), 0);
        // Sent before the fault is injected.
        ASSERT_TRUE(Send(radio, 0x21, 0, 0, {}).answered);  // stopped, so writes are taken
        Fault f;
        std::string error;
        ASSERT_TRUE(sim::ParseFault(c.fault, f, error)) << error;
        radio.InjectFault(f);
        for (size_t i = 0; i < c.requests.size(); ++i) {
            const Request& r = c.requests[i];
            std::vector<uint8_t> data;
            if (r.command == 0x59) data = write8;
            EXPECT_EQ(Send(radio, r.command, r.count, r.address, data).answered, r.answered) << "request " << i;
        }
        // Each row ends in its power loss. Without this check, a last request that went unanswered
        // for another reason would pass as well.
        EXPECT_FALSE(radio.Powered());
    }
}

// forget@N: block N (counted as powerloss@N counts) is acknowledged like any
// other write and the radio keeps what it had there; a retry of it is not
// kept either, every other block is, and a block N that is a read forgets
// nothing.
TEST(VirtualRadio, ForgetKeepsOldBytesOfOneBlock) {
    struct Request {
        uint8_t command;
        uint16_t address;
    };
    struct Case {
        const char* what;
        const char* fault;
        std::vector<Request> requests;
        std::vector<uint16_t> kept;     // blocks that still hold the factory bytes
        std::vector<uint16_t> written;  // blocks that took the write
    };
    // In the third row the write to 0xB600 is block 3 although that address was already read as
    // block 1, because another block came between. In the last row block 1 is the read, so the
    // write to the same address right after it is kept.
    const Case cases[] = {
        {"the third block written", "forget@3",
         {{0x59, 0xB600}, {0x59, 0xB608}, {0x59, 0xB610}, {0x59, 0xB618}},
         {0xB610},
         {0xB600, 0xB608, 0xB618}},
        {"a retried write of the forgotten block is not kept either", "forget@2",
         {{0x59, 0x7800}, {0x59, 0x7808}, {0x59, 0x7808}, {0x59, 0x7810}},
         {0x7808},
         {0x7800, 0x7810}},
        {"reads count as blocks: block 3 is the first write", "forget@3",
         {{0x79, 0xB600}, {0x79, 0xB608}, {0x59, 0xB600}, {0x59, 0xB608}},
         {0xB600},
         {0xB608}},
        {"block N a read: nothing forgotten", "forget@1",
         {{0x79, 0xB600}, {0x59, 0xB600}, {0x59, 0xB608}},
         {},
         {0xB600, 0xB608}},
    };
    const std::vector<uint8_t> write8 = {0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualRadio radio;
        ASSERT_EQ(radio.LoadFactory(2, "SIM0000001"), 0);
        // An untouched twin with the same model code and serial number supplies the old bytes to
        // compare with, so none have to be spelled out here.
        VirtualRadio factory;
        ASSERT_EQ(factory.LoadFactory(2, "SIM0000001"), 0);
        ASSERT_TRUE(Send(radio, 0x21, 0, 0, {}).answered);  // stopped, so writes are taken
        Fault f;
        std::string error;
        ASSERT_TRUE(sim::ParseFault(c.fault, f, error)) << error;
        radio.InjectFault(f);
        for (const Request& r : c.requests) {
            const Answer a = Send(radio, r.command, 9, r.address, r.command == 0x59 ? write8 : std::vector<uint8_t>{});
            ASSERT_TRUE(a.answered);
            // The forgotten write gets the same 0xD9 as the others, so the answer gives no hint of
            // it. Only reading the memory back, as below, shows the difference.
            EXPECT_EQ(a.code, r.command + 0x80) << "acknowledged as done, address " << r.address;
        }
        for (uint16_t block : c.kept)
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(radio.Peek(static_cast<uint16_t>(block + i)), factory.Peek(static_cast<uint16_t>(block + i)))
                    << "block at " << block << " byte " << i;
        for (uint16_t block : c.written)
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(radio.Peek(static_cast<uint16_t>(block + i)), write8[static_cast<size_t>(i + 1)])
                    << "block at " << block << " byte " << i;
        // Unlike powerloss, this fault leaves the radio running.
        EXPECT_TRUE(radio.Powered());
    }
}
