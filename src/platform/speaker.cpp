/*
 * Counts each beep, muted or not, before writing any bell.
 */
#include "platform/speaker.h"

#include <cstdio>

namespace platform {

void Speaker::Beep() {
    ++count_;
    if (audible_) {
        std::fputc('\a', stdout);
        // A buffered bell could sound late.
        std::fflush(stdout);
    }
}

}  // namespace platform
