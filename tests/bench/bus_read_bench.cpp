// A full codeplug read over the bus, against the line-rate limit.
//
//   bench_bus_read                 in-process line, virtual time: 320 blocks
//                                  of 8 bytes at 7680 baud must take between
//                                  0.999 and 1.03 x the line's own time:
//                                  the quiet time and every character on
//                                  the wire (13 of the request, 31 of the
//                                  answer of 9 data bytes, a block).
//   bench_bus_read --device PATH [--blocks N] [--out FILE]
//                                  real time over a serial device (qx71-radio's
//                                  pty): stop, serial and model, N blocks,
//                                  reset; CPU time must stay under 5% of the
//                                  transfer's wall time.
// Prints the figures; exit status 0 when the limit holds and the bus
// reported no error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "serial/bus_driver.h"
#include "serial/bus_protocol.h"
#include "serial/lines.h"
#include "serial/radio_services.h"
#include "settings/settings.h"
#include "sim/sim_line_factory.h"
#include "support/test_machine.h"
#include "tests/bench/line_meter.h"
#include "base/pstring.h"

namespace {

// A read request carries no data: 2 x 6 + 1 characters; the answer to a
// read of count 9 (the leading byte and 8 codeplug bytes) 2 x 9 + 13.
constexpr long kBlockCharacters = 13 + 31;

int Fail(const char* what) {
    std::fprintf(stderr, "bench_bus_read: %s (bus status %u)\n", what, serial::services.busStatus);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string device, outFile;
    int blocks = 320;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--device" && i + 1 < argc) device = argv[++i];
        else if (a == "--blocks" && i + 1 < argc) blocks = std::atoi(argv[++i]);
        else if (a == "--out" && i + 1 < argc) outFile = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_bus_read [--device PATH] [--blocks N] [--out FILE]\n");
            return 2;
        }
    }
    if (blocks < 1 || blocks > 320) blocks = 320;

    auto machine = platform::MakeTestMachine();
    if (!device.empty()) {
        machine->clock = std::make_unique<platform::RealClock>();
        machine->keyboard = std::make_unique<platform::QueueKeyboard>(machine->clock.get());
    }
    platform::InstallMachine(std::move(machine));
    std::string error;
    auto line = serial::OpenLine(device.empty() ? "sim" : device, error);
    if (!line) {
        std::fprintf(stderr, "bench_bus_read: %s\n", error.c_str());
        return 2;
    }
    // On the in-process line the meter counts what crosses it; a real
    // device is used as it is, and its figures come from the frames' own
    // lengths.
    bench::MeteredLine* meter = nullptr;
    if (device.empty()) {
        auto meteredLine = std::make_unique<bench::MeteredLine>(std::move(line));
        meter = meteredLine.get();
        line = std::move(meteredLine);
    }
    platform::Pc().com[0].SetLine(std::move(line));
    settings::settings.radioPort = 1;
    serial::ResetBusState();
    serial::ResetBusServices();
    serial::CalibrateBusDelay();
    serial::SaveSerialPorts(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
    auto& clock = *platform::Pc().clock;

    const uint64_t wall0 = clock.NowMicros();
    const std::clock_t cpu0 = std::clock();

    PString<12> serialNumber;
    Str17 model;
    serial::ReadRadioSerial(serialNumber);
    if (serial::services.busStatus) return Fail("reading the serial number failed");
    serial::ReadRadioModel(model);
    if (serial::services.busStatus) return Fail("reading the model failed");
    serial::ConnectBus();
    if (serial::services.busStatus) return Fail("connecting failed");

    std::vector<uint8_t> image(static_cast<size_t>(blocks) * 8);
    if (meter) meter->Clear();
    const uint64_t read0 = clock.NowMicros();
    for (int k = 0; k < blocks; ++k) {
        serial::ReadCodeplugBytes(k * 8, 8);
        if (serial::services.busStatus) return Fail("a block read failed");
        for (int i = 0; i < 8; ++i) image[static_cast<size_t>(k * 8 + i)] = serial::services.busBuffer[static_cast<size_t>(i)];
    }
    const uint64_t read1 = clock.NowMicros();
    const int fastDivisor = serial::busState.FastRateEnabled ? 15 : 121;
    const double limit = meter ? meter->LimitMicros()
                               : blocks * (bench::kQuietMicros + kBlockCharacters * bench::CharacterMicros(fastDivisor));
    const long requests = meter ? meter->Requests() : blocks;
    const long characters = meter ? meter->RequestCharacters() + meter->AnswerCharacters() : kBlockCharacters * blocks;
    serial::DisconnectBus();
    if (serial::services.busStatus) return Fail("the reset failed");
    const uint64_t wall1 = clock.NowMicros();
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    serial::RestoreSerialPorts();

    std::printf("radio serial %.*s, model %.*s\n", static_cast<int>(serialNumber.size()), serialNumber.data(),
                static_cast<int>(model.size()), model.data());
    if (!outFile.empty()) {
        std::ofstream out(outFile, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }

    const double took = static_cast<double>(read1 - read0);
    const double ratio = took / limit;
    if (meter)
        std::printf("%d blocks: %ld requests, %ld characters on the wire (%ld expected)\n", blocks, requests,
                    characters, kBlockCharacters * blocks);
    char target[40] = "reported only on the real clock";
    if (clock.IsVirtual()) std::snprintf(target, sizeof target, "target %.3f to 1.03", bench::kFloor);
    std::printf("%d blocks: %.3f s on the %s clock, line-rate limit %.3f s, ratio %.4f (%s)\n", blocks, took / 1e6,
                clock.IsVirtual() ? "virtual" : "real", limit / 1e6, ratio, target);
    bool ok = requests == blocks && characters == kBlockCharacters * blocks && ratio >= bench::kFloor &&
              ratio <= 1.03;
    if (!clock.IsVirtual()) {
        const double wall = static_cast<double>(wall1 - wall0) / 1e6;
        const double share = cpu / wall;
        std::printf("whole transfer: wall %.3f s, CPU %.3f s, CPU share %.2f%% (limit 5%%)\n", wall, cpu,
                    share * 100);
        // Real time on a pty adds the scheduler's wake-ups to every character:
        // the ratio is reported, the CPU share is the limit here.
        ok = share < 0.05;
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
