#pragma once
#include <cstdint>

namespace platform {

// The PC speaker.  The real backend rings the terminal bell (or stays
// silent); every backend counts the beeps so sessions can check them.
class Speaker {
public:
    void Beep();
    uint64_t Count() const { return count_; }
    void SetAudible(bool audible) { audible_ = audible; }
    void Reset() { count_ = 0; }

private:
    uint64_t count_ = 0;
    bool audible_ = false;
};

}  // namespace platform
