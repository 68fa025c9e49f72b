// The virtual radio: a QX71 as far as the bus can tell.  It takes the
// characters that reach its receiver one by one and says what goes back on
// the line (the echo and its answer).  The line carrying it, in process or
// on a pty, does the timing.  It is an independent model of the radio's
// side: its command table (sim/radio_commands.h) and memory map are its own,
// not the program's.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Faults, for tests and training.
enum class FaultKind {
    NoEcho,       // a power dropout: nothing comes back, not even the echo;
                  // afterwards the radio restarts (every mode left, 952 baud)
    Collision,    // the echo of the start character differs from it
    Corrupt,      // one answer character is replaced by a non-nibble one
    Parity,       // one answer character arrives with a parity error
    Framing,      // one answer character arrives with a framing error
    NoAnswer,     // the request is not heard: echo only
    Gap,          // a pause of 30 units inside the answer
    BadChecksum,  // the answer's checksum is off by one
    Nak,          // the answer is the negative acknowledge
    NoProgram,    // the answer is the no-program acknowledge
    Busy,         // noise on the line every 17 ms
    PowerLoss,    // the radio goes dead from codeplug block N on
    Forget,       // the write of codeplug block N is acknowledged, not kept
};
constexpr int kUntilCleared = -1;

// FAULT: KIND[:N|:always] or powerloss@N.  KIND is one of noecho,
// collision, corrupt, parity, framing, noanswer, gap, badsum, nak,
// noprogram, busy.  N counts attempts (request start characters); for busy
// it counts 5.25 s stretches of noise, about one attempt's quiet-bus budget
// each.  Without a count a fault lasts one attempt.  powerloss@N counts
// codeplug blocks as the technician sees them on the block counter: block 1
// is the first 8-byte block of the image read or written after the fault
// was set (the model code and serial number reads are not blocks), and the
// count runs on across transfers (321 is the first block of the transfer
// after a complete one).  forget@N counts the same way: the radio
// acknowledges the write of block N as every other and keeps the bytes it
// had there (a memory cell that no longer takes a write); a block N that
// is read, not written, forgets nothing.  Either fault counts from when it
// was set, each on its own.
struct Fault {
    FaultKind kind = FaultKind::NoEcho;
    int count = 1;      // attempts still to spoil, or kUntilCleared
    int fromBlock = 0;  // power loss: first block that finds the radio dead;
                        // forget: the block whose write is not kept
};
bool ParseFault(std::string_view faultText, Fault& fault, std::string& error);
std::string_view FaultName(FaultKind kind);

// A request the radio received with a good checksum.
struct Frame {
    uint8_t command = 0;
    uint8_t count = 0;
    uint16_t address = 0;
    std::vector<uint8_t> data;
    uint16_t divisor = 0;  // the rate it was heard at
};

// What goes back on the line after one received character.  Error bits are
// the receiver's line status bits (0x04 parity, 0x08 framing).
struct OutChar {
    uint8_t ch = 0;
    uint8_t errors = 0;
    uint32_t gapMicros = 0;  // pause before this character
};
struct Reaction {
    bool echo = true;
    uint8_t echoChar = 0;
    uint8_t echoErrors = 0;
    std::vector<OutChar> answer;  // sent at answerDivisor, 7E1
    uint16_t answerDivisor = 121;
};

constexpr uint16_t kSlowDivisor = 121;
constexpr uint16_t kFastDivisor = 15;
constexpr uint8_t kBusFormat = 0x1A;  // 7 data bits, even parity, 1 stop
constexpr int kImageSize = 2560;
constexpr uint32_t kNoiseEveryMicros = 17000;
constexpr uint64_t kBusyStretchMicros = 5250000;

class VirtualRadio {
public:
    VirtualRadio();  // a blank board: 0xFF everywhere

    // The codeplug.  The image is 2560 bytes, internal area first.
    void Erase();
    int LoadFactory(uint8_t modelCode, std::string_view serial);  // 0 or the builder's error
    void LoadCodeplug(const uint8_t* image);
    void StoreCodeplug(uint8_t* image) const;
    // The image file: read now (false and `error` for a file of the wrong
    // size or one that cannot be read), written at every reset (0x23).
    bool LoadImageFile(const std::string& path, std::string& error);
    bool SaveImageFile(const std::string& path, std::string& error) const;
    void KeepImageIn(const std::string& path) { imagePath_ = path; }
    const std::string& ImagePath() const { return imagePath_; }
    // Why the last save at a reset failed; empty after one that worked.
    const std::string& SaveProblem() const { return saveProblem_; }

