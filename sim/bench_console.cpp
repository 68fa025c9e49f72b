#include "sim/bench_console.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "codeplug/model_table.h"
#include "sim/service_monitor.h"
#include "base/pstring.h"

namespace sim {

namespace {

constexpr uint16_t kModelCodeAddress = 0xB62C;
constexpr uint16_t kSerialAddress = 0xB613;

// The radio taken off the bench keeps what it holds: one kept in an image
// file is saved there now.  The radio put on the bench instead is kept in
// memory only, so the first radio's file never receives another radio's
// codeplug; loading that same file again puts the first radio back, kept
// in its file as before.  Before the bench's memory changes.
void LeaveBench(BenchRadio& b, const Say& say) {
    std::string error;
    if (!b.radio.ImagePath().empty() && !b.radio.SaveImageFile(b.radio.ImagePath(), error)) say(error);
    b.radio.KeepImageIn("");
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// Where the radio now on the bench is kept, for the console's answer.
std::string KeptText(const BenchRadio& b) {
    return b.radio.ImagePath().empty() ? " (kept in memory only)" : " (kept in " + b.radio.ImagePath() + ")";
}

// Another radio on the bench comes up as a radio just switched on: running,
// at 952 baud, whatever the one before was left in.
// Its list of frames starts empty: it has heard nothing yet.
void Swapped(BenchRadio& b) {
    b.radio.PowerOff();
    b.radio.PowerOn();
    b.radio.ClearFrames();
}

// A codeplug made aside, put on the bench in place of the radio there.
void PutOnBench(BenchRadio& b, const VirtualRadio& incoming, const Say& say) {
    uint8_t image[kImageSize];
    incoming.StoreCodeplug(image);
    LeaveBench(b, say);
    b.radio.LoadCodeplug(image);
    Swapped(b);
}

void Help(BenchRadio&, const ConsoleLine&, const Say& say) {
    say("commands: fault FAULT | clear | power off|on | erase | factory CODE SERIAL | load FILE |"
        " save FILE | poke ADDR BYTE... | frames | status | quit");
    say("a radio swapped in (erase, factory, load) is kept in memory only; the --image file stays"
        " the first radio's (load it to put that radio back)");
    say("faults: noecho collision corrupt parity framing noanswer gap badsum nak noprogram busy"
        " [:N|:always], powerloss@N, forget@N (the write of block N is acknowledged and not kept)");
    say("monitor: what the service monitor reads (power, deviation, frequency error while keyed)");
}

// The service monitor on the bench (sim/service_monitor.h).
void Monitor(BenchRadio& b, const ConsoleLine&, const Say& say) {
    say("monitor: " + MonitorText(ReadMonitor(b.radio)));
}

void SetFault(BenchRadio& b, const ConsoleLine& l, const Say& say) {
    Fault f;
    std::string error;
    if (!ParseFault(l.Arg(0), f, error)) return say(error);
    b.radio.InjectFault(f);
    say("fault " + l.Arg(0) + " set");
}

void ClearFaults(BenchRadio& b, const ConsoleLine&, const Say& say) {
    b.radio.ClearFaults();
    say("faults cleared");
}

void Power(BenchRadio& b, const ConsoleLine& l, const Say& say) {
    if (l.Arg(0) == "off")
        b.radio.PowerOff();
    else
        b.radio.PowerOn();
    say(b.radio.Powered() ? "radio on" : "radio off");
}

void Erase(BenchRadio& b, const ConsoleLine&, const Say& say) {
    LeaveBench(b, say);
    Swapped(b);
    b.radio.Erase();
    say("blank board on the bench" + KeptText(b));
}

void Factory(BenchRadio& b, const ConsoleLine& l, const Say& say) {
    const std::string& codeText = l.Arg(0);
    const std::string& serialNumber = l.Arg(1);
    char* end = nullptr;
    long code = std::strtol(codeText.c_str(), &end, 0);  // decimal or 0xHEX
    if (codeText.empty() || *end != 0) code = -1;
    // Made aside first: the bench's radio stays as it is on a bad command.
    VirtualRadio incoming;
    if (code < 0 || code > 255 || serialNumber.empty() ||
        incoming.LoadFactory(static_cast<uint8_t>(code), serialNumber) != 0)
        return say("factory: give a model code of the model table and a serial number");
    PutOnBench(b, incoming, say);
    say("factory radio " + std::to_string(code) + " " + serialNumber + " on the bench" + KeptText(b));
}

void Load(BenchRadio& b, const ConsoleLine& l, const Say& say) {
    const std::string& file = l.Arg(0);
    VirtualRadio incoming;
    std::string error;
    if (!incoming.LoadImageFile(file, error)) return say(error);
    PutOnBench(b, incoming, say);
    if (!b.firstImage.empty() && SameFile(file, b.firstImage)) b.radio.KeepImageIn(b.firstImage);
    say("load " + file + " done" + KeptText(b));
}

void Save(BenchRadio& b, const ConsoleLine& l, const Say& say) {
    std::string error;
    const bool ok = b.radio.SaveImageFile(l.Arg(0), error);
    say(ok ? "save " + l.Arg(0) + " done" : error);
}

// Radio memory by address, bytes in hex: a radio of the bench gets its own
// alignment or a codeplug of its own this way.
void Poke(BenchRadio& b, const ConsoleLine& l, const Say& say) {
    const std::string& addressText = l.Arg(0);
    char* end = nullptr;
    const unsigned long address = std::strtoul(addressText.c_str(), &end, 16);
    bool ok = !addressText.empty() && *end == 0 && address <= 0xFFFF;
    std::vector<uint8_t> bytes;
    for (std::size_t i = 1; ok && i < l.args.size(); ++i) {
        const unsigned long v = std::strtoul(l.args[i].c_str(), &end, 16);
        ok = *end == 0 && v <= 0xFF;
        bytes.push_back(static_cast<uint8_t>(v));
    }
    for (size_t i = 0; ok && i < bytes.size(); ++i)
        ok = VirtualRadio::Mapped(static_cast<uint16_t>(address + i)) && address + i <= 0xFFFF;
    if (!ok || bytes.empty()) return say("poke: give a radio address and bytes in hex, e.g. poke B640 5A A5");
    for (size_t i = 0; i < bytes.size(); ++i) b.radio.Poke(static_cast<uint16_t>(address + i), bytes[i]);
    say("poke " + addressText + " done");
}

void Frames(BenchRadio& b, const ConsoleLine&, const Say& say) {
    for (const auto& f : b.radio.Frames()) {
        char text[64];
        std::snprintf(text, sizeof text, "cmd %02X count %u addr %04X data %zu at %u baud", f.command, f.count,
                      f.address, f.data.size(), f.divisor ? 115200u / f.divisor : 0u);
        say(text);
    }
}

void Status(BenchRadio& b, const ConsoleLine&, const Say& say) { say(BenchStatusText(b.radio)); }

struct ConsoleCommand {
    std::string_view name;
    void (*run)(BenchRadio& bench, const ConsoleLine& line, const Say& say);
};

constexpr ConsoleCommand kCommands[] = {
    {"help", Help},      {"?", Help},        {"monitor", Monitor}, {"fault", SetFault}, {"clear", ClearFaults},
    {"power", Power},    {"erase", Erase},   {"factory", Factory}, {"load", Load},      {"save", Save},
    {"poke", Poke},      {"frames", Frames}, {"status", Status},
};

}  // namespace

const std::string& ConsoleLine::Arg(std::size_t i) const {
    static const std::string kNone;
    return i < args.size() ? args[i] : kNone;
}

ConsoleLine DecodeConsoleLine(std::string_view line) {
    ConsoleLine l;
    std::istringstream in{std::string(line)};
    in >> l.command;
    for (std::string word; in >> word;) l.args.push_back(word);
    return l;
}

bool RunConsoleLine(BenchRadio& bench, std::string_view text, const Say& say) {
    const ConsoleLine line = DecodeConsoleLine(text);
    if (line.command.empty()) return true;
    if (line.command == "quit" || line.command == "exit") return false;
    for (const ConsoleCommand& c : kCommands) {
        if (c.name != line.command) continue;
        c.run(bench, line, say);
        return true;
    }
    say("unknown command; try help");
    return true;
}

std::string BenchStatusText(const VirtualRadio& r) {
    const uint8_t code = r.Peek(kModelCodeAddress);
    std::string serialNumber;
    for (uint16_t a = kSerialAddress; a < kSerialAddress + 10; ++a) {
        const uint8_t c = r.Peek(a);
        serialNumber += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    while (!serialNumber.empty() && serialNumber.back() == ' ') serialNumber.pop_back();
    Str17 model;
    uint8_t band = 0;
    char head[96];
    if (code == 0xFF)
        std::snprintf(head, sizeof head, "blank board (model code FF)");
    else if (codeplug::LookUpModelCode(code, model, band))
        std::snprintf(head, sizeof head, "%.*s (model code %u = 0x%02X), serial %s", static_cast<int>(model.size()),
                      model.data(), code, code, serialNumber.c_str());
    else
        std::snprintf(head, sizeof head, "unknown model code %u = 0x%02X, serial %s", code, code, serialNumber.c_str());
    std::string state = r.Powered() ? (r.Stopped() ? "stopped for servicing" : "running") : "powered off";
    if (r.Powered() && r.Tuning()) state += ", tuning";
    if (r.Powered() && r.TestMode() >= 0) state += ", test mode " + std::to_string(r.TestMode());
    return std::string(head) + ", " + (r.Fast() ? "7680" : "952") + " baud, " + state + ", frames " +
           std::to_string(r.Frames().size());
}

}  // namespace sim
