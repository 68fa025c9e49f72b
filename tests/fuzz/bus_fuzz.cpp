// Any bytes as the radio's answers on the bus.  A small line echoes every
// character the program sends and, after each whole request, plays the next
// answer from the input.  Then one bus operation runs with a fixed request
// on virtual time.
//
// Input: byte 0 picks the operation (bits 0-2) and the mode flags the
// recovery replays (bits 3-6; bit 7 turns the fast rate off); byte 1 is the
// separator that splits the rest into answers, one per request.  In an
// answer a byte below 0x80 is a character; 0x80-0x8F puts its LSR error
// bits (overrun, parity, framing) on the next character; 0x90-0xFF is a
// silence of (b - 0x8F)^2 bus units, long enough to pass every bus limit.
//
// Properties: the operation ends within the time its limits allow, the
// status is 0 or one of the nine bus statuses, every request on the wire is
// a well-formed frame, every request of the caller's command carries the
// caller's address, count and data (also the retry after a recovery), the
// caller's source bytes are untouched, and nothing reads or writes outside
// a buffer (the sanitizer).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "codeplug/records.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "serial/bus_driver.h"
#include "serial/bus_protocol.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "settings/settings.h"
#include "support/test_machine.h"
#include "ui/colours.h"
#include "ui/ui_state.h"

namespace {

constexpr uint64_t kUnit = serial::kBusUnitMicros;

struct Request {
    uint8_t command = 0, count = 0;
    uint16_t address = 0;
    std::vector<uint8_t> data;
};

class FuzzLine : public platform::SerialLine {
public:
    explicit FuzzLine(std::vector<std::vector<uint8_t>> answers) : answers_(std::move(answers)) {}

    bool Present() override { return true; }
    void Configure(uint16_t divisor, uint8_t lcr) override {
        divisor_ = divisor ? divisor : 1;
        lcr_ = lcr;
    }
    void Transmit(uint8_t ch) override {
        const uint64_t at = Now() + CharMicros();
        Put(at, ch, 0);  // the echo
        Collect(ch, at);
    }
    bool Receive(uint8_t& ch, uint8_t& errors) override {
        if (rx_.empty() || rx_.front().at > Now()) return false;
        ch = (lcr_ & 0x03) == 0x02 ? static_cast<uint8_t>(rx_.front().ch & 0x7F) : rx_.front().ch;
        errors = rx_.front().errors;
        rx_.pop_front();
        return true;
    }
    bool WaitForInput(uint64_t deadline) override {
        auto& clk = *platform::Pc().clock;
        if (!rx_.empty() && rx_.front().at <= deadline) {
            clk.WaitUntil(std::max(Now(), rx_.front().at));
            return true;
        }
        clk.WaitUntil(deadline);
        return false;
    }

    std::vector<Request> requests;
    bool badFrame = false;

private:
    struct Timed {
        uint64_t at;
        uint8_t ch, errors;
    };
    static uint64_t Now() { return platform::Pc().clock->NowMicros(); }
    // 10 bits a character at the rate the program set.
    uint64_t CharMicros() const { return uint64_t{10} * divisor_ * 1000000 / 115200; }

    void Put(uint64_t at, uint8_t ch, uint8_t errors) {
        auto it = rx_.end();
        while (it != rx_.begin() && std::prev(it)->at > at) --it;
        rx_.insert(it, Timed{at, ch, errors});
    }

    // Gathers the request's characters; after the last one the radio answers.
    void Collect(uint8_t ch, uint64_t echoAt) {
        if (ch == serial::kRequestStart) frame_.clear();
        frame_.push_back(ch);
        if (frame_.size() < 7) return;
        const uint8_t command = Byte(2), count = Byte(3);
        const int n = command == serial::cmd::ReadMemory ? 0 : count;
        if (frame_.size() < static_cast<size_t>(serial::RequestLength(n))) return;
        Request r;
        r.command = command;
        r.count = count;
        r.address = static_cast<uint16_t>(Byte(4) << 8 | Byte(5));
        unsigned sum = 0;
        for (int i = 1; i <= 6 + n; ++i) sum += Byte(i);
        for (int i = 0; i < n; ++i) r.data.push_back(Byte(6 + i));
        for (size_t i = 1; i < frame_.size(); ++i)
            if (frame_[i] < 0x30 || frame_[i] > 0x3F) badFrame = true;
        if (frame_[0] != serial::kRequestStart || Byte(1) != 0 || (sum & 0xFF) != 0) badFrame = true;
        requests.push_back(std::move(r));
        frame_.clear();
        Answer(echoAt + 2 * kUnit);
    }
    // Body byte i (1-based) of the frame being collected.
    uint8_t Byte(int i) const {
        return serial::DecodeNibblePair(frame_[static_cast<size_t>(2 * i - 1)],
                                        frame_[static_cast<size_t>(2 * i)]);
    }

