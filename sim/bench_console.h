// The console of qx71-radio: the commands a technician types to swap the
// radio on the bench, power it off, inject faults and look at it.  A line
// is decoded into its command word and arguments first, then dispatched
// through the command table; the answers go to `say`, one line each.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/virtual_radio.h"

namespace sim {

// The radio on the bench as the console works on it.
struct BenchRadio {
    VirtualRadio radio;
    // The image file of the radio the bench started with (--image): it
    // belongs to that radio only.
    std::string firstImage;
};

using Say = std::function<void(const std::string& line)>;

// A console line as typed: its first word and the words after it.
struct ConsoleLine {
    std::string command;
    std::vector<std::string> args;
    // Argument i, or an empty text when the line has fewer.
    const std::string& Arg(std::size_t i) const;
};
ConsoleLine DecodeConsoleLine(std::string_view line);

// Runs one console line; false when it ends the console (quit, exit).
bool RunConsoleLine(BenchRadio& bench, std::string_view line, const Say& say);

// What is on the bench: the radio's model (from its model code byte) and
// serial number, the rate it listens at and its state.
std::string BenchStatusText(const VirtualRadio& radio);

}  // namespace sim
