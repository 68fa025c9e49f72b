/*
 * Models the radio's half of the serial conversation: bus characters go in one at a time, and each
 * yields an echo and, once a request is complete, an answer. OnCharacter collects a frame, Handle
 * decodes it and applies the attempt's fault, CountBlock does the block bookkeeping, and Dispatch
 * runs the command's handler, which replies through Answer. The handlers share the mode flags and
 * three memory areas, and the rate flag decides both what the radio can hear and how fast it
 * answers. Injected faults wait in a queue, except power loss and forget, which are kept as block
 * numbers. The rest parses fault texts and moves the codeplug between memory, image buffers and
 * files.
 */
#include "sim/virtual_radio.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "sim/radio_commands.h"
#include "serial/tuning_mode.h"

namespace sim {

namespace {

struct FaultNameEntry {
    std::string_view name;
    FaultKind kind;
};
// Serves both directions, FaultName by kind and ParseFault by name. The list of names in
// ParseFault's error text is written out by hand, so a new kind has to be added there as well.
constexpr FaultNameEntry kFaultNames[] = {
    {"noecho", FaultKind::NoEcho},     {"collision", FaultKind::Collision},
    {"corrupt", FaultKind::Corrupt},   {"parity", FaultKind::Parity},
    {"framing", FaultKind::Framing},   {"noanswer", FaultKind::NoAnswer},
    {"gap", FaultKind::Gap},           {"badsum", FaultKind::BadChecksum},
    {"nak", FaultKind::Nak},           {"noprogram", FaultKind::NoProgram},
    {"busy", FaultKind::Busy},         {"powerloss", FaultKind::PowerLoss},
    {"forget", FaultKind::Forget},
};

bool ParseCount(std::string_view s, int& value) {
    // Six digits at most keep the sum at 999999 or below, so v cannot overflow an int.
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    // Zero is refused here, after value has already been overwritten: callers must go by the
    // result, not by value.
    return v > 0;
}

constexpr uint8_t kParityBit = 0x04, kFramingBit = 0x08;
constexpr uint32_t kGapMicros = 30 * 525;  // past the 27-unit limit

// One 8-byte block of the codeplug image, read or written, as the block
// counter on the program's screen counts them: 8 memory bytes (count 9) at a
// block boundary of either codeplug area.  The model code read, the serial
// number and the tuning block reads are not blocks.  Both areas start on a
// multiple of 8, so a block boundary is an address that is one.
bool IsBlockRequest(uint8_t command, uint8_t count, uint16_t address) {
    // A count of 9 is one leading byte plus the 8 memory bytes. The upper bounds are the last
    // block starts: 0x7FF8 covers 0x7FF8 to 0x7FFF. That makes 256 blocks in the larger area and
    // 64 in the smaller, 320 for a whole image.
    return (command == radio::command::kReadMemory || command == radio::command::kWriteCodeplug) && count == 9 && (address & 0x7) == 0 &&
           ((address >= 0x7800 && address <= 0x7FF8) || (address >= 0xB600 && address <= 0xB7F8));
}

}  // namespace

std::string_view FaultName(FaultKind kind) {
    for (const auto& e : kFaultNames)
        if (e.kind == kind) return e.name;
    return "?";
}

// Splits the text at the first ":" or "@" and checks that the separator suits the kind. "parity:3"
// gives count 3, "parity" keeps the default of 1, and "powerloss@12" gives fromBlock 12. On
// failure the fault may be partly filled in, so it is usable only after true.
bool ParseFault(std::string_view faultText, Fault& fault, std::string& error) {
    fault = Fault{};
    std::string_view name = faultText, rest;
    char sep = 0;
    if (auto p = faultText.find_first_of(":@"); p != std::string_view::npos) {
        name = faultText.substr(0, p);
        rest = faultText.substr(p + 1);
        sep = faultText[p];
    }
    bool known = false;
    for (const auto& e : kFaultNames) {
        if (e.name == name) {
            fault.kind = e.kind;
            known = true;
        }
    }
    if (!known) {
        error = "unknown radio fault \"" + std::string(name) +
                "\" (noecho collision corrupt parity framing noanswer gap badsum nak noprogram busy powerloss@N forget@N)";
        return false;
    }
    if (fault.kind == FaultKind::PowerLoss) {
        if (sep != '@' || !ParseCount(rest, fault.fromBlock)) {
            error = "powerloss needs the first dead block: powerloss@N (N from 1)";
            return false;
        }
        fault.count = kUntilCleared;
        return true;
    }
    if (fault.kind == FaultKind::Forget) {
        if (sep != '@' || !ParseCount(rest, fault.fromBlock)) {
            error = "forget needs the block whose write is not kept: forget@N (N from 1)";
            return false;
        }
        // The count stays at its default, since InjectFault takes only fromBlock from a forget
        // fault.
        return true;
    }
    if (sep == 0) return true;
    if (sep == ':' && rest == "always") {
        fault.count = kUntilCleared;
        return true;
    }
    // Also catches "@" after a kind that takes a count, so "nak@3" is an error and not three
    // attempts.
    if (sep != ':' || !ParseCount(rest, fault.count)) {
        error = "bad count in radio fault \"" + std::string(faultText) + "\" (KIND, KIND:N or KIND:always)";
        return false;
    }
    return true;
}

VirtualRadio::VirtualRadio() { Erase(); }

void VirtualRadio::Erase() {
    external_.fill(0xFF);
    internal_.fill(0xFF);
}

int VirtualRadio::LoadFactory(uint8_t modelCode, std::string_view serial) {
    uint8_t image[kImageSize];
    int rc = codeplug::BuildFactoryImage(modelCode, serial, image);
    // Memory is replaced only when the builder succeeds; after an error the radio keeps the
    // codeplug it had.
    if (rc == 0) LoadCodeplug(image);
    return rc;
}

// The caller must supply all 2560 bytes: the first 512 go to the internal area, the other 2048 to
// the external one. StoreCodeplug uses the same order, so the two are exact inverses.
void VirtualRadio::LoadCodeplug(const uint8_t* image) {
    std::memcpy(internal_.data(), image, internal_.size());
    std::memcpy(external_.data(), image + internal_.size(), external_.size());
}

void VirtualRadio::StoreCodeplug(uint8_t* image) const {
    std::memcpy(image, internal_.data(), internal_.size());
    std::memcpy(image + internal_.size(), external_.data(), external_.size());
}

bool VirtualRadio::LoadImageFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read radio image " + path;
        return false;
    }
    // One byte more than an image, so that a file that is too long shows up: it reads as 2561
    // bytes and fails the length test instead of being cut to fit.
    uint8_t image[kImageSize + 1];
    in.read(reinterpret_cast<char*>(image), sizeof image);
    if (in.gcount() != kImageSize) {
        error = "radio image " + path + " is not a 2560-byte codeplug";
        return false;
    }
    // Reached only with a full-length image in the buffer, so a bad file leaves the radio's memory
    // as it was.
    LoadCodeplug(image);
    return true;
}

