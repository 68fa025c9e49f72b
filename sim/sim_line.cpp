/*
 * Puts a virtual radio behind the program's serial line interface and turns a device name into
 * such a line. Transmit hands the character to the radio at once, but files the echo and answer
 * under the later times at which they would end on the wire. Receive and WaitForInput let them
 * through only when the platform clock reaches those times. All of them share one queue in time
 * order, toPc_, to which MakeNoise adds the radio's noise. OpenLine picks the kind of line from
 * the name and builds the radio before the line takes it over.
 */
#include "sim/sim_line.h"

#include <algorithm>
#include <filesystem>

#include "platform/machine.h"
#include "platform/options.h"
#include "platform/serial_device.h"
#include "sim/service_monitor.h"
#include "sim/sim_line_factory.h"

namespace sim {

// Start, data, parity and stop bits, rounded to the nearest microsecond. Divisor 12 with 8 data
// bits, no parity and one stop bit is 10 bits at 9600 baud: 1041.67, so 1042. Divisor 0 counts as
// 65536, as in a PC UART.
uint64_t CharacterMicros(uint16_t divisor, uint8_t lcr) {
    const unsigned dataBits = 5u + (lcr & 0x03u);
    const unsigned parity = (lcr & 0x08u) ? 1u : 0u;
    const unsigned stop = (lcr & 0x04u) ? 2u : 1u;
    const uint64_t bits = 1u + dataBits + parity + stop;
    const uint64_t d = divisor ? divisor : 0x10000u;
    // 115200 / divisor baud.
    return (bits * d * 1000000u + 57600u) / 115200u;
}

SimLine::SimLine(std::shared_ptr<VirtualRadio> radio) : radio_(std::move(radio)) {}
SimLine::~SimLine() = default;

uint64_t SimLine::Now() const { return platform::Pc().clock->NowMicros(); }

void SimLine::Configure(uint16_t divisor, uint8_t lcr) {
    divisor_ = divisor;
    // Bit 7 of a UART's line control register only selects the divisor latch; it is no part of the
    // character format.
    lcr_ = static_cast<uint8_t>(lcr & 0x7F);
}

void SimLine::Restore() {}

std::string SimLine::BenchReading() { return MonitorText(ReadMonitor(*radio_)); }

void SimLine::Insert(const Arrival& a) {
    // upper_bound puts a character behind those of equal time, so ties keep their order of
    // insertion. Readers look only at the front, which therefore must be the earliest.
    auto it = std::upper_bound(toPc_.begin(), toPc_.end(), a.time,
                               [](uint64_t t, const Arrival& x) { return t < x.time; });
    toPc_.insert(it, a);
}

void SimLine::MakeNoise(uint64_t upTo) {
    uint64_t start = 0;
    const uint64_t now = Now();
    if (!radio_->Noisy(now, start)) {
        noiseRunning_ = false;
        return;
    }
    if (!noiseRunning_) {
        noiseRunning_ = true;
        nextNoise_ = std::max(start, now);
    }
    // Noise comes in the line's idle format, so it never looks like a bus
    // character, and it is only made as far ahead as someone looks.
    uint64_t probe = 0;
    // nextNoise_ lives on between calls: noise already made up to a deadline is not made again
    // when Receive asks for an earlier time.
    while (nextNoise_ <= upTo && radio_->Noisy(nextNoise_, probe)) {
        // Divisor 0 marks a character sent at no particular rate; Receive then skips its rate
        // check.
        Insert({nextNoise_, 0x00, platform::lsr::FramingError, 0, 0});
        nextNoise_ += kNoiseEveryMicros;
    }
}

void SimLine::Transmit(uint8_t ch) {
    const uint64_t now = Now();
    // A character starts when the one before has left. Two sent together at time 0 with 1042 us
    // each end at 1042 and 2084.
    const uint64_t end = std::max(now, pcFreeAt_) + CharacterMicros(divisor_, lcr_);
    pcFreeAt_ = end;
    Reaction r = radio_->OnCharacter(ch, divisor_, lcr_);
    if (r.echo) Insert({end, r.echoChar, r.echoErrors, divisor_, lcr_});
    // The answer waits for the end of this character and of any earlier answer, so the radio's
    // answers never overlap.
    uint64_t t = std::max(end, radioFreeAt_);
    for (const auto& c : r.answer) {
        t += c.gapMicros + CharacterMicros(r.answerDivisor, kBusFormat);
        Insert({t, c.ch, c.errors, r.answerDivisor, kBusFormat});
    }
    radioFreeAt_ = t;
}

bool SimLine::Receive(uint8_t& ch, uint8_t& errors) {
    const uint64_t now = Now();
    MakeNoise(now);
    if (toPc_.empty() || toPc_.front().time > now) return false;
    Arrival a = toPc_.front();
    toPc_.pop_front();
    lastArrival_ = a.time;
    ch = a.ch;
    errors = a.errors;
    // The comparison uses the settings at reading time, so a rate change made while characters are
    // still queued garbles them. The mask leaves out the break bit, which does not alter the
    // format.
    if (a.divisor != 0 && (a.divisor != divisor_ || (a.lcr & 0x3F) != (lcr_ & 0x3F))) {
        ch = Garble(a.ch);
        errors |= platform::lsr::FramingError;
    }
    return true;
}

bool SimLine::WaitForInput(uint64_t deadline) {
    // Noise is made up to the deadline first, so that a noise character can end the wait as any
    // other would.
    MakeNoise(deadline);
    auto& clock = *platform::Pc().clock;
    const uint64_t now = clock.NowMicros();
    if (!toPc_.empty() && toPc_.front().time <= now) return true;
    uint64_t target = deadline;
    if (!toPc_.empty()) target = std::min(target, toPc_.front().time);
    if (target > now) clock.WaitUntil(target);
    // Looks again after the wait: false means the deadline came with nothing due.
    return !toPc_.empty() && toPc_.front().time <= clock.NowMicros();
}

VirtualRadio* InProcessRadio(int port) {
    if (port < 0 || port > 1) return nullptr;
    // The cast gives null for a port on a real device, so callers must expect no radio. The
    // pointer is borrowed from the line.
    auto* line = dynamic_cast<SimLine*>(platform::Pc().com[static_cast<size_t>(port)].Line());
    return line ? &line->Radio() : nullptr;
}

}  // namespace sim

