#include "platform/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/bus_priority.h"
#include "platform/dosfs.h"
#include "platform/exit_guard.h"
#include "platform/loader.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/script.h"
#include "platform/terminal.h"

#ifndef QX71_VERSION
#define QX71_VERSION "1.0.0"
#endif

namespace platform {

const char kUsage[] =
    "usage: qx71 [--com1 DEV] [--com2 DEV] [--lpt1 DEST] [--drive L=DIR] [--removable L]\n"
    "            [--slow-bus] [--bus-trace] [--virtual-time] [--script FILE]\n"
    "            [--radio-fault FAULT] [--check-port DEV] [--help] [--version]\n"
    "DEV:  a serial device path (/dev/ttyUSB0), sim or sim:IMAGE (the built-in virtual\n"
    "      radio, its codeplug kept in IMAGE), sim@CODE:SERIAL (a factory radio of that\n"
    "      model code, decimal or 0xHEX, and serial number), sim@blank (an erased\n"
    "      board), or none.  Default: COM1 /dev/ttyS0, COM2 /dev/ttyS1.\n"
    "DEST: file:PATH | device:PATH | cmd:PROGRAM ARGS... | none.  Default: file:QX71.PRN\n"
    "L=DIR: drive letter to host folder.  Default C=. (the current folder), current drive C:.\n"
    "--removable L   drive L reports removable media\n"
    "--slow-bus      the bus stays at 952 baud (for adapters that cannot make 7680)\n"
    "--bus-trace     the developer's trace line on the header\n"
    "--virtual-time  program time moves only when the program waits (scripted sessions)\n"
    "--script FILE   run the session in FILE instead of reading the terminal\n"
    "--radio-fault FAULT a fault for the built-in virtual radio (repeatable): KIND, KIND:N,\n"
    "                KIND:always, powerloss@N, or forget@N (the write of codeplug block N\n"
    "                is acknowledged and its old bytes kept)\n"
    "--check-port DEV    check that a serial adapter can carry the bus, then exit\n"
    "PROGRAM and CLONE read every block back (about the time of a READ); the line\n"
    "VERIFY=OFF in QX71OPT.CFG beside QX71.CFG turns that off.\n"
    "Function keys: Esc then a digit 1-9 or 0 quickly gives F1-F9 or F10.\n";

namespace {

// A device that is not there (or a port node with no UART behind it) is
// normal: the port works as a PC without that UART until it appears.
bool MissingText(const std::string& dev, const std::string& problem) {
    for (int e : {ENOENT, ENODEV, ENXIO, EIO})
        if (problem == dev + ": " + std::strerror(e)) return true;
    return false;
}
bool OnlyMissing(SerialLine& line, const std::string& dev, const std::string& problem) {
    return !line.Present() && MissingText(dev, problem);
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Cleanup {
    bool terminal = false;
    ~Cleanup() {
        // Serial devices first: they go back to their own settings even if
        // the terminal cannot be put back.
        for (auto& port : Pc().com)
            if (port.Line()) port.Line()->Restore();
        if (terminal) StopTerminal();
        RemoveExitGuards();
        if (Pc().loader) Pc().loader->UnloadAll();
    }
};

// Runs in a signal handler (and at exit): async-signal-safe throughout.
// The radio on the bus port, when it is in a service mode, gets the reset
// the bus layer prepared (it de-keys the transmitter); then every line goes
// back as found.
void RestoreForSignal() {
    EmergencyRestoreTerminal();
    // The frame's bytes are read after its length (written last).
    const int length = signalBusEnd.length;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    for (int i = 0; i < 2; ++i) {
        SerialLine* line = Pc().com[static_cast<std::size_t>(i)].Line();
        if (!line) continue;
        const bool reset = signalBusEnd.needed && signalBusEnd.port == i && length > 0;
        line->EndForSignal(reset ? signalBusEnd.frame : nullptr, reset ? length : 0, kSignalResetWaitMillis);
    }
}

}  // namespace

std::vector<std::string> ProgramFolders() {
    std::vector<std::string> folders;
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return folders;
    std::string exe(buf, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    if (slash == std::string::npos) return folders;
    const std::string dir = slash == 0 ? "/" : exe.substr(0, slash);
    folders.push_back(dir);
    folders.push_back(dir + "/../lib/qx71");
    folders.push_back(dir + "/../share/qx71");
    return folders;
}

int ParseLaunchOptions(int argc, char** argv, LaunchOptions& o, std::string& error) {
    MachineOptions& m = o.machine;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasValue = true;
            }
        }
        auto take = [&](std::string& into) {
            if (hasValue) {
                into = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        auto flag = [&](bool& into) {
            if (hasValue) {
                error = arg + " takes no value";
                return false;
            }
            into = true;
            return true;
        };
        std::string v;
        if (arg == "--com1") {
            if (!take(m.com1)) return 2;
        } else if (arg == "--com2") {
            if (!take(m.com2)) return 2;
        } else if (arg == "--lpt1") {
            if (!take(m.lpt1)) return 2;
            o.lpt1Given = true;
        } else if (arg == "--drive") {
            if (!take(v)) return 2;
            if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0]))) {
                error = "--drive " + v + ": give it as L=DIR, e.g. C=/home/me/radios";
                return 2;
            }
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
            bool replaced = false;
            for (auto& d : o.drives)
                if (d.first == letter) {
                    d.second = v.substr(2);
                    replaced = true;
                }
            if (!replaced) o.drives.emplace_back(letter, v.substr(2));
        } else if (arg == "--removable") {
            if (!take(v)) return 2;
            if (v.size() != 1 && !(v.size() == 2 && v[1] == ':')) v.clear();
            if (v.empty() || !std::isalpha(static_cast<unsigned char>(v[0]))) {
                error = "--removable: give a drive letter";
                return 2;
            }
            o.removable.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))));
        } else if (arg == "--slow-bus") {
            if (!flag(m.slowBus)) return 2;
        } else if (arg == "--bus-trace") {
            if (!flag(m.busTrace)) return 2;
        } else if (arg == "--virtual-time") {
            if (!flag(m.virtualTime)) return 2;
        } else if (arg == "--script") {
            if (!take(m.script)) return 2;
        } else if (arg == "--radio-fault") {
            if (!take(v)) return 2;
            m.radioFaults.push_back(v);
        } else if (arg == "--check-port") {
            if (!take(o.checkPort)) return 2;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else {
            error = "unknown option " + std::string(argv[i]) + " (qx71 --help lists them)";
            return 2;
        }
    }
    bool haveC = false;
    for (auto& d : o.drives) haveC = haveC || d.first == 'C';
    if (!haveC) o.drives.insert(o.drives.begin(), {'C', "."});
    for (const auto& d : o.drives) {
        if (d.second.empty() || !IsDir(d.second)) {
            error = std::string("--drive ") + d.first + "=" + d.second + ": no such folder";
            return 2;
        }
    }
    for (char r : o.removable) {
        bool mapped = false;
        for (auto& d : o.drives) mapped = mapped || d.first == r;
        if (!mapped) {
            error = std::string("--removable ") + r + ": drive " + r + ": is not mapped (use --drive)";
            return 2;
        }
    }
    return o.help || o.version ? 1 : 0;
}

