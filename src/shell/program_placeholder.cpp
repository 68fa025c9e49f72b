// Stand-in for the program until the start-up and main menu are written:
// shows one line and waits for F10.  Replaced by program.cpp.
#include "platform/machine.h"
#include "shell/program.h"

namespace shell {

int RunProgram() {
    auto& pc = platform::Pc();
    const char* text = "QX71 - press F10";
    for (int i = 0; text[i]; ++i) pc.video.Write(i, 0, {static_cast<uint8_t>(text[i]), 0x07});
    for (;;) {
        uint8_t c = pc.keyboard->ReadChar();
        if (c == 0 && pc.keyboard->ReadChar() == platform::scan::F10) return 0;
    }
}

}  // namespace shell
