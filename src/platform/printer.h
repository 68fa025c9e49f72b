// LPT1: print a byte and get the status bits.
#pragma once
namespace platform {
class Printer {
public:
    virtual ~Printer() = default;
};
}  // namespace platform