    void Answer(uint64_t at) {
        if (next_ >= answers_.size()) return;
        uint8_t errors = 0;
        for (uint8_t b : answers_[next_]) {
            if (b < 0x80) {
                Put(at, b, errors);
                errors = 0;
                at += CharMicros();
            } else if (b < 0x90) {
                errors = static_cast<uint8_t>(b & 0x0E);
            } else {
                const uint64_t units = uint64_t{b - 0x8Fu} * (b - 0x8Fu);
                at += units * kUnit;
            }
        }
        ++next_;
    }

    uint16_t divisor_ = 12;
    uint8_t lcr_ = 0x03;
    std::deque<Timed> rx_;
    std::vector<uint8_t> frame_;
    std::vector<std::vector<uint8_t>> answers_;
    size_t next_ = 0;
};

// The longest one attempt can take by the bus limits: the idle budget, the
// echo of every character of the largest request the operations send, the
// start wait and every further character of the largest response, with a
// unit of slack at each step.
constexpr uint64_t kAttemptUnits = serial::units::IdleBudget + 1 +
                                   serial::RequestLength(17) * (serial::units::Echo + 1) +
                                   serial::units::Start + 1 +
                                   (serial::kReceiveBufferSize - 1) * (serial::units::NextChar + 1);
// A transaction: five attempts, four recovery exchanges and the retry, of
// five attempts each.
constexpr uint64_t kTransactionMicros = 6 * 5 * kAttemptUnits * kUnit;

void Trap(bool failed) {
    if (failed) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t control = data[0];
    const uint8_t separator = data[1];
    std::vector<std::vector<uint8_t>> answers(1);
    for (size_t i = 2; i < size; ++i) {
        if (data[i] == separator)
            answers.emplace_back();
        else
            answers.back().push_back(data[i]);
    }

    static bool machineMade = false;
    if (!machineMade) {
        platform::InstallMachine(platform::MakeTestMachine());
        machineMade = true;
    }
    platform::machineOptions = platform::MachineOptions{};
    ui::ResetUi();
    settings::settings = settings::Settings{};
    ui::colours = ui::kColourDefaults;
    codeplug::ResetCodeplugGlobals();
    serial::identity.currentSerial = "TEST000001";
    serial::ResetDriverState();
    serial::ResetBusState();
    serial::ResetBusServices();
    auto lineOwned = std::make_unique<FuzzLine>(std::move(answers));
    FuzzLine& line = *lineOwned;
    platform::Pc().com[0].SetLine(std::move(lineOwned));
    serial::SaveSerialPorts(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
    serial::SetSerialLine(serial::kSlowBus.baud, serial::kSlowBus.lineControl);

    auto& bs = serial::busState;
    bs.StopFlag = control & 0x08;
    bs.FastModeFlag = control & 0x10;
    bs.TuneFlag = control & 0x20;
    bs.RxTestFlag = control & 0x40;
    bs.FastRateEnabled = !(control & 0x80);

    // The caller's fixed requests.
    constexpr uint16_t kAddress = 0xB613;
    constexpr int kBlock = 20;
    const auto source = std::make_unique<uint8_t[]>(kBlock);
    for (int i = 0; i < kBlock; ++i) source[i] = static_cast<uint8_t>(0xA0 + 7 * i);
    std::vector<uint8_t> sourceCopy(source.get(), source.get() + kBlock);
    const auto destination = std::make_unique<uint8_t[]>(10);

    // What the caller's own requests must carry: command, and per address
    // the count and data.
    uint8_t ownCommand = 0;
    auto expected = [&](const Request& r) -> bool {
        const int offset = r.address - kAddress;
        switch (control & 7) {
            case 0: return r.count == 9 && r.address == kAddress && r.data.empty();
            case 1: {
                if (r.count != 3 || r.address != kAddress || r.data.size() != 3) return false;
                return r.data[0] == 0 && r.data[1] == 0x5A && r.data[2] == 0xC3;
            }
            case 2:
                if (offset == 0) return r.count == 9 && r.data.empty();
                return offset == 8 && r.count == 3 && r.data.empty();
            case 3: {
                if (offset != 0 && offset != 16) return false;
                const size_t chunk = offset == 0 ? 16 : 4;
                if (r.count != chunk + 1 || r.data.size() != chunk + 1 || r.data[0] != 0) return false;
                return std::equal(r.data.begin() + 1, r.data.end(), sourceCopy.begin() + offset);
            }
            default: return true;  // services with several commands: frames checked only
        }
    };

    int transactions = 1;
    const uint64_t start = platform::Pc().clock->NowMicros();
    uint16_t status = 0;
    switch (control & 7) {
        case 0: {
            ownCommand = serial::cmd::ReadMemory;
            serial::BusBuffer buf{};
            buf.fill(0xEE);
            serial::BusTransaction(0, ownCommand, 9, kAddress, buf, status);
            break;
        }
        case 1: {
            ownCommand = serial::cmd::WriteCodeplug;
            serial::BusBuffer buf{};
            buf[0] = 0x77;  // forced to 0x00 by the transaction
            buf[1] = 0x5A;
            buf[2] = 0xC3;
            serial::BusTransaction(3, ownCommand, 3, kAddress, buf, status);
            break;
        }
        case 2:
            ownCommand = serial::cmd::ReadMemory;
            transactions = 2;
            serial::ReadRadioBlock(destination.get(), 10, kAddress);
            status = serial::services.busStatus;
            break;
        case 3:
            ownCommand = serial::cmd::WriteCodeplug;
            transactions = 2;
            serial::WriteRadioBlock(source.get(), kBlock, kAddress);
            status = serial::services.busStatus;
            break;
        case 4: {
            Str17 model;
            transactions = 2;
            serial::ReadRadioModel(model);
            status = serial::services.busStatus;
            break;
        }
        case 5: {
            PString<12> serialNumber;
            transactions = 3;
            serial::ReadRadioSerial(serialNumber);
            status = serial::services.busStatus;
            Trap(serialNumber.size() != 10);
            break;
        }
        case 6:
            transactions = 4;
            serial::ConnectBus();
            serial::ReadCodeplugBytes(0x1F8, 8);
            serial::DisconnectBus();
            status = serial::services.busStatus;
            break;
        default:
            transactions = 5;
            serial::CheckRadioSerial();
            status = serial::services.busStatus;
            break;
    }
    const uint64_t elapsed = platform::Pc().clock->NowMicros() - start;

    // QX71_FUZZ_VERBOSE=1 with a crash file as the argument shows what ran.
    static const bool verbose = std::getenv("QX71_FUZZ_VERBOSE") != nullptr;
    if (verbose) {
        std::fprintf(stderr, "op %d status %u, %zu requests, %.3f s\n", control & 7, status,
                     line.requests.size(), static_cast<double>(elapsed) / 1e6);
        for (const Request& r : line.requests)
            std::fprintf(stderr, "  cmd %02X count %u address %04X data %zu\n", r.command, r.count,
                         r.address, r.data.size());
    }
    Trap(status > serial::BusNoProgramAck);
    Trap(elapsed > static_cast<uint64_t>(transactions) * kTransactionMicros);
    Trap(line.badFrame);
    // The recovery's own read of the key byte at the fast rate (is a radio
    // left stopped there keyed?) is no request of the caller's.
    auto keyRead = [](const Request& r) {
        return r.command == serial::cmd::ReadMemory && r.address == serial::kKeyedAddress && r.count == 2 &&
               r.data.empty();
    };
    for (const Request& r : line.requests)
        if (r.command == ownCommand && !keyRead(r)) Trap(!expected(r));
    Trap(!std::equal(sourceCopy.begin(), sourceCopy.end(), source.get()));
    Trap(serial::driver.received > serial::kReceiveBufferSize);
    return 0;
}