bool VirtualRadio::SaveImageFile(const std::string& path, std::string& error) const {
    uint8_t image[kImageSize];
    StoreCodeplug(image);
    // Written beside and renamed, so a crash never leaves half an image.
    // The stream is closed before it is checked: a write that fails only
    // when the buffer goes to the disk (a full disk) shows there.
    const std::string tmp = path + ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(reinterpret_cast<const char*>(image), kImageSize);
        out.close();
    }
    if (!out) {
        error = "cannot write radio image " + tmp;
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot write radio image " + path + ": " + ec.message();
        // The error text is already built, so ec can be reused here without losing the reason for
        // the failed rename.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool VirtualRadio::Mapped(uint16_t a) {
    // The same three ranges are spelled out in Peek and Poke; a change to the memory map has to be
    // made in all of them.
    return a <= 0x00FF || (a >= 0x7800 && a <= 0x7FFF) || (a >= 0xB600 && a <= 0xB7FF);
}

uint8_t VirtualRadio::Peek(uint16_t a) const {
    if (a <= 0x00FF) return working_[a];
    if (a >= 0x7800 && a <= 0x7FFF) return external_[a - 0x7800];
    if (a >= 0xB600 && a <= 0xB7FF) return internal_[a - 0xB600];
    return 0xFF;
}

