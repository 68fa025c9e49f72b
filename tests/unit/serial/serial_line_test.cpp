// The line backends under the COM ports: the launcher's DEV names, and the
// host serial device on a pty.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <thread>

#include "bus_fixture.h"
#include "platform/serial_device.h"
#include "serial/lines.h"
#include "sim/sim_line_factory.h"
#include "support/test_machine.h"
#include "ui/status_line.h"

using namespace serial;

namespace {

// A pty: the test holds the master, the line opens the slave.
struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
    std::string ReadAll() {
        std::string got;
        pollfd p{master, POLLIN, 0};
        while (poll(&p, 1, 200) > 0) {
            char buf[64];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
};

// The rate a pty's slave side is set to (read through a second descriptor).
unsigned SlaveRate(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios2 t{};
    unsigned rate = 0;
    if (fd >= 0 && ioctl(fd, TCGETS2, &t) == 0) rate = t.c_ospeed;
    if (fd >= 0) close(fd);
    return rate;
}

}  // namespace

TEST_F(BusFixture, LineNames) {
    std::string error;
    EXPECT_EQ(OpenLine("none", error), nullptr);
    EXPECT_TRUE(error.empty());
    auto sim = OpenLine("sim", error);
    ASSERT_NE(sim, nullptr) << error;
    EXPECT_NE(dynamic_cast<sim::SimLine*>(sim.get()), nullptr);
    EXPECT_EQ(OpenLine("sim:", error), nullptr);
    EXPECT_FALSE(error.empty());
    platform::machineOptions.radioFaults = {"nak:zero"};
    EXPECT_EQ(OpenLine("sim", error), nullptr);
    EXPECT_NE(error.find("nak:zero"), std::string::npos);
    platform::machineOptions.radioFaults.clear();

    // sim:IMAGE keeps the codeplug in the file: a reset writes it.
    const auto image = std::filesystem::temp_directory_path() / "qx71_line_test.img";
    std::filesystem::remove(image);
    auto kept = OpenLine("sim:" + image.string(), error);
    ASSERT_NE(kept, nullptr) << error;
    platform::Pc().com[0].SetLine(std::move(kept));
    ConnectBus();
    DisconnectBus();
    EXPECT_EQ(services.busStatus, 0);
    EXPECT_EQ(std::filesystem::file_size(image), 2560u);
    std::filesystem::remove(image);
}

TEST_F(BusFixture, MissingDeviceIsAnAbsentUart) {
    // Per process: the same tests may run beside this one from another tree.
    const std::string path = "/tmp/qx71-no-such-adapter-" + std::to_string(getpid());
    std::filesystem::remove(path);
    std::string error;
    auto line = OpenLine(path, error);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->Present());
    EXPECT_NE(line->Problem().find(path), std::string::npos);
    platform::Pc().com[0].SetLine(std::move(line));
    EXPECT_EQ(platform::Pc().com[0].In(platform::uart_reg::LSR), 0xFF);
    EXPECT_EQ(platform::Pc().com[0].In(platform::uart_reg::RBR), 0xFF);
    EXPECT_NE(CheckPort(path).status, 0);

    // Plugged in later: the next use opens it, with the rate set before.
    SetSerialLine(952, 0x1A);
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    std::filesystem::create_symlink(pty.slave, path);
    usleep(1100000);  // a missing device is looked for once a second
    auto* again = platform::Pc().com[0].Line();
    EXPECT_TRUE(again->Present()) << again->Problem();
    platform::Pc().com[0].Out(platform::uart_reg::THR, 0x21);
    EXPECT_EQ(pty.ReadAll(), "\x21");
    EXPECT_EQ(SlaveRate(pty.slave), 952u);
    platform::Pc().com[0].SetLine(nullptr);
    std::filesystem::remove(path);
}

