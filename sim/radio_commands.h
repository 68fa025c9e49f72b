// The bus commands as the radio understands them, and the codes it answers
// with.  The virtual radio is an independent model of the radio's side of
// the bus: it keeps this table (and its memory map) of its own instead of
// taking the program's (serial/bus_protocol.h, serial/radio_memory.h), so
// that a mistake in the program's tables is not repeated by the radio that
// tests them.
#pragma once
#include <cstdint>

namespace sim::radio {

constexpr uint8_t kRequestStart = 0x04;  // the raw character a request begins with
constexpr uint8_t kAnswerStart = 0x1C;   // the raw character an answer begins with

// Request body byte 1.
namespace command {
constexpr uint8_t kStop = 0x21;          // stop for servicing: the codeplug may be written
constexpr uint8_t kReset = 0x23;         // leave every mode, back to the slow rate
constexpr uint8_t kChangeRate = 0x2E;    // with kFastRate: the fast rate after the answer
constexpr uint8_t kTuningMode = 0x30;    // a live copy of the tuning block in working memory
constexpr uint8_t kTestMode = 0x31;      // one data byte: the test
// Three commands of the alignment, acknowledged and otherwise the radio's
// own business.
constexpr uint8_t kAlignmentFirst = 0x33;
constexpr uint8_t kAlignmentSecond = 0x3E;
constexpr uint8_t kAlignmentThird = 0x40;
constexpr uint8_t kToggleTransmitter = 0x4C;
constexpr uint8_t kWriteWorking = 0x58;   // working memory 0x0000-0x00FF
constexpr uint8_t kWriteCodeplug = 0x59;  // the codeplug areas, only when stopped
constexpr uint8_t kReadMemory = 0x79;
}  // namespace command

constexpr uint8_t kFastRate = 0x04;  // the parameter of kChangeRate

// Answer body byte 1: a command done answers with its code plus kDone.
constexpr uint8_t kDone = 0x80;
constexpr uint8_t kNak = 0x25;        // refused: unknown, malformed or out of range
constexpr uint8_t kNoProgram = 0x26;  // a codeplug write while not stopped

}  // namespace sim::radio
