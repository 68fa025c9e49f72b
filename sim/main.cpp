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

#include "sim/bench_console.h"
#include "sim/sim_line.h"
#include "sim/virtual_radio.h"

namespace {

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

struct Bench : sim::BenchRadio {
    int master = -1, slave = -1;
    std::string slavePath;
    std::deque<Output> out;  // in time order
    uint64_t inFreeAt = 0, outFreeAt = 0;
    uint64_t nextNoise = 0;
    bool noise = false;
    bool quiet = false;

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
        "--fault FAULT   a fault (repeatable): KIND, KIND:N or KIND:always, powerloss@N, or\n"
        "                forget@N (the write of codeplug block N is acknowledged, its old bytes kept)\n"
        "--link PATH     a symbolic link PATH to the pty while the radio runs\n"
        "--no-console    no commands from standard input; --quiet: say nothing but the device\n"
        "The console takes commands on standard input (help lists them; status shows the\n"
        "radio on the bench).\n",
        stdout);
    return 0;
}

// The command line.
struct Options {
    std::string image, link, serialNumber = "SIM0000001";
    int model = 2;
    bool blank = false, console = true, quiet = false;
    std::vector<std::string> faults;
};

constexpr int kRun = -1;

// kRun, or the exit status of a run that ends here (--help, or an option
// it does not know).
int ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--image") o.image = value();
        else if (a == "--model") o.model = std::atoi(value().c_str());
        else if (a == "--serial") o.serialNumber = value();
        else if (a == "--blank") o.blank = true;
        else if (a == "--fault") o.faults.push_back(value());
        else if (a == "--link") o.link = value();
        else if (a == "--no-console") o.console = false;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--help" || a == "-h") return Help();
        else return Usage();
    }
    return kRun;
}

// The radio the bench starts with: a blank board or a factory radio, its
// codeplug from the image file when there is one, and the faults asked for.
bool SetUpRadio(Bench& b, const Options& o) {
    std::string error;
    if (o.blank) {
        b.radio.Erase();
    } else if (o.model < 0 || o.model > 255 ||
               b.radio.LoadFactory(static_cast<uint8_t>(o.model), o.serialNumber) != 0) {
        std::fprintf(stderr, "qx71-radio: model code %d is not in the model table\n", o.model);
        return false;
    }
    if (!o.image.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(o.image, ec) && !b.radio.LoadImageFile(o.image, error)) {
            std::fprintf(stderr, "qx71-radio: %s\n", error.c_str());
            return false;
        }
        b.radio.KeepImageIn(o.image);
        b.firstImage = o.image;
    }
    for (const auto& faultText : o.faults) {
        sim::Fault f;
        if (!sim::ParseFault(faultText, f, error)) {
            std::fprintf(stderr, "qx71-radio: %s\n", error.c_str());
            return false;
        }
        b.radio.InjectFault(f);
    }
    return true;
}

// The pty the program opens as its serial port, raw at 9600 until the
// program sets its own rate; its path also as the link asked for.
bool OpenPty(Bench& b, const std::string& link) {
    b.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (b.master < 0 || grantpt(b.master) != 0 || unlockpt(b.master) != 0 || !ptsname(b.master)) {
        std::fprintf(stderr, "qx71-radio: no pty: %s\n", std::strerror(errno));
        return false;
    }
    b.slavePath = ptsname(b.master);
    // Kept open: the pty lives on between program runs, and its settings
    // tell the rate and format the program set.
    b.slave = open(b.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios2 t{};
    if (b.slave < 0 || ioctl(b.slave, TCGETS2, &t) != 0) {
        std::fprintf(stderr, "qx71-radio: cannot open %s\n", b.slavePath.c_str());
        return false;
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
    return true;
}

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// The radio at work until a signal or the console's quit: characters
// delivered when due, what the program sends heard, console lines run.
void RunBench(Bench& b, bool console) {
    const sim::Say say = [&b](const std::string& text) { Say(b, text); };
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
                if (!sim::RunConsoleLine(b, line, say)) stopRequested = 1;
            }
            if (!stopRequested) prompt();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Characters leave when they are due on the line, not up to 50 us
    // later as the kernel may let a sleep of a normal process end.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    Options o;
    if (const int status = ParseOptions(argc, argv, o); status != kRun) return status;
    Bench b;
    b.quiet = o.quiet;
    if (!SetUpRadio(b, o)) return 2;
    if (!OpenPty(b, o.link)) return 1;
    CatchStopSignals();

    std::printf("qx71-radio: serial line on %s\n", b.slavePath.c_str());
    std::fflush(stdout);
    if (o.console) Say(b, "type help for the bench commands");
    RunBench(b, o.console);

    std::string error;
    if (!b.radio.ImagePath().empty()) {
        if (!b.radio.SaveImageFile(b.radio.ImagePath(), error)) std::fprintf(stderr, "qx71-radio: %s\n", error.c_str());
    }
    if (!o.link.empty()) {
        std::error_code ec;
        std::filesystem::remove(o.link, ec);
    }
    return 0;
}