void VirtualRadio::Poke(uint16_t a, uint8_t v) {
    if (a <= 0x00FF) working_[a] = v;
    else if (a >= 0x7800 && a <= 0x7FFF) external_[a - 0x7800] = v;
    else if (a >= 0xB600 && a <= 0xB7FF) internal_[a - 0xB600] = v;
}

void VirtualRadio::InjectFault(const Fault& fault) {
    // Power loss and forget are tied to block numbers, not attempts, so they stay out of the
    // queue. Setting one again replaces the earlier number and starts its count afresh.
    if (fault.kind == FaultKind::PowerLoss) {
        powerLossAt_ = fault.fromBlock;
        blocksServed_ = 0;
        return;
    }
    if (fault.kind == FaultKind::Forget) {
        forgetAt_ = fault.fromBlock;
        forgetServed_ = 0;
        return;
    }
    // The noise is timed from the next call of Noisy, not from the injection.
    if (fault.kind == FaultKind::Busy) busyStarted_ = false;
    faults_.push_back(fault);
}

// Disarms what is still to come but undoes nothing: a radio that has lost power stays off until
// PowerOn, and the list of forgotten writes remains.
void VirtualRadio::ClearFaults() {
    faults_.clear();
    restartPending_ = false;
    attemptFault_ = false;
    busyStarted_ = false;
    powerLossAt_ = 0;
    forgetAt_ = 0;
}

// Codeplug memory is left alone, as it outlives a loss of power; only working memory and the modes
// are lost, along with any half-received request.
void VirtualRadio::Restart() {
    // Power comes back as after a reset: every mode left, slow rate.
    stopped_ = fast_ = tuning_ = false;
    testMode_ = -1;
    working_.fill(0);
    inFrame_ = false;
}

void VirtualRadio::PowerOn() {
    // A radio that is already on keeps its modes and working memory.
    if (!powered_) Restart();
    powered_ = true;
    // Without this the radio would go dead again at the next new block, because the count has
    // already reached the limit.
    powerLossAt_ = 0;
}

// Looks only at the first busy fault in the queue; a second one starts its own time after the
// first has run out. With count 2 the noise lasts 10,500,000 microseconds from the first look.
// start is written only when the result is true.
bool VirtualRadio::Noisy(uint64_t now, uint64_t& start) {
    for (size_t i = 0; i < faults_.size(); ++i) {
        if (faults_[i].kind != FaultKind::Busy) continue;
        if (!busyStarted_) {
            busyStarted_ = true;
            busyStart_ = now;
        }
        const auto& f = faults_[i];
        const uint64_t end = f.count == kUntilCleared
                                 ? std::numeric_limits<uint64_t>::max()
                                 : busyStart_ + kBusyStretchMicros * static_cast<uint64_t>(f.count);
        // The end itself is already quiet. The spent fault is removed and the flag reset, so that
        // the next busy fault gets its own start time.
        if (now >= end) {
            faults_.erase(faults_.begin() + static_cast<long>(i));
            busyStarted_ = false;
            return false;
        }
        start = busyStart_;
        return true;
    }
    return false;
}