TEST(SerialDevice, CarriesCharactersAndUndoesMarks) {
    platform::InstallMachine(platform::MakeTestMachine());
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    auto line = platform::OpenSerialDevice(pty.slave);
    ASSERT_TRUE(line->Present()) << line->Problem();
    line->Configure(121, 0x1A);
    EXPECT_EQ(line->Problem(), "");  // a pty makes any rate
    line->Transmit(0x04);
    line->Transmit(0x3A);
    EXPECT_EQ(pty.ReadAll(), std::string("\x04\x3A"));
    // From the radio side: a plain character, and a 0xFF that the driver
    // doubles under PARMRK and the line must give back once.
    const unsigned char in[] = {0x1C, 0xFF, 0x31};
    ASSERT_EQ(write(pty.master, in, sizeof in), 3);
    usleep(20000);
    std::vector<int> got;
    uint8_t ch = 0, errors = 0;
    while (line->Receive(ch, errors)) {
        got.push_back(ch);
        EXPECT_EQ(errors, 0);
    }
    EXPECT_EQ(got, (std::vector<int>{0x1C, 0xFF, 0x31}));
    // Waiting with nothing to come ends at the deadline.
    auto& clock = *platform::Pc().clock;
    EXPECT_FALSE(line->WaitForInput(clock.NowMicros() + 5000));
    line->Restore();
    platform::InstallMachine(nullptr);
}

// Opening a device tries both bus rates on it (to report a driver that
// rounds them); the device is left at the rate it had, and a driver that
// makes both exactly, as a pty's does, gives no problem.
TEST(SerialDevice, RateProbeAtOpenPutsTheDeviceBack) {
    platform::InstallMachine(platform::MakeTestMachine());
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    const unsigned before = SlaveRate(pty.slave);
    ASSERT_NE(before, 952u);
    auto line = platform::OpenSerialDevice(pty.slave);
    ASSERT_TRUE(line->Present());
    EXPECT_EQ(line->Problem(), "");
    EXPECT_EQ(SlaveRate(pty.slave), before);
    line->Configure(15, 0x1A);
    EXPECT_EQ(SlaveRate(pty.slave), 7680u);
    line->Restore();
    EXPECT_EQ(SlaveRate(pty.slave), before);
    platform::InstallMachine(nullptr);
}

// The port check tells the truth about what it was given, line by line: a
// pty (no adapter faults where a pty has nothing to check), a path that is
// not a serial device, a missing path, and a port that another program
// holds, which the check leaves exactly as it was.
TEST(SerialDevice, PortCheckReportsWhatItFound) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    const std::string file = "/tmp/qx71-not-a-port-" + std::to_string(getpid());
    { std::ofstream(file) << "x"; }
    const std::string missing = "/tmp/qx71-no-port-" + std::to_string(getpid());
    struct Case {
        std::string dev;
        int status;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {pty.slave, 0,
         {"Checking " + pty.slave + " for the radio bus (a pty: a program such as qx71-radio at the other end, not an adapter)",
          "ok   device opens, locked for the check",
          "ok   exclusive use",
          "ok   952 baud (slow bus rate): driver set 952",
          "ok   7680 baud (fast bus rate): driver set 7680",
          "n/a  7 data bits, even parity: a pty carries 8 bits without parity, which the 7-bit bus characters pass",
          "n/a  parity and framing errors marked per character: a pty makes no errors",
          "n/a  low-latency switch: a pty has none",
          "The port can carry the bus."}},
        {"/dev/null", 1, {"FAIL /dev/null is not a serial device"}},
        {file, 1, {"FAIL " + file + " is not a serial device"}},
        {missing, 1,
         {"FAIL " + missing + " does not exist - plug the adapter in and check the path (ls /dev/ttyUSB* /dev/ttyACM*)"}},
        {"sim", 1, {"FAIL sim is not a serial device - give the adapter's device path, e.g. /dev/ttyUSB0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dev);
        const PortReport r = CheckPort(c.dev);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.lines, c.lines);
    }

    // In use: another process holds the port (its lock) at 7680 baud.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(release[1]);
        close(ready[0]);
        platform::InstallMachine(platform::MakeTestMachine());
        auto line = platform::OpenSerialDevice(pty.slave);
        line->Configure(15, 0x1A);
        const char ok = line->Present() ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char done;
        (void)!read(release[0], &done, 1);  // until the test closes it
        line->Restore();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const PortReport busy = CheckPort(pty.slave);
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.lines, std::vector<std::string>{"FAIL " + pty.slave + " is in use by process " +
                                                   std::to_string(holder) +
                                                   " - the check changes nothing on a port in use"});
    EXPECT_EQ(SlaveRate(pty.slave), 7680u) << "the check changed a port in use";
    // A second program's port is refused the same way and changes nothing.
    platform::InstallMachine(platform::MakeTestMachine());
    auto second = platform::OpenSerialDevice(pty.slave);
    EXPECT_FALSE(second->Present());
    EXPECT_TRUE(second->InUse());
    EXPECT_EQ(second->Problem(), pty.slave + ": in use by process " + std::to_string(holder));
    second->Restore();
    EXPECT_EQ(SlaveRate(pty.slave), 7680u);
    close(release[1]);
    int status = 0;
    waitpid(holder, &status, 0);
    // Free again: the check takes it, and puts it back as it found it.
    EXPECT_EQ(CheckPort(pty.slave).status, 0);
    platform::InstallMachine(nullptr);
    close(ready[0]);
    close(ready[1]);
    close(release[0]);
    std::filesystem::remove(file);
}

