// The line backends under the COM ports: the launcher's DEV names, and the
// host serial device on a pty.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "bus_fixture.h"
#include "platform/serial_device.h"
#include "serial/lines.h"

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
    const std::string path = "/tmp/qx71-no-such-adapter";
    std::filesystem::remove(path);
    std::string error;
    auto line = OpenLine(path, error);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->Present());
    EXPECT_NE(line->Problem().find(path), std::string::npos);
    platform::Pc().com[0].SetLine(std::move(line));
    EXPECT_EQ(platform::Pc().com[0].In(platform::uart_reg::LSR), 0xFF);
    EXPECT_EQ(platform::Pc().com[0].In(platform::uart_reg::RBR), 0xFF);
    EXPECT_NE(CheckPort(path), 0);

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

TEST(SerialDevice, CheckPortOnAPty) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    const platform::PortCheck c = platform::CheckSerialDevice(pty.slave);
    EXPECT_TRUE(c.opened);
    EXPECT_TRUE(c.isPty);
    EXPECT_EQ(c.slowRate, 952u);
    EXPECT_EQ(c.fastRate, 7680u);
    EXPECT_EQ(CheckPort(pty.slave), 0);
}