// Picks the one fault that spoils the attempt now starting: the first in the queue that is not
// busy. Later faults wait their turn, so two queued single faults spoil two attempts in a row.
void VirtualRadio::StartAttempt() {
    attemptFault_ = false;
    for (size_t i = 0; i < faults_.size(); ++i) {
        auto& f = faults_[i];
        if (f.kind == FaultKind::Busy) continue;
        // The kind is copied because the queue entry may be erased below while the attempt still
        // has to be spoiled to its end.
        attemptFault_ = true;
        attemptKind_ = f.kind;
        // With count 2 the first attempt leaves 1 and the second leaves 0, which removes the
        // entry. Faults that last until cleared are never counted down.
        if (f.count != kUntilCleared && --f.count <= 0) {
            // Must come before the erase, after which f no longer refers to this fault.
            if (f.kind == FaultKind::NoEcho) restartPending_ = true;
            faults_.erase(faults_.begin() + static_cast<long>(i));
        }
        return;
    }
}

Reaction VirtualRadio::OnCharacter(uint8_t ch, uint16_t divisor, uint8_t lcr) {
    Reaction r;
    // Done before the rate is looked at, so the character that triggers the restart is already
    // judged at the slow rate. The attempt's fault survives the restart, which keeps the line
    // silent until a new start character.
    if (restartPending_) {
        restartPending_ = false;
        Restart();
    }
    r.answerDivisor = ListenDivisor();
    if (!powered_) {
        r.echo = false;
        return r;
    }
    r.echoChar = ch;
    // The mask drops the top two bits of lcr, leaving only the character format to compare: 0x9A
    // passes just as 0x1A does.
    if (divisor != ListenDivisor() || (lcr & 0x3F) != kBusFormat) {
        // Heard as noise at the wrong rate: whatever was being received is lost.
        inFrame_ = false;
        return r;
    }
    // A start character is honoured even in the middle of a request: the half-received one is
    // dropped and a new attempt begins.
    if (ch == radio::kRequestStart) {
        StartAttempt();
        inFrame_ = true;
        chars_.clear();
        // The shortest request is 6 bytes, hence 12 characters; the real length is set once the
        // count has arrived.
        expected_ = 12;
        // Only the echo is altered; the radio itself goes on receiving the request correctly.
        if (Spoiled(FaultKind::Collision)) r.echoChar = 0x05;
    } else if (inFrame_) {
        // Each nibble travels as 0x30 plus its value. Anything else ends the request without an
        // answer, and what follows is ignored until the next start character.
        if (ch < 0x30 || ch > 0x3F) {
            inFrame_ = false;
        } else {
            chars_.push_back(ch);
            // Six characters make three bytes, enough to know the command and count. A read
            // carries no data, its count being the size wanted, so it stays at 12 characters; a
            // write with count 9 needs 2 * (9 + 6) = 30.
            if (chars_.size() == 6) {
                const uint8_t command = static_cast<uint8_t>((chars_[2] - 0x30) * 16 + (chars_[3] - 0x30));
                const uint8_t count = static_cast<uint8_t>((chars_[4] - 0x30) * 16 + (chars_[5] - 0x30));
                const int n = command == radio::command::kReadMemory ? 0 : count;
                expected_ = 2 * (n + 6);
            }
            if (static_cast<int>(chars_.size()) == expected_) {
                inFrame_ = false;
                Handle(r);
            }
        }
    }
    if (Spoiled(FaultKind::NoEcho)) r.echo = false;
    return r;
}

