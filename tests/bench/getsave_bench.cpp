// A full READ and a full PROGRAM through the GET/SAVE flows (screens,
// counters, progress bar, validation and encoding included), and the
// read-back that verifies the PROGRAM, against the line's own time for
// every exchange that went over it.  PROGRAM runs with the read-back off,
// so that each figure is one transfer's.
//
//   bench_getsave                  in-process line, virtual time, fast rate:
//                                  each flow must take between 0.999 and
//                                  1.05 x the line's time.
//   bench_getsave --device PATH    real time over a serial device (qx71-radio's
//                                  pty),
//   bench_getsave --real-time      or real time with the in-process radio:
//                                  each flow within --max-ratio R of the
//                                  line's time (default 1.02) and the
//                                  program's CPU time under 5% of the wall
//                                  time of each flow.
//   --trace FILE                   the bus driver's timestamps of every frame
//                                  (frame_trace.h) go to FILE.
// The three ratios are printed, with the per-block breakdown of where the time
// goes.
//
// The line's time (line_meter.h) is counted on the wire: the 35-unit quiet
// time of 18.375 ms before every request, then every character of the
// request and of the answer at the rate it went at, 10 bits each.  Prints
// the figures; exit status 0 when both flows ended without error inside the
// limits.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "codeplug/verify_codeplug.h"
#include "getsave/flows.h"
#include "getsave/getsave_state.h"
#include "modules/service/service_entries.h"
#include "services/module_entries.h"
#include "support/table_loader.h"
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
#include "tests/bench/frame_trace.h"
#include "tests/bench/line_meter.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace {

struct Figures {
    double took = 0, limit = 0, cpu = 0;
    size_t frames = 0;
    long requests = 0, characters = 0;
    std::vector<serial::FrameTimes> trace;
};

