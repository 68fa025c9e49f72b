// qx71-radio: the virtual radio on a pty, paced at the real line rate, with
// a small console to swap the radio on the bench, power it off and inject
// faults.  Give the printed device path to qx71 --com1.
//
// termios2 comes from the kernel headers (not <termios.h>): the program on
// the other side sets custom rates, which only termios2 reads back.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "codeplug/model_table.h"
#include "sim/service_monitor.h"
#include "sim/sim_line.h"
#include "sim/virtual_radio.h"
#include "base/pstring.h"

namespace {

constexpr uint16_t kModelCodeAddress = 0xB62C;
constexpr uint16_t kSerialAddress = 0xB613;

volatile sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

uint64_t NowMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

struct Output {
    uint64_t time;
    uint8_t ch;
};

struct Bench {
    sim::VirtualRadio radio;
    int master = -1, slave = -1;
    std::string slavePath;
    std::deque<Output> out;  // in time order
    uint64_t inFreeAt = 0, outFreeAt = 0;
    uint64_t nextNoise = 0;
    bool noise = false;
    bool quiet = false;
    // The image file of the radio the bench started with (--image): it
    // belongs to that radio only.
    std::string firstImage;

    // The program's current line settings, read from the pty it opened.
    void ProgramLine(uint16_t& divisor, uint8_t& lcr) const {
        termios2 t{};
        divisor = 12;
        lcr = 0x03;
        if (ioctl(slave, TCGETS2, &t) != 0) return;
        const speed_t rate = t.c_ospeed ? t.c_ospeed : 9600;
        divisor = static_cast<uint16_t>((115200u + rate / 2) / rate);
        uint8_t size = 3;
        switch (t.c_cflag & CSIZE) {
        case CS5: size = 0; break;
        case CS6: size = 1; break;
        case CS7: size = 2; break;
        default: size = 3; break;
        }
        lcr = size;
        if (t.c_cflag & CSTOPB) lcr |= 0x04;
        if (t.c_cflag & PARENB) {
            lcr |= 0x08;
            if (!(t.c_cflag & PARODD)) lcr |= 0x10;
        }
        // A pty keeps the rate but always reports 8 bits without parity,
        // whatever the program asked for; the 7-bit bus characters pass
        // unharmed, so only the rate can tell a mismatch.
        lcr = sim::kBusFormat;
    }

    void Queue(uint64_t t, uint8_t ch) {
        auto it = out.end();
        while (it != out.begin() && std::prev(it)->time > t) --it;
        out.insert(it, {t, ch});
    }

    void Heard(uint8_t ch) {
        uint16_t divisor;
        uint8_t lcr;
        ProgramLine(divisor, lcr);
        const uint64_t now = NowMicros();
        const uint64_t end = std::max(now, inFreeAt) + sim::CharacterMicros(divisor, lcr);
        inFreeAt = end;
        sim::Reaction r = radio.OnCharacter(ch, divisor, lcr);
        if (r.echo) Queue(end, r.echoErrors ? sim::Garble(r.echoChar) : r.echoChar);
        uint64_t t = std::max(end, outFreeAt);
        for (const auto& c : r.answer) {
            t += c.gapMicros + sim::CharacterMicros(r.answerDivisor, sim::kBusFormat);
            // A pty carries no error marks: a character with an error, or one
            // sent at a rate the program is not listening at, arrives garbled.
            const bool garbled = c.errors || r.answerDivisor != divisor || (lcr & 0x3F) != sim::kBusFormat;
            Queue(t, garbled ? sim::Garble(c.ch) : c.ch);
        }
        outFreeAt = t;
    }

    void MakeNoise(uint64_t now) {
        uint64_t start = 0;
        if (!radio.Noisy(now, start)) {
            noise = false;
            return;
        }
        if (!noise) {
            noise = true;
            nextNoise = now;
        }
        while (nextNoise <= now) {
            Queue(nextNoise, 0x00);
            nextNoise += sim::kNoiseEveryMicros;
        }
    }