namespace {

constexpr int kNotAnswered = -1;

// --help, --version and --check-port are answered here and end the run;
// kNotAnswered for a run of the program.
int AnswerWithoutRunning(const LaunchOptions& o, const LauncherHooks& hooks) {
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (o.version) {
        std::printf("qx71 %s\n", QX71_VERSION);
        return 0;
    }
    if (o.checkPort.empty()) return kNotAnswered;
    int status = 1;
    std::vector<std::string> lines;
    if (hooks.checkPort) lines = hooks.checkPort(o.checkPort, status);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    // A device that was checked: whether this user's bus frames may run
    // at a raised priority, said once here (the transfers carry on
    // either way).  A path that cannot be checked keeps its one line.
    if (lines.size() > 1) {
        std::printf("%s\n", BusPriorityCheckLine().c_str());
        std::printf("%s\n", WakeLatencyCheckLine().c_str());
    }
    return status;
}

// The session of --script, read whole before anything starts; false with
// the one line on stderr for a file that cannot be read or a malformed line.
bool ReadSessionScript(const std::string& path, std::vector<ScriptCommand>& script) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qx71: --script %s: cannot read it\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScriptError se;
    if (!ParseScript(text.str(), script, se)) {
        std::fprintf(stderr, "qx71: %s line %d: %s\n", path.c_str(), se.line, se.message.c_str());
        return false;
    }
    return true;
}