namespace serial {

namespace {

std::shared_ptr<sim::VirtualRadio> RadioWithFaults(const std::vector<std::string>& faults, std::string& error) {
    auto radio = std::make_shared<sim::VirtualRadio>();
    for (const auto& faultText : faults) {
        sim::Fault f;
        // One bad fault refuses the whole radio, with the parser's reason in error.
        if (!sim::ParseFault(faultText, f, error)) return nullptr;
        radio->InjectFault(f);
    }
    return radio;
}

}  // namespace

std::unique_ptr<platform::SerialLine> MakeSimulatedLine(const std::string& image,
                                                        const std::vector<std::string>& faults,
                                                        std::string& error) {
    auto radio = RadioWithFaults(faults, error);
    if (!radio) return nullptr;
    // A radio fresh from the factory unless an image file says otherwise.
    if (radio->LoadFactory(2, "SIM0000001") != 0) radio->Erase();
    if (!image.empty()) {
        std::error_code ec;
        // A missing file is no error: the factory radio stays and is kept under that name. A file
        // that exists but does not load ends here, before KeepImageIn ties the radio to it.
        if (std::filesystem::exists(image, ec)) {
            if (!radio->LoadImageFile(image, error)) return nullptr;
        }
        radio->KeepImageIn(image);
    }
    return std::make_unique<sim::SimLine>(std::move(radio));
}

std::unique_ptr<platform::SerialLine> MakeSimulatedRadioLine(int modelCode, const std::string& serialNumber,
                                                             const std::vector<std::string>& faults,
                                                             std::string& error) {
    auto radio = RadioWithFaults(faults, error);
    if (!radio) return nullptr;
    if (modelCode < 0) {
        radio->Erase();  // a blank board: 0xFF everywhere
    } else if (modelCode > 255 || radio->LoadFactory(static_cast<uint8_t>(modelCode), serialNumber) != 0) {
        error = "model code " + std::to_string(modelCode) + " is not in the model table";
        return nullptr;
    }
    return std::make_unique<sim::SimLine>(std::move(radio));
}

namespace {

// A model code byte in decimal or 0xHEX, 0 to 255.
bool ParseModelCode(std::string_view text, int& code) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Three digits at most keep the sum below 4096, so it cannot overflow. A bare "0x" is not
    // taken as hex and fails at the x.
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * base + digit;
    }
    if (value > 255) return false;
    // Written only on success; "0x1F" gives 1 x 16 + 15 = 31.
    code = value;
    return true;
}

// sim@CODE:SERIAL or sim@blank.  The serial number is what the radio holds
// at 0xB613: up to 10 characters; printable, without blanks, so that it
// reads back as it was given.
std::unique_ptr<platform::SerialLine> OpenChosenRadio(const std::string& what, std::string& error) {
    if (what == "blank") return MakeSimulatedRadioLine(-1, "", platform::machineOptions.radioFaults, error);
    // The first colon divides code from serial number, so a serial number may itself contain
    // colons.
    const auto colon = what.find(':');
    int code = 0;
    if (colon == std::string::npos || !ParseModelCode(std::string_view(what).substr(0, colon), code)) {
        error = "give a model code and a serial number (sim@CODE:SERIAL, e.g. sim@2:SIM0000002) or sim@blank";
        return nullptr;
    }
    const std::string serialNumber = what.substr(colon + 1);
    bool printable = !serialNumber.empty() && serialNumber.size() <= 10;
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7E.
    for (char c : serialNumber) printable = printable && c > ' ' && c < 0x7F;
    if (!printable) {
        error = "the serial number is 1 to 10 characters without blanks";
        return nullptr;
    }
    return MakeSimulatedRadioLine(code, serialNumber, platform::machineOptions.radioFaults, error);
}

}  // namespace

std::unique_ptr<platform::SerialLine> OpenLine(const std::string& dev, std::string& error) {
    error.clear();
    // Null with an empty error means that no line was asked for; a simulated radio that cannot be
    // made returns null with a reason.
    if (dev.empty() || dev == "none") return nullptr;
    if (dev == "sim") return MakeSimulatedLine("", platform::machineOptions.radioFaults, error);
    // rfind from position 0 tests the prefix only: "sim:bench.img" gives the image name
    // "bench.img".
    if (dev.rfind("sim:", 0) == 0) {
        const std::string image = dev.substr(4);
        if (image.empty()) {
            error = "sim: needs an image file name (sim:IMAGE)";
            return nullptr;
        }
        return MakeSimulatedLine(image, platform::machineOptions.radioFaults, error);
    }
    if (dev.rfind("sim@", 0) == 0) return OpenChosenRadio(dev.substr(4), error);
    // A device path: opened now if it is there, else at the first use.
    return platform::OpenSerialDevice(dev);
}

}  // namespace serial