    void Deliver(uint64_t now) {
        while (!out.empty() && out.front().time <= now) {
            uint8_t ch = out.front().ch;
            ssize_t n = write(master, &ch, 1);
            if (n < 0 && errno == EAGAIN) return;  // the program is not reading; try again
            out.pop_front();
        }
    }
};

void Say(const Bench& b, const std::string& text) {
    if (!b.quiet) std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// What is on the bench: the radio's model (from its model code byte) and
// serial number, the rate it listens at and its state.
std::string StatusText(const sim::VirtualRadio& r) {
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

// The radio taken off the bench keeps what it holds: one kept in an image
// file is saved there now.  The radio put on the bench instead is kept in
// memory only, so the first radio's file never receives another radio's
// codeplug; loading that same file again puts the first radio back, kept
// in its file as before.  Before the bench's memory changes.
void LeaveBench(Bench& b) {
    std::string error;
    if (!b.radio.ImagePath().empty() && !b.radio.SaveImageFile(b.radio.ImagePath(), error)) Say(b, error);
    b.radio.KeepImageIn("");
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// Where the radio now on the bench is kept, for the console's answer.
std::string KeptText(const Bench& b) {
    return b.radio.ImagePath().empty() ? " (kept in memory only)" : " (kept in " + b.radio.ImagePath() + ")";
}

// Another radio on the bench comes up as a radio just switched on: running,
// at 952 baud, whatever the one before was left in.
// Its list of frames starts empty: it has heard nothing yet.
void Swapped(Bench& b) {
    b.radio.PowerOff();
    b.radio.PowerOn();
    b.radio.ClearFrames();
}

bool Command(Bench& b, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string error;
    if (word.empty()) return true;
    if (word == "quit" || word == "exit") return false;
    if (word == "help" || word == "?") {
        Say(b, "commands: fault FAULT | clear | power off|on | erase | factory CODE SERIAL | load FILE |"
               " save FILE | poke ADDR BYTE... | frames | status | quit");
        Say(b, "a radio swapped in (erase, factory, load) is kept in memory only; the --image file stays"
               " the first radio's (load it to put that radio back)");
        Say(b, "faults: noecho collision corrupt parity framing noanswer gap badsum nak noprogram busy"
               " [:N|:always], powerloss@N");
        Say(b, "monitor: what the service monitor reads (power, deviation, frequency error while keyed)");
    } else if (word == "monitor") {
        // The service monitor on the bench (sim/service_monitor.h).
        Say(b, "monitor: " + sim::MonitorText(sim::ReadMonitor(b.radio)));
    } else if (word == "fault") {
        std::string faultText;
        in >> faultText;
        sim::Fault f;
        if (sim::ParseFault(faultText, f, error)) {
            b.radio.InjectFault(f);
            Say(b, "fault " + faultText + " set");
        } else {
            Say(b, error);
        }
    } else if (word == "clear") {
        b.radio.ClearFaults();
        Say(b, "faults cleared");
    } else if (word == "power") {
        std::string how;
        in >> how;
        if (how == "off") b.radio.PowerOff();
        else b.radio.PowerOn();
        Say(b, b.radio.Powered() ? "radio on" : "radio off");
    } else if (word == "erase") {
        LeaveBench(b);
        Swapped(b);
        b.radio.Erase();
        Say(b, "blank board on the bench" + KeptText(b));
    } else if (word == "factory") {
        std::string codeText, serialNumber;
        in >> codeText >> serialNumber;
        char* end = nullptr;
        long code = std::strtol(codeText.c_str(), &end, 0);  // decimal or 0xHEX
        if (codeText.empty() || *end != 0) code = -1;
        // Made aside first: the bench's radio stays as it is on a bad command.
        sim::VirtualRadio incoming;
        uint8_t image[sim::kImageSize];
        if (code < 0 || code > 255 || serialNumber.empty() ||
            incoming.LoadFactory(static_cast<uint8_t>(code), serialNumber) != 0) {
            Say(b, "factory: give a model code of the model table and a serial number");
        } else {
            incoming.StoreCodeplug(image);
            LeaveBench(b);
            b.radio.LoadCodeplug(image);
            Swapped(b);
            Say(b, "factory radio " + std::to_string(code) + " " + serialNumber + " on the bench" + KeptText(b));
        }
    } else if (word == "load") {
        std::string file;
        in >> file;
        sim::VirtualRadio incoming;
        uint8_t image[sim::kImageSize];
        if (!incoming.LoadImageFile(file, error)) {
            Say(b, error);
        } else {
            incoming.StoreCodeplug(image);
            LeaveBench(b);
            b.radio.LoadCodeplug(image);
            Swapped(b);
            if (!b.firstImage.empty() && SameFile(file, b.firstImage)) b.radio.KeepImageIn(b.firstImage);
            Say(b, "load " + file + " done" + KeptText(b));
        }
    } else if (word == "save") {
        std::string file;
        in >> file;
        const bool ok = b.radio.SaveImageFile(file, error);
        Say(b, ok ? "save " + file + " done" : error);
    } else if (word == "poke") {
        // Radio memory by address, bytes in hex: a radio of the bench gets
        // its own alignment or a codeplug of its own this way.
        std::string addressText, byteText;
        in >> addressText;
        char* end = nullptr;
        const unsigned long address = std::strtoul(addressText.c_str(), &end, 16);
        bool ok = !addressText.empty() && *end == 0 && address <= 0xFFFF;
        std::vector<uint8_t> bytes;
        while (ok && in >> byteText) {
            const unsigned long v = std::strtoul(byteText.c_str(), &end, 16);
            ok = *end == 0 && v <= 0xFF;
            bytes.push_back(static_cast<uint8_t>(v));
        }
        for (size_t i = 0; ok && i < bytes.size(); ++i)
            ok = sim::VirtualRadio::Mapped(static_cast<uint16_t>(address + i)) && address + i <= 0xFFFF;
        if (!ok || bytes.empty()) {
            Say(b, "poke: give a radio address and bytes in hex, e.g. poke B640 5A A5");
        } else {
            for (size_t i = 0; i < bytes.size(); ++i) b.radio.Poke(static_cast<uint16_t>(address + i), bytes[i]);
            Say(b, "poke " + addressText + " done");
        }
    } else if (word == "frames") {
        for (const auto& f : b.radio.Frames()) {
            char text[64];
            std::snprintf(text, sizeof text, "cmd %02X count %u addr %04X data %zu at %u baud", f.command, f.count,
                          f.address, f.data.size(), f.divisor ? 115200u / f.divisor : 0u);
            Say(b, text);
        }
    } else if (word == "status") {
        Say(b, StatusText(b.radio));
    } else {
        Say(b, "unknown command; try help");
    }
    return true;
}

constexpr char kUsage[] =
    "usage: qx71-radio [--image FILE] [--model CODE] [--serial TEXT] [--blank]\n"
    "                  [--fault FAULT]... [--link PATH] [--no-console] [--quiet] [--help]\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int Help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "A virtual QX71 radio on a pty at the real line rate; give the device it prints to\n"
        "qx71 --com1.  Without options the radio on the bench is a factory K71R5WJN1C\n"
        "(model code 2, low band) with serial number SIM0000001.\n"
        "--image FILE    keep the radio's codeplug in FILE (read at start, written at every reset);\n"
        "                a radio swapped in at the console is kept in memory only\n"
        "--model CODE    a factory radio of this model code byte (decimal)\n"
        "--serial TEXT   its serial number (up to 10 characters)\n"
        "--blank         an erased board instead\n"
        "--fault FAULT   a fault (repeatable): KIND, KIND:N or KIND:always, or powerloss@N\n"
        "--link PATH     a symbolic link PATH to the pty while the radio runs\n"
        "--no-console    no commands from standard input; --quiet: say nothing but the device\n"
        "The console takes commands on standard input (help lists them; status shows the\n"
        "radio on the bench).\n",
        stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Characters leave when they are due on the line, not up to 50 us
    // later as the kernel may let a sleep of a normal process end.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    Bench b;
    std::string image, link, serialNumber = "SIM0000001";
    int model = 2;
    bool blank = false, console = true;
    std::vector<std::string> faults;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--image") image = value();
        else if (a == "--model") model = std::atoi(value().c_str());
        else if (a == "--serial") serialNumber = value();
        else if (a == "--blank") blank = true;
        else if (a == "--fault") faults.push_back(value());
        else if (a == "--link") link = value();
        else if (a == "--no-console") console = false;
        else if (a == "--quiet") b.quiet = true;
        else if (a == "--help" || a == "-h") return Help();
        else return Usage();
    }
    std::string error;
    if (blank) {
        b.radio.Erase();
    } else if (model < 0 || model > 255 || b.radio.LoadFactory(static_cast<uint8_t>(model), serialNumber) != 0) {
        std::fprintf(stderr, "qx71-radio: model code %d is not in the model table\n", model);
        return 2;
    }
    if (!image.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(image, ec) && !b.radio.LoadImageFile(image, error)) {
            std::fprintf(stderr, "qx71-radio: %s\n", error.c_str());
            return 2;
        }
        b.radio.KeepImageIn(image);
        b.firstImage = image;
    }
    for (const auto& faultText : faults) {
        sim::Fault f;
        if (!sim::ParseFault(faultText, f, error)) {
            std::fprintf(stderr, "qx71-radio: %s\n", error.c_str());
            return 2;
        }
        b.radio.InjectFault(f);
    }

    b.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (b.master < 0 || grantpt(b.master) != 0 || unlockpt(b.master) != 0 || !ptsname(b.master)) {
        std::fprintf(stderr, "qx71-radio: no pty: %s\n", std::strerror(errno));
        return 1;
    }
    b.slavePath = ptsname(b.master);
    // Kept open: the pty lives on between program runs, and its settings
    // tell the rate and format the program set.
    b.slave = open(b.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios2 t{};
    if (b.slave < 0 || ioctl(b.slave, TCGETS2, &t) != 0) {
        std::fprintf(stderr, "qx71-radio: cannot open %s\n", b.slavePath.c_str());
        return 1;
    }
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CS8 | CREAD | CLOCAL | BOTHER;
    t.c_ispeed = t.c_ospeed = 9600;
    ioctl(b.slave, TCSETS2, &t);
    if (!link.empty()) {
        std::error_code ec;
        if (std::filesystem::is_symlink(link, ec)) std::filesystem::remove(link, ec);
        std::filesystem::create_symlink(b.slavePath, link, ec);
        if (ec) std::fprintf(stderr, "qx71-radio: cannot link %s: %s\n", link.c_str(), ec.message().c_str());
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::printf("qx71-radio: serial line on %s\n", b.slavePath.c_str());
    std::fflush(stdout);
    if (console) Say(b, "type help for the bench commands");
    // A technician at a terminal gets a prompt; a script feeding the console
    // gets only the answers, one a line.
    const bool interactive = console && isatty(STDIN_FILENO);
    auto prompt = [&] {
        if (!interactive) return;
        std::fputs("qx71-radio> ", stdout);
        std::fflush(stdout);
    };
    prompt();

    std::string pending, saveSaid;
    bool stdinOpen = console;
    while (!stopRequested) {
        const uint64_t now = NowMicros();
        b.MakeNoise(now);
        b.Deliver(now);
        uint64_t wait = 500000;  // nothing due: look again twice a second
        if (!b.out.empty()) wait = b.out.front().time > now ? b.out.front().time - now : 0;
        if (b.noise && b.nextNoise > now) wait = std::min(wait, b.nextNoise - now);
        pollfd fds[2] = {{b.master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        timespec ts{static_cast<time_t>(wait / 1000000u), static_cast<long>(wait % 1000000u) * 1000};
        int n = ppoll(fds, stdinOpen ? 2 : 1, &ts, nullptr);
        if (n < 0) continue;  // a signal
        if (fds[0].revents & POLLIN) {
            uint8_t buf[256];
            ssize_t got = read(b.master, buf, sizeof buf);
            for (ssize_t i = 0; i < got; ++i) b.Heard(buf[i]);
            // A reset saves the image: a save that failed is said once.
            if (b.radio.SaveProblem() != saveSaid) {
                saveSaid = b.radio.SaveProblem();
                if (!saveSaid.empty()) std::fprintf(stderr, "qx71-radio: %s\n", saveSaid.c_str());
            }
        }
        if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buf[256];
            ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
            if (got <= 0) {
                stdinOpen = false;  // console gone: the radio keeps running
                continue;
            }
            pending.append(buf, static_cast<size_t>(got));
            size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                if (!Command(b, line)) stopRequested = 1;
            }
            if (!stopRequested) prompt();
        }
    }
    if (!b.radio.ImagePath().empty()) {
        if (!b.radio.SaveImageFile(b.radio.ImagePath(), error)) std::fprintf(stderr, "qx71-radio: %s\n", error.c_str());
    }
    if (!link.empty()) {
        std::error_code ec;
        std::filesystem::remove(link, ec);
    }
    return 0;
}