namespace {

// The request body from its characters (two nibble characters a byte):
// false for a bad checksum, which the radio does not answer.
bool DecodeRequest(const std::vector<uint8_t>& chars, Frame& f) {
    const int bodyLength = static_cast<int>(chars.size()) / 2;
    std::vector<uint8_t> body(static_cast<size_t>(bodyLength));
    unsigned sum = 0;
    for (int i = 0; i < bodyLength; ++i) {
        body[static_cast<size_t>(i)] = static_cast<uint8_t>((chars[2 * i] - 0x30) * 16 + (chars[2 * i + 1] - 0x30));
        sum += body[static_cast<size_t>(i)];
    }
    // The last byte is chosen by the sender so that all bytes add up to a multiple of 256.
    if ((sum & 0xFF) != 0) return false;
    f.command = body[1];
    f.count = body[2];
    f.address = static_cast<uint16_t>(body[3] << 8 | body[4]);
    // Data is what lies between the 5 header bytes and the checksum. OnCharacter never completes a
    // request under 12 characters, so there are at least 6 bytes and the range is valid, if
    // perhaps empty.
    f.data.assign(body.begin() + 5, body.end() - 1);
    return true;
}

// k bytes from address a are all in memory (codeplugOnly: all in the two
// codeplug areas).
bool InRange(uint16_t a, int k, bool codeplugOnly) {
    // Every byte is tested because the areas have gaps between them: 8 bytes from 0x7FFC start in
    // memory but reach 0x8000, which is unmapped. A length of zero is in range.
    for (int i = 0; i < k; ++i) {
        const uint32_t x = a + static_cast<uint32_t>(i);
        if (x > 0xFFFF) return false;
        const auto addr = static_cast<uint16_t>(x);
        if (codeplugOnly ? !(VirtualRadio::Mapped(addr) && addr > 0x00FF) : !VirtualRadio::Mapped(addr)) return false;
    }
    return true;
}

constexpr uint8_t kZero = 0x00;

}  // namespace

void VirtualRadio::Handle(Reaction& r) {
    Frame f;
    if (!DecodeRequest(chars_, f)) return;  // a bad checksum is not answered
    // Comes before the request is recorded, so Frames() shows only requests the radio is meant to
    // have heard.
    if (Spoiled(FaultKind::NoAnswer) || Spoiled(FaultKind::NoEcho)) return;
    // Taken before the command runs, since a rate change or reset alters it.
    f.divisor = ListenDivisor();
    frames_.push_back(f);

    // Both refusals return ahead of CountBlock, so a spoiled attempt does not use up a block
    // number; its retry is then counted as the first try.
    if (Spoiled(FaultKind::Nak)) return Answer(r, radio::kNak, nullptr, 0, f.address);
    if (Spoiled(FaultKind::NoProgram)) return Answer(r, radio::kNoProgram, &kZero, 1, f.address);
    if (!CountBlock(f)) {
        powered_ = false;
        r.echo = true;  // this character still made it back
        return;
    }
    Dispatch(r, f);
}

bool VirtualRadio::CountBlock(const Frame& f) {
    // Cleared for every request, as OnWrite reads the flag and must not see it left over from an
    // earlier block.
    forgetThis_ = false;
    if (!IsBlockRequest(f.command, f.count, f.address)) return true;
    // A block asked for again straight after it was served is the PC's
    // retry of the same block (its answer was lost): not a further block.
    // The retry of a forgotten write is not kept either.
    if (blocksServed_ > 0 && f.command == lastBlockCommand_ && f.address == lastBlockAddress_) {
        forgetThis_ = f.command == radio::command::kWriteCodeplug && !forgotten_.empty() &&
                      forgotten_.back() == f.address;
        return true;
    }
    // With the loss set at block 3, blocks 1 and 2 are served; at the next new one 2 + 1 reaches 3
    // and the radio dies. That block is not added to the count.
    if (powerLossAt_ > 0 && blocksServed_ + 1 >= powerLossAt_) return false;
    ++blocksServed_;
    lastBlockCommand_ = f.command;
    lastBlockAddress_ = f.address;
    // The counter advances only while a forget fault is armed. At block N the fault is spent
    // whether the block is read or written, but only a write is marked and listed.
    if (forgetAt_ > 0 && ++forgetServed_ == forgetAt_) {
        forgetThis_ = f.command == radio::command::kWriteCodeplug;
        forgetAt_ = 0;
        if (forgetThis_) forgotten_.push_back(f.address);
    }
    return true;
}

