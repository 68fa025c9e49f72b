// What the bus and the block transfers tell while they work.  They draw
// nothing themselves: the screens install an observer that shows each event
// as the program always has (the status and message lines, the trace line,
// the block counter and its bar); with none installed the bus works
// silently, as the command-line tool and the cores' tests use it.
#pragma once
#include <cstdint>
#include <string_view>

namespace serial {

// The block transfers with a counter: READ, PROGRAM, and the read-back
// that verifies a PROGRAM.
enum class BlockTransfer { Read, Program, Verify };

class BusObserver {
public:
    virtual ~BusObserver() = default;
    // A transaction begins.
    virtual void AccessingBus() {}
    // The recovery of a failed transaction begins, and ends (whatever came
    // of it).
    virtual void RecoveryStarted() {}
    virtual void RecoveryEnded() {}
    // The developer's trace line for the next request (BusTraceSwitch).
    virtual void TraceLine(std::string_view /*line*/) {}
    // A service's outcome for the status line: 0 clears it, 1..10 a bus
    // error.
    virtual void ServiceStatus(uint16_t /*busStatus*/) {}
    // A block transfer of `blocks` blocks is about to begin; then each block
    // (1..blocks) as it starts and once it has been sent or read.
    virtual void TransferStarted(BlockTransfer /*kind*/, int /*blocks*/) {}
    virtual void BlockStarting(BlockTransfer /*kind*/, int /*block*/, int /*blocks*/) {}
    virtual void BlockDone(BlockTransfer /*kind*/, int /*block*/, int /*blocks*/) {}
};

// The one the bus tells; nullptr installs the silent one.
void SetBusObserver(BusObserver* observer);
BusObserver& Observer();

}  // namespace serial
