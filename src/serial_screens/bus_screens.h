// The bus as the screens show it: its observer (the status and message
// lines, the trace line), the header's model line, and the two services
// that wait on the user (a box until the radio answers, the refusal while
// keyed).
#pragma once
#include <cstdint>
#include <string_view>

#include "serial/bus_observer.h"

namespace serial {

// Draws what the bus tells as the program always has: "Accessing Serial
// Bus." blinking on the status line for each transaction, "Attempting
// Serial Bus Recovery." with a beep on the message line while it recovers,
// the trace line on the model line, a service's outcome as ShowBusStatus.
// The block transfers' counter and bar are drawn by the codeplug's screens
// (codeplug_screens/transfer_progress.h), which build on this one.
class BusScreen : public BusObserver {
public:
    void AccessingBus() override;
    void RecoveryStarted() override;
    void RecoveryEnded() override;
    void TraceLine(std::string_view line) override;
    void ServiceStatus(uint16_t busStatus) override;
};

// Status line: "Serial Bus Error:" and the text, or cleared for 0.
void ShowBusStatus(uint16_t status);

// The header's model line: the radio name, then "Model: " and the current
// model number.
void DrawModelLine();

// Loops until the radio answers or F10; false on every path.
bool IdentifyRadio(int labelSet, bool showUnsupported);
// The status line's refusal while the transmitter is keyed; true when not.
bool CheckNotKeyed(bool keyed);

}  // namespace serial
