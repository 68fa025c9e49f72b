// Fuzz target: any bytes as a mode CSV file, for radios of every band and
// both kinds of mode limits.  A file the reader takes must apply, write
// out, and read back as the same rows; nothing may crash or overrun.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "codeplug/mode_csv.h"
#include "codeplug/records.h"

namespace {

bool SameRows(const std::vector<codeplug::ModeCsvRow>& a, const std::vector<codeplug::ModeCsvRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].rxFrequency != b[i].rxFrequency || a[i].txFrequency != b[i].txFrequency ||
            a[i].rxSquelchType != b[i].rxSquelchType || a[i].txSquelchType != b[i].txSquelchType ||
            !(a[i].rxCode == b[i].rxCode) || !(a[i].txCode == b[i].txCode) ||
            a[i].scanListRef != b[i].scanListRef)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int band : {3, 6, 8}) {
        for (int fixed : {0, 1}) {
            const int minModes = fixed ? 16 : 1, maxModes = fixed ? 16 : 99;
            std::vector<codeplug::ModeCsvRow> rows;
            const codeplug::ModeCsvResult r =
                codeplug::ReadModeCsv(text, band, minModes, maxModes, rows);
            if (r.reason.size() > 38) __builtin_trap();
            if (!r.ok) {
                if (!rows.empty()) __builtin_trap();
                continue;
            }
            if (rows.size() < static_cast<std::size_t>(minModes) ||
                rows.size() > static_cast<std::size_t>(maxModes))
                __builtin_trap();
            codeplug::ResetCodeplugGlobals();
            codeplug::radioWide.bandCode = static_cast<uint8_t>(band);
            codeplug::radioWide.minSlots = static_cast<uint16_t>(minModes);
            codeplug::radioWide.maxModes = static_cast<uint16_t>(maxModes);
            codeplug::personality.modeCount = 1;
            codeplug::personality.modes[0].rxFrequency = 1.0f;
            codeplug::ApplyModeCsv(rows);
            if (codeplug::personality.modeCount != static_cast<int>(rows.size())) __builtin_trap();
            std::vector<codeplug::ModeCsvRow> again;
            const codeplug::ModeCsvResult back =
                codeplug::ReadModeCsv(codeplug::WriteModeCsv(), band, minModes, maxModes, again);
            if (!back.ok || !SameRows(rows, again)) __builtin_trap();
        }
    }
    return 0;
}