// sim@CODE:SERIAL puts a factory radio of that model and serial number on
// the port, sim@blank an erased board; the program reads them back over the
// bus as it would from a real radio.
TEST_F(BusFixture, ChosenVirtualRadio) {
    struct Good {
        const char* dev;
        const char* model;
        const char* serialNumber;  // as the radio's 10 characters
    };
    for (const Good& g : {Good{"sim@2:SIM0000002", "K71R5WJN1C", "SIM0000002"},
                          Good{"sim@0x15:AB12", "K84R5WJN1C", "AB12      "},
                          Good{"sim@0X5b:Z9", "K83R5WJP4C", "Z9        "},
                          Good{"sim@blank", "          ", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"}}) {
        SCOPED_TRACE(g.dev);
        std::string error;
        auto line = OpenLine(g.dev, error);
        ASSERT_NE(line, nullptr) << error;
        EXPECT_TRUE(error.empty());
        platform::Pc().com[0].SetLine(std::move(line));
        Str17 model;
        ReadRadioModel(model);
        ASSERT_EQ(services.busStatus, 0);
        EXPECT_EQ(model, g.model);
        PString<12> serialNumber;
        ReadRadioSerial(serialNumber);
        ASSERT_EQ(services.busStatus, 0);
        EXPECT_EQ(serialNumber, g.serialNumber);
        DisconnectBus();
    }
    for (const char* bad : {"sim@", "sim@2", "sim@2:", "sim@:X", "sim@7:X", "sim@256:X", "sim@0x:X", "sim@0x1G:X",
                            "sim@-1:X", "sim@2:ELEVENCHARS", "sim@2:A B", "sim@blanks"}) {
        std::string error;
        EXPECT_EQ(OpenLine(bad, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // The radio faults apply to a chosen radio too.
    platform::machineOptions.radioFaults = {"nak:zero"};
    std::string error;
    EXPECT_EQ(OpenLine("sim@2:X", error), nullptr);
    EXPECT_NE(error.find("nak:zero"), std::string::npos);
    platform::machineOptions.radioFaults = {"powerloss@1"};
    auto line = OpenLine("sim@2:X", error);
    ASSERT_NE(line, nullptr) << error;
    platform::Pc().com[0].SetLine(std::move(line));
    ConnectBus();
    ReadCodeplugBytes(0, 8);
    EXPECT_EQ(services.busStatus, BusNoEcho);
    platform::machineOptions.radioFaults.clear();
    // Not a device for the adapter check.
    EXPECT_NE(CheckPort("sim@2:X").status, 0);
}

// A port with nothing behind it (none, or an adapter that is not plugged in)
// reads 0xFF at every register: data is always ready, so the bus never
// looks quiet and the radio test fails with the line-busy code, whose text
// is " #7 - Invalid Opcode".
TEST_F(BusFixture, PortWithoutUartIsALineThatNeverGoesQuiet) {
    const std::string missing = "/tmp/qx71-no-adapter-here-" + std::to_string(getpid());
    std::filesystem::remove(missing);
    for (const char* dev : {"none", missing.c_str()}) {
        SCOPED_TRACE(dev);
        std::string error;
        platform::Pc().com[0].SetLine(OpenLine(dev, error));
        ASSERT_TRUE(error.empty()) << error;
        PString<12> serialNumber;
        ReadRadioSerial(serialNumber);
        EXPECT_EQ(services.busStatus, BusLineBusy);
        EXPECT_EQ(ui::statusLines.line1, "Serial Bus Error:");
        EXPECT_EQ(ui::statusLines.line2, " #7 - Invalid Opcode");
        DisconnectBus();
        EXPECT_EQ(services.busStatus, BusLineBusy);
    }
}

// A driver that keeps saying "try again" (the radio side reads nothing and
// the pty's buffer is full) must not hold the program: the character waits,
// and the caller's deadline ends the wait for its echo.
TEST(SerialDevice, FullDriverBufferEndsAtTheCallersDeadline) {
    platform::InstallMachine(platform::MakeTestMachine());
    platform::Pc().clock = std::make_unique<platform::RealClock>();
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    auto line = platform::OpenSerialDevice(pty.slave);
    ASSERT_TRUE(line->Present()) << line->Problem();
    line->Configure(15, 0x1A);
    // Fill the driver's buffer from a second descriptor of the same side.
    int filler = open(pty.slave.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'x');
    int rounds = 0;
    while (write(filler, block.data(), block.size()) > 0 && ++rounds < 10000) {
    }
    ASSERT_EQ(errno, EAGAIN);
    auto& clock = *platform::Pc().clock;
    const uint64_t t0 = clock.NowMicros();
    line->Transmit(0x04);
    EXPECT_LT(clock.NowMicros() - t0, 5000u) << "Transmit waited for the driver";
    const uint64_t deadline = clock.NowMicros() + 12075;  // the 23-unit echo window
    EXPECT_FALSE(line->WaitForInput(deadline));
    const uint64_t t1 = clock.NowMicros();
    EXPECT_GE(t1, deadline);
    EXPECT_LT(t1 - deadline, 200000u);
    close(filler);
    line->Restore();
    platform::InstallMachine(nullptr);
}

// The reset a signal handler sends goes out only once the bus has been
// quiet for as long as before every frame: the signal may come while the
// radio is still answering, and a frame close behind that answer is not
// heard.  The radio's side (the pty's master) answers for 100 ms; the reset
// must arrive at least the quiet time after its last character, whole.
TEST(SerialDevice, TheSignalResetWaitsForAQuietBus) {
    platform::InstallMachine(platform::MakeTestMachine());
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    auto line = platform::OpenSerialDevice(pty.slave);
    ASSERT_TRUE(line->Present()) << line->Problem();
    line->Configure(15, 0x1A);
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastChar, arrived;
    Clock::duration longestGap{};  // a PC too busy to keep the answer going
    std::string heard;
    std::thread radio([&] {
        for (int i = 0; i < 20; ++i) {
            const char c = 'x';
            if (write(pty.master, &c, 1) != 1) return;
            const auto now = Clock::now();
            if (i > 0) longestGap = std::max(longestGap, now - lastChar);
            lastChar = now;
            usleep(5000);
        }
        pollfd p{pty.master, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return;
        arrived = Clock::now();
        heard = pty.ReadAll();
    });
    usleep(10000);  // the answer has begun
    const uint8_t reset[] = {0x04, 0x30, 0x30, 0x32, 0x33};
    line->EndForSignal(reset, sizeof reset, 100);
    radio.join();
    if (longestGap >= std::chrono::milliseconds(18))
        GTEST_SKIP() << "the answer itself paused for a quiet time: the machine is too busy to judge";
    EXPECT_EQ(heard, std::string(reinterpret_cast<const char*>(reset), sizeof reset));
    ASSERT_NE(arrived, Clock::time_point{}) << "no reset came";
    // The bus's quiet time: 35 units of 525 us, 18.375 ms.
    EXPECT_GE(arrived - lastChar, std::chrono::microseconds(18375))
        << "the reset followed the radio's answer too closely";
    platform::InstallMachine(nullptr);
}
