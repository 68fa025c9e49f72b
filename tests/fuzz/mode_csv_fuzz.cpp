// Fuzz target: any bytes as a mode CSV file, for radios of every band and
// both kinds of mode limits.  A file the reader takes must apply, write
// out, and read back as the same codeplug; nothing may crash or overrun.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>

#include "codeplug/mode_csv.h"
#include "codeplug/records.h"

// Runs one input through six set-ups, three bands times two mode limits, each on a freshly reset
// global codeplug filled with the minimum number of modes. An accepted text goes through read,
// apply, write, read, apply and write, and the two written texts must match byte for byte. A
// broken rule traps, so the process stops at the input that caused it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int band : {3, 6, 8}) {
        for (int fixed : {0, 1}) {
            // Fixed limits make both ends 16, so only a plan of exactly 16 modes passes the count
            // check below; otherwise 1 to 99 do.
            const int minModes = fixed ? 16 : 1, maxModes = fixed ? 16 : 99;
            codeplug::ResetCodeplugGlobals();
            codeplug::memory.codeplug.radioWide.bandCode = static_cast<uint8_t>(band);
            codeplug::memory.codeplug.radioWide.minSlots = static_cast<uint16_t>(minModes);
            codeplug::memory.codeplug.radioWide.maxModes = static_cast<uint16_t>(maxModes);
            codeplug::memory.codeplug.personality.modeCount = static_cast<int8_t>(minModes);
            for (int m = 0; m < minModes; ++m) {
                codeplug::memory.codeplug.personality.modes[m].rxFrequency = band == 3 ? 38000.0f : band == 6 ? 160000.0f : 455000.0f;
                codeplug::memory.codeplug.personality.modes[m].rxSquelchType = codeplug::squelch::kCsq;
                codeplug::memory.codeplug.personality.modes[m].txSquelchType = codeplug::squelch::kCsq;
            }
            for (auto& p : codeplug::memory.codeplug.personality.squelchPairs) p.rxType = p.txType = codeplug::squelch::kCsq;
            codeplug::ModeCsvPlan plan;
            const codeplug::ModeCsvResult r = codeplug::ReadModeCsv(codeplug::memory.codeplug, text, band, minModes, maxModes, plan);
            // Checked ahead of r.ok, so the 38-character limit holds for refused and accepted
            // texts alike.
            if (r.reason.size() > 38) __builtin_trap();
            if (!r.ok) continue;
            const int count = plan.personality.modeCount;
            if (count < minModes || count > maxModes) __builtin_trap();
            codeplug::ApplyModeCsv(codeplug::memory.codeplug, plan);
            const std::string out = codeplug::WriteModeCsv(codeplug::memory.codeplug);
            codeplug::ModeCsvPlan again;
            // This read starts from the codeplug that the first plan has already changed, not from
            // the reset one.
            const codeplug::ModeCsvResult back = codeplug::ReadModeCsv(codeplug::memory.codeplug, out, band, minModes, maxModes, again);
            if (!back.ok) __builtin_trap();
            codeplug::ApplyModeCsv(codeplug::memory.codeplug, again);
            if (codeplug::WriteModeCsv(codeplug::memory.codeplug) != out) __builtin_trap();
        }
    }
    return 0;
}