void VirtualRadio::Dispatch(Reaction& r, const Frame& f) {
    using Run = void (VirtualRadio::*)(Reaction&, const Frame&);
    static constexpr struct {
        uint8_t command;
        Run run;
    } kCommands[] = {
        {radio::command::kStop, &VirtualRadio::OnStop},
        {radio::command::kReset, &VirtualRadio::OnReset},
        {radio::command::kChangeRate, &VirtualRadio::OnChangeRate},
        {radio::command::kTuningMode, &VirtualRadio::OnTuningMode},
        {radio::command::kTestMode, &VirtualRadio::OnTestMode},
        {radio::command::kAlignmentFirst, &VirtualRadio::OnAcknowledgeOnly},
        {radio::command::kAlignmentSecond, &VirtualRadio::OnAcknowledgeOnly},
        {radio::command::kAlignmentThird, &VirtualRadio::OnAcknowledgeOnly},
        {radio::command::kToggleTransmitter, &VirtualRadio::OnToggleTransmitter},
        {radio::command::kWriteWorking, &VirtualRadio::OnWrite},
        {radio::command::kWriteCodeplug, &VirtualRadio::OnWrite},
        {radio::command::kReadMemory, &VirtualRadio::OnRead},
    };
    for (const auto& c : kCommands)
        if (c.command == f.command) return (this->*c.run)(r, f);
    Answer(r, radio::kNak, nullptr, 0, f.address);  // a command the radio does not know
}

// The rate is read when the answer is built, so a handler that changes the rate has to call this
// first.
void VirtualRadio::Acknowledge(Reaction& r, const Frame& f) {
    Answer(r, static_cast<uint8_t>(f.command + radio::kDone), &kZero, 1, f.address);
}

void VirtualRadio::OnStop(Reaction& r, const Frame& f) {
    stopped_ = true;
    Acknowledge(r, f);
}

void VirtualRadio::OnReset(Reaction& r, const Frame& f) {
    // Answered before the modes are left, so the reply still goes out at the rate the request came
    // in.
    Acknowledge(r, f);
    stopped_ = fast_ = tuning_ = false;
    testMode_ = -1;
    // Clears the bit that OnToggleTransmitter flips. Other working memory is kept, unlike in
    // Restart, which zeroes it all.
    working_[0x14] &= 0x7F;
    if (!imagePath_.empty()) {
        // Kept for whoever runs the radio to report: the radio itself
        // goes on with the codeplug in its memory.
        std::string error;
        saveProblem_ = SaveImageFile(imagePath_, error) ? std::string() : error;
    }
}

void VirtualRadio::OnChangeRate(Reaction& r, const Frame& f) {
    // The parameter is the second data byte. Any other size or rate is refused and the current
    // rate stays.
    if (f.data.size() != 2 || f.data[1] != radio::kFastRate) return Answer(r, radio::kNak, nullptr, 0, f.address);
    Acknowledge(r, f);  // at the old rate
    fast_ = true;
}

void VirtualRadio::OnTuningMode(Reaction& r, const Frame& f) {
    // Tuning mode: the radio runs with a live copy of its tuning block in
    // working memory (serial/tuning_mode.h).
    if (!tuning_) {
        // Copied only on entering the mode: a repeated command is acknowledged without overwriting
        // values changed in working memory since.
        for (int i = 0; i < serial::kLiveTuningLength; ++i)
            working_[serial::LiveTuningAddress(i)] = internal_[codeplug::off::kTuningBlock + i];
    }
    tuning_ = true;
    Acknowledge(r, f);
}

void VirtualRadio::OnTestMode(Reaction& r, const Frame& f) {
    if (f.data.size() != 2) return Answer(r, radio::kNak, nullptr, 0, f.address);
    testMode_ = f.data[1];
    Acknowledge(r, f);
}

// The alignment's commands: acknowledged, otherwise the radio's own business.
void VirtualRadio::OnAcknowledgeOnly(Reaction& r, const Frame& f) { Acknowledge(r, f); }

void VirtualRadio::OnToggleTransmitter(Reaction& r, const Frame& f) {
    working_[0x14] ^= 0x80;
    Acknowledge(r, f);
}