// One flow, timed, its line time counted by the meter.
template <typename Flow>
Figures Run(Flow flow, sim::VirtualRadio* radio, bench::MeteredLine& meter) {
    auto& clock = *platform::Pc().clock;
    if (radio) radio->ClearFrames();
    meter.Clear();
    Figures f;
    serial::driver.frameTrace = &f.trace;
    const uint64_t t0 = clock.NowMicros();
    const std::clock_t c0 = std::clock();
    flow();
    f.cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    f.took = static_cast<double>(clock.NowMicros() - t0);
    serial::driver.frameTrace = nullptr;
    f.limit = meter.LimitMicros();
    f.requests = meter.Requests();
    f.characters = meter.RequestCharacters() + meter.AnswerCharacters();
    if (radio) f.frames = radio->Frames().size();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::string device, traceFile;
    bool realTime = false;
    double maxRatio = 1.02;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--device" && i + 1 < argc) {
            device = argv[++i];
            realTime = true;
        } else if (a == "--real-time") {
            realTime = true;
        } else if (a == "--max-ratio" && i + 1 < argc) {
            maxRatio = std::atof(argv[++i]);
        } else if (a == "--trace" && i + 1 < argc) {
            traceFile = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_getsave [--device PATH | --real-time] [--max-ratio R] [--trace FILE]\n");
            return 2;
        }
    }
    auto machine = platform::MakeTestMachine();
    if (realTime) {
        machine->clock = std::make_unique<platform::RealClock>();
        machine->keyboard = std::make_unique<platform::QueueKeyboard>(machine->clock.get());
    }
    if (!machine->memory) machine->memory = std::make_unique<platform::MemoryPool>();
    platform::InstallMachine(std::move(machine));
    // Module 1's alignment question, built in (PROGRAM asks it before the
    // first block; the radio read back has the same alignment, so it only
    // reads the radio's tuning block).
    static const services::ServiceModuleEntries kServiceTable = {
        services::ModuleHeader(1, sizeof(services::ServiceModuleEntries)),
        nullptr, nullptr, nullptr, nullptr, service::ProgramAlignment,
    };
    testsupport::TestLoader().result = [](int) { return 0; };
    testsupport::TestLoader().table = [](int module) -> const void* {
        return module == 1 ? &kServiceTable : nullptr;
    };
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
    settings::settings.radioPort = 1;
    serial::ResetBusState();
    serial::ResetBusServices();
    serial::CalibrateBusDelay();
    serial::SaveSerialPorts(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
    ui::SelectWindow(ui::win::Work);

    std::vector<uint8_t> image(codeplug::kImageBufferSize, 0xFF);
    const Figures read = Run([&] { getsave::ReadFlow(image.data(), 2); }, radio, meter);
    const bool readOk = codeplug::memory.codeplugState == codeplug::state::kLoaded;
    codeplug::memory.codeplugState = codeplug::state::kModified;
    settings::settings.verifyAfterProgram = false;
    const Figures program = Run([&] { getsave::ProgramFlow(image.data(), 2); }, radio, meter);
    const bool programOk = readOk && codeplug::memory.codeplugState == codeplug::state::kLoaded;
    // The read-back of what PROGRAM left in the buffer: the image it sent.
    uint16_t verifyError = 0;
    std::vector<int> differing;
    const Figures verify = Run([&] { codeplug::VerifyCodeplug(image.data(), verifyError, differing); }, radio, meter);
    const bool verifyOk = programOk && verifyError == 0 && differing.empty();
    serial::RestoreSerialPorts();

    bool ok = readOk && programOk && verifyOk;
    if (!readOk) std::printf("READ failed (error %u)\n", 0u + getsave::getSaveState.errorWord);
    if (readOk && !programOk) std::printf("PROGRAM failed (error %u)\n", 0u + getsave::getSaveState.errorWord);
    if (programOk && !verifyOk)
        std::printf("VERIFY failed (error %u, %zu blocks differ)\n", 0u + verifyError, differing.size());
    struct Row {
        const char* name;
        const Figures& f;
    };
    const bool virtualClock = platform::Pc().clock->IsVirtual();
    for (const Row& r : {Row{"READ", read}, Row{"PROGRAM", program}, Row{"VERIFY", verify}}) {
        const double ratio = r.f.took / r.f.limit;
        std::printf("%-7s %zu frames heard, %ld requests, %ld characters on the wire\n", r.name,
                    radio ? r.f.frames : r.f.trace.size(), r.f.requests, r.f.characters);
        if (virtualClock) {
            std::printf("%-7s %.3f s on the virtual clock, line-rate limit %.3f s, ratio %.4f (target %.3f to 1.05)\n",
                        r.name, r.f.took / 1e6, r.f.limit / 1e6, ratio, bench::kFloor);
            // Every request heard once: no retry hides in the figures.
            ok = ok && static_cast<long>(r.f.frames) == r.f.requests && ratio >= bench::kFloor && ratio <= 1.05;
        } else {
            const double share = r.f.cpu / (r.f.took / 1e6);
            std::printf("%-7s %.3f s on the real clock, line-rate limit %.3f s, ratio %.4f (target %.3f to %.3f)\n",
                        r.name, r.f.took / 1e6, r.f.limit / 1e6, ratio, bench::kFloor, maxRatio);
            std::printf("%-7s CPU %.3f s, CPU share %.2f%% (target < 5%%)\n", r.name, r.f.cpu, share * 100);
            ok = ok && share < 0.05 && ratio >= bench::kFloor && ratio <= maxRatio;
        }
    }
    bench::PrintBlockBreakdown("READ", read.trace, serial::cmd::ReadMemory, 15);
    bench::PrintBlockBreakdown("PROGRAM", program.trace, serial::cmd::WriteCodeplug, 15);
    bench::PrintBlockBreakdown("VERIFY", verify.trace, serial::cmd::ReadMemory, 15);
    if (!traceFile.empty()) {
        std::vector<serial::FrameTimes> all = read.trace;
        all.insert(all.end(), program.trace.begin(), program.trace.end());
        all.insert(all.end(), verify.trace.begin(), verify.trace.end());
        bench::WriteFrameTrace(traceFile, all);
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