    // Memory by radio address; unmapped addresses read 0xFF and ignore writes.
    static bool Mapped(uint16_t address);
    uint8_t Peek(uint16_t address) const;
    void Poke(uint16_t address, uint8_t value);

    // A character reaches the radio's receiver, sent at (divisor, lcr).
    Reaction OnCharacter(uint8_t ch, uint16_t divisor, uint8_t lcr);
    uint16_t ListenDivisor() const { return fast_ ? kFastDivisor : kSlowDivisor; }

    // Faults.
    void InjectFault(const Fault& fault);
    void ClearFaults();
    // Noise on the line: true while a busy fault runs; the first look
    // starts it.  `start` is when the noise began.
    bool Noisy(uint64_t now, uint64_t& start);

    void PowerOff() { powered_ = false; }
    void PowerOn();
    bool Powered() const { return powered_; }

    // Modes.
    bool Stopped() const { return stopped_; }
    bool Fast() const { return fast_; }
    bool Tuning() const { return tuning_; }
    int TestMode() const { return testMode_; }  // -1 none, else the parameter

    const std::vector<Frame>& Frames() const { return frames_; }
    void ClearFrames() { frames_.clear(); }
    int BlocksServed() const { return blocksServed_; }
    // The writes a forget fault swallowed (radio address of each block).
    const std::vector<uint16_t>& ForgottenWrites() const { return forgotten_; }

private:
    void StartAttempt();
    void Restart();
    // A whole request heard: decoded, then dispatched by its command.
    void Handle(Reaction& r);
    // Counts a codeplug block for the power-loss fault; false when the
    // block finds the radio dead.
    bool CountBlock(const Frame& f);
    void Dispatch(Reaction& r, const Frame& f);
    void Acknowledge(Reaction& r, const Frame& f);
    // One a command (sim/radio_commands.h).
    void OnStop(Reaction& r, const Frame& f);
    void OnReset(Reaction& r, const Frame& f);
    void OnChangeRate(Reaction& r, const Frame& f);
    void OnTuningMode(Reaction& r, const Frame& f);
    void OnTestMode(Reaction& r, const Frame& f);
    void OnAcknowledgeOnly(Reaction& r, const Frame& f);
    void OnToggleTransmitter(Reaction& r, const Frame& f);
    void OnWrite(Reaction& r, const Frame& f);
    void OnRead(Reaction& r, const Frame& f);
    void Answer(Reaction& r, uint8_t code, const uint8_t* data, int count, uint16_t address);
    bool Spoiled(FaultKind kind) const { return attemptFault_ && attemptKind_ == kind; }

    std::array<uint8_t, 0x100> working_{};
    std::array<uint8_t, 0x800> external_{};
    std::array<uint8_t, 0x200> internal_{};
    std::string imagePath_;
    std::string saveProblem_;

    bool powered_ = true, stopped_ = false, fast_ = false, tuning_ = false;
    int testMode_ = -1;

    // The request being heard.
    bool inFrame_ = false;
    std::vector<uint8_t> chars_;
    int expected_ = 0;

    std::vector<Fault> faults_;
    bool attemptFault_ = false;
    FaultKind attemptKind_ = FaultKind::NoEcho;
    bool busyStarted_ = false;
    bool restartPending_ = false;  // a dropout ended: restart at the next character
    uint64_t busyStart_ = 0;
    int powerLossAt_ = 0;  // block number, 0 none
    int blocksServed_ = 0;  // codeplug blocks since the power-loss fault was set
    int forgetAt_ = 0;      // forget: block number, 0 none
    int forgetServed_ = 0;  // codeplug blocks since the forget fault was set
    std::vector<uint16_t> forgotten_;
    bool forgetThis_ = false;  // the block being served is the forgotten write
    uint8_t lastBlockCommand_ = 0;
    uint16_t lastBlockAddress_ = 0;

    std::vector<Frame> frames_;
};

// Garbled form of a character heard at the wrong rate: bit 7 set, so it is
// never a bus character.
constexpr uint8_t Garble(uint8_t ch) { return static_cast<uint8_t>(0x80 | ((ch * 5 + 0x17) & 0x7F)); }

}  // namespace sim