void VirtualRadio::OnWrite(Reaction& r, const Frame& f) {
    // The first data byte is not stored, so count 9 writes 8 bytes. Empty data gives -1 and is
    // refused below.
    const int k = static_cast<int>(f.data.size()) - 1;
    if (k < 0 || f.address + k - 1 > 0xFFFF) return Answer(r, radio::kNak, nullptr, 0, f.address);
    const bool codeplug = f.command == radio::command::kWriteCodeplug;
    // Each write command is held to its own memory. A working write may end at 0x00FF at the
    // latest: 4 bytes at 0x00FC fit, 5 do not.
    if (codeplug ? !InRange(f.address, k, true) : f.address + k - 1 > 0x00FF)
        return Answer(r, radio::kNak, nullptr, 0, f.address);
    // The codeplug can be written only after a stop command, and a reset or restart withdraws
    // that. The range is checked earlier, so a bad address gets the negative acknowledge even when
    // the radio is not stopped.
    if (codeplug && !stopped_) return Answer(r, radio::kNoProgram, &kZero, 1, f.address);
    if (codeplug && forgetThis_) return Acknowledge(r, f);  // the old bytes stay
    for (int i = 0; i < k; ++i) Poke(static_cast<uint16_t>(f.address + i), f.data[static_cast<size_t>(i + 1)]);
    Acknowledge(r, f);
}

void VirtualRadio::OnRead(Reaction& r, const Frame& f) {
    const uint8_t ackCode = static_cast<uint8_t>(f.command + radio::kDone);
    const int k = f.count - 1;
    if (k < 0) return Answer(r, ackCode, nullptr, 0, f.address);
    if (!InRange(f.address, k, false)) return Answer(r, radio::kNak, nullptr, 0, f.address);
    // The count is a single byte, so the leading zero and at most 254 memory bytes fit.
    uint8_t data[256];
    data[0] = 0x00;
    for (int i = 0; i < k; ++i) data[i + 1] = Peek(static_cast<uint16_t>(f.address + i));
    Answer(r, ackCode, data, f.count, f.address);
}

// Builds the header, data and checksum, then sends each byte as two characters after the start
// character. The count must be 0 to 255 to fit its byte; data may be null only when it is 0.
void VirtualRadio::Answer(Reaction& r, uint8_t code, const uint8_t* data, int count, uint16_t address) {
    uint8_t body[6 + 256];
    body[0] = 0x00;
    body[1] = code;
    body[2] = static_cast<uint8_t>(count);
    body[3] = static_cast<uint8_t>(address >> 8);
    body[4] = static_cast<uint8_t>(address & 0xFF);
    if (count > 0) std::memcpy(body + 5, data, static_cast<size_t>(count));
    unsigned sum = 0;
    for (int i = 0; i < 5 + count; ++i) sum += body[i];
    // Brings the sum of all bytes to zero modulo 256, the same test DecodeRequest applies. Bytes
    // 00 23 01 00 00 add up to 0x24, so the checksum is 0xDC.
    body[5 + count] = static_cast<uint8_t>(-sum & 0xFF);
    if (Spoiled(FaultKind::BadChecksum)) ++body[5 + count];
    r.answerDivisor = ListenDivisor();
    r.answer.clear();
    r.answer.push_back({radio::kAnswerStart, 0, 0});
    for (int i = 0; i < 6 + count; ++i) {
        r.answer.push_back({static_cast<uint8_t>(0x30 + (body[i] >> 4)), 0, 0});
        r.answer.push_back({static_cast<uint8_t>(0x30 + (body[i] & 0x0F)), 0, 0});
    }
    // Spoil the seventh character (inside the header, after the length).
    auto& victim = r.answer[7];
    // Index 0 is the start character, so index 7 is the high nibble of the address's upper byte.
    // It exists in every answer, the shortest being 13 characters. The length before it arrives
    // intact, so the receiver still knows how much to expect.
    if (Spoiled(FaultKind::Corrupt)) victim.ch = 'X';
    if (Spoiled(FaultKind::Parity)) victim.errors = kParityBit;
    if (Spoiled(FaultKind::Framing)) victim.errors = kFramingBit;
    if (Spoiled(FaultKind::Gap)) victim.gapMicros = kGapMicros;
}

}  // namespace sim
