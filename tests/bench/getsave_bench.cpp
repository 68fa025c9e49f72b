// A full READ and a full PROGRAM through the GET/SAVE flows (screens,
// counters, progress bar, validation and encoding included), against the
// line's own time for every exchange that went over it.
//
//   bench_getsave                  in-process line, virtual time, fast rate:
//                                  each flow must take between 0.999 and
//                                  1.05 x the line's time.
//   bench_getsave --device PATH    real time over a serial device (qx71-radio's
//                                  pty): the program's CPU time must stay
//                                  under 5% of the wall time of each flow.
//
// The line's time (line_meter.h) is counted on the wire: the 35-unit quiet
// time of 18.375 ms before every request, then every character of the
// request and of the answer at the rate it went at, 10 bits each.  Prints
// the figures; exit status 0 when both flows ended without error inside the
// limits.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "getsave/flows.h"
#include "getsave/getsave_state.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "serial/bus_driver.h"
#include "serial/bus_protocol.h"
#include "serial/lines.h"
#include "serial/radio_services.h"
#include "settings/settings.h"
#include "sim/sim_line.h"
#include "sim/sim_line_factory.h"
#include "support/test_machine.h"
#include "tests/bench/line_meter.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace {

struct Figures {
    double took = 0, limit = 0, cpu = 0;
    size_t frames = 0;
    long requests = 0, characters = 0;
};

// One flow, timed, its line time counted by the meter.
template <typename Flow>
Figures Run(Flow flow, sim::VirtualRadio* radio, bench::MeteredLine& meter) {
    auto& clock = *platform::Pc().clock;
    if (radio) radio->ClearFrames();
    meter.Clear();
    Figures f;
    const uint64_t t0 = clock.NowMicros();
    const std::clock_t c0 = std::clock();
    flow();
    f.cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    f.took = static_cast<double>(clock.NowMicros() - t0);
    f.limit = meter.LimitMicros();
    f.requests = meter.Requests();
    f.characters = meter.RequestCharacters() + meter.AnswerCharacters();
    if (radio) f.frames = radio->Frames().size();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::string device;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--device" && i + 1 < argc) {
            device = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_getsave [--device PATH]\n");
            return 2;
        }
    }
    auto machine = platform::MakeTestMachine();
    if (!device.empty()) {
        machine->clock = std::make_unique<platform::RealClock>();
        machine->keyboard = std::make_unique<platform::QueueKeyboard>(machine->clock.get());
    }
    if (!machine->memory) machine->memory = std::make_unique<platform::MemoryPool>();
    platform::InstallMachine(std::move(machine));
    std::string error;
    auto line = serial::OpenLine(device.empty() ? "sim" : device, error);
    if (!line) {
        std::fprintf(stderr, "bench_getsave: %s\n", error.c_str());
        return 2;
    }
    // The in-process radio, if that is the line, before the meter goes in front of it.
    auto* simLine = dynamic_cast<sim::SimLine*>(line.get());
    sim::VirtualRadio* radio = simLine ? &simLine->Radio() : nullptr;
    auto meteredLine = std::make_unique<bench::MeteredLine>(std::move(line));
    bench::MeteredLine& meter = *meteredLine;
    platform::Pc().com[0].SetLine(std::move(meteredLine));
    ui::ResetUi();
    codeplug::ResetCodeplugGlobals();
    shell::settings.radioPort = 1;
    serial::ResetBusState();
    serial::ResetBusServices();
    serial::CalibrateBusDelay();
    serial::SaveSerialPorts(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
    ui::SelectWindow(ui::win::Work);

    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xFF);
    const Figures read = Run([&] { getsave::ReadFlow(image.data(), 2); }, radio, meter);
    const bool readOk = codeplug::globals.codeplugState == codeplug::state::kLoaded;
    codeplug::globals.codeplugState = codeplug::state::kModified;
    const Figures program = Run([&] { getsave::ProgramFlow(image.data(), 2); }, radio, meter);
    const bool programOk = readOk && codeplug::globals.codeplugState == codeplug::state::kLoaded;
    serial::RestoreSerialPorts();

    bool ok = readOk && programOk;
    if (!readOk) std::printf("READ failed (error %u)\n", 0u + getsave::getSaveState.errorWord);
    if (readOk && !programOk) std::printf("PROGRAM failed (error %u)\n", 0u + getsave::getSaveState.errorWord);
    struct Row {
        const char* name;
        const Figures& f;
    };
    for (const Row& r : {Row{"READ", read}, Row{"PROGRAM", program}}) {
        if (radio) {
            const double ratio = r.f.took / r.f.limit;
            std::printf("%-7s %zu frames heard, %ld requests, %ld characters on the wire\n", r.name, r.f.frames,
                        r.f.requests, r.f.characters);
            std::printf("%-7s %.3f s on the virtual clock, line-rate limit %.3f s, ratio %.4f (target %.3f to 1.05)\n",
                        r.name, r.f.took / 1e6, r.f.limit / 1e6, ratio, bench::kFloor);
            // Every request heard once: no retry hides in the figures.
            ok = ok && static_cast<long>(r.f.frames) == r.f.requests && ratio >= bench::kFloor && ratio <= 1.05;
        } else {
            const double share = r.f.cpu / (r.f.took / 1e6);
            std::printf("%-7s wall %.3f s, CPU %.3f s, CPU share %.2f%% (target < 5%%)\n", r.name,
                        r.f.took / 1e6, r.f.cpu, share * 100);
            ok = ok && share < 0.05;
        }
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