// The virtual PC of the options: its clock, drives, memory, printer,
// module loader and keyboard (the script's or the terminal's).
std::unique_ptr<Machine> BuildMachine(const LaunchOptions& o, std::unique_ptr<Printer> printer,
                                      const std::string& printerWarning) {
    auto m = std::make_unique<Machine>();
    if (o.machine.virtualTime)
        m->clock = std::make_unique<VirtualClock>();
    else
        m->clock = std::make_unique<RealClock>();
    m->fs = std::make_unique<DosFs>();
    for (const auto& d : o.drives) {
        bool removable = false;
        for (char r : o.removable) removable = removable || r == d.first;
        m->fs->MapDrive(d.first, d.second, removable);
    }
    m->fs->SetCurrentDrive(2);
    const std::vector<std::string> folders = ProgramFolders();
    m->fs->SetProgramFolders(folders);
    m->memory = std::make_unique<MemoryPool>();
    m->printer = std::move(printer);
    m->printerWarning = printerWarning;
    m->loader = std::make_unique<Loader>();
    m->loader->SetProgramFolders(folders);
    Video* video = &m->video;
    if (!o.machine.script.empty())
        m->keyboard = std::make_unique<QueueKeyboard>(m->clock.get());
    else
        m->keyboard = std::make_unique<TerminalKeyboard>(m->clock.get(), video);
    return m;
}

void RestoreOpenedLines() {
    for (auto& port : Pc().com)
        if (port.Line()) port.Line()->Restore();
}

// The serial lines of COM1 and COM2 on the installed machine; false, with
// the line on stderr and the lines opened so far put back, when one cannot
// be opened or another program holds it.
bool OpenPorts(const std::string (&devs)[2], const LauncherHooks& hooks) {
    Machine& pc = Pc();
    for (int i = 0; i < 2; ++i) {
        if (!hooks.openLine) break;
        std::string lineError;
        auto line = hooks.openLine(devs[i], lineError);
        if (!lineError.empty()) {
            std::fprintf(stderr, "qx71: --com%d %s: %s\n", i + 1, devs[i].c_str(), lineError.c_str());
            RestoreOpenedLines();
            return false;
        }
        // A device that another program holds (its lock, its exclusive
        // use) is refused: two programs never share one bus.
        if (line && line->InUse()) {
            std::fprintf(stderr, "qx71: --com%d %s\n", i + 1, line->Problem().c_str());
            RestoreOpenedLines();
            return false;
        }
        SerialLine* opened = line.get();
        pc.com[static_cast<std::size_t>(i)].SetLine(std::move(line));
        // A port that is there but cannot carry the bus (no permission, a
        // rate the driver cannot make): the program shows it after its
        // title screen, and it is said again on stderr at the exit, where
        // the terminal no longer covers it.
        if (opened) {
            const std::string problem = opened->Problem();
            if (!problem.empty() && !OnlyMissing(*opened, devs[i], problem))
                pc.portWarnings[static_cast<std::size_t>(i)] = problem;
        }
    }
    return true;
}

// At the end of a run, once the terminal is back: what is wrong with a
// port, on stderr.
struct SayPortWarnings {
    std::array<std::string, 2> devs;
    ~SayPortWarnings() {
        for (int i = 0; i < 2; ++i) {
            const std::string& w = Pc().portWarnings[static_cast<std::size_t>(i)];
            if (!w.empty()) std::fprintf(stderr, "qx71: COM%d cannot carry the radio bus: %s\n", i + 1, w.c_str());
            // A line that failed later (a virtual radio that could not
            // save its image file).
            auto* line = Pc().com[static_cast<std::size_t>(i)].Line();
            const std::string now = line ? line->Problem() : std::string();
            if (!now.empty() && now != w && !MissingText(devs[static_cast<std::size_t>(i)], now))
                std::fprintf(stderr, "qx71: COM%d: %s\n", i + 1, now.c_str());
        }
    }
};

// The program at the terminal: the screen shown as it changes, the
// speaker sounding, and the terminal put back by `cleanup` at the end.
int RunAtTerminal(const LauncherHooks& hooks, Cleanup& cleanup) {
    std::string error;
    if (!StartTerminal(error)) {
        std::fprintf(stderr, "qx71: %s\n", error.c_str());
        return 2;
    }
    cleanup.terminal = true;
    Machine& pc = Pc();
    pc.video.SetRenderer(TerminalRenderer());
    // The display kind the program asks the BIOS about is the terminal's.
    pc.video.SetMonochrome(!TerminalHasColours());
    pc.speaker.SetAudible(true);
    // During long work (a transfer) the screen still moves: show it at most
    // every 20 ms whenever program time passes.
    auto lastPresent = std::make_shared<uint64_t>(0);
    pc.clock->AddTimeListener([lastPresent] {
        const uint64_t now = Pc().clock->NowMicros();
        if (now - *lastPresent >= 20000) {
            *lastPresent = now;
            Pc().video.Present();
        }
    });
    const int status = hooks.program ? hooks.program() : 0;
    pc.video.Present();
    pc.clock->ClearTimeListeners();
    pc.video.SetRenderer(nullptr);
    return status;
}

}  // namespace

int RunLauncher(int argc, char** argv, const LauncherHooks& hooks) {
    LaunchOptions o;
    std::string error;
    if (ParseLaunchOptions(argc, argv, o, error) == 2) {
        std::fprintf(stderr, "qx71: %s\n", error.c_str());
        return 2;
    }
    if (const int answered = AnswerWithoutRunning(o, hooks); answered != kNotAnswered) return answered;

    // The printer a technician named is refused at once when it cannot
    // work; the default file in a folder that cannot be written is only
    // said, after the title screen: the folder still serves for the rest.
    std::string printerWarning;
    auto printer = MakePrinter(o.machine.lpt1, error, o.lpt1Given ? nullptr : &printerWarning);
    if (!printer) {
        std::fprintf(stderr, "qx71: --lpt1 %s: %s\n", o.machine.lpt1.c_str(), error.c_str());
        return 2;
    }
    std::vector<ScriptCommand> script;
    const bool scripted = !o.machine.script.empty();
    if (scripted && !ReadSessionScript(o.machine.script, script)) return 2;

    auto machine = BuildMachine(o, std::move(printer), printerWarning);
    machineOptions = o.machine;
    InstallMachine(std::move(machine));
    const std::string devs[2] = {o.machine.com1, o.machine.com2};
    if (!OpenPorts(devs, hooks)) return 2;

    SayPortWarnings sayWarnings{{devs[0], devs[1]}};  // after the clean-up below has put the terminal back
    Cleanup cleanup;
    InstallExitGuards(RestoreForSignal);
    if (scripted) return RunScriptSession(script, hooks.program, stdout);
    return RunAtTerminal(hooks, cleanup);
}

}  // namespace platform
