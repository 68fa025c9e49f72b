// Scripted sessions: the whole program driven by a script of keys and
// checks instead of a person at the terminal.  One command a line:
//   key NAME...  type "TEXT"  wait SECONDS  until "TEXT" [SECS]  snap
//   expect COL ROW "TEXT"  expect-attr COL ROW HEX  beeps N  monitor "READING"
//   adjust KEY "READING" [PRESSES]  quit  # comment
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace platform {

struct ScriptCommand {
    enum class Kind { Key, Type, Wait, Until, Snap, Expect, ExpectAttr, Beeps, Monitor, Adjust, Quit };
    Kind kind = Kind::Snap;
    int line = 0;
    std::string keys;      // Key, Type: DOS console bytes, extended keys as 0 + scan code
    std::string text;      // Until, Expect: UTF-8, as a snap shows the screen; Monitor, Adjust: the reading
    uint64_t micros = 0;   // Wait, Until: program time
    int col = 0, row = 0;  // Expect, ExpectAttr: from 1
    int value = 0;         // ExpectAttr: attribute byte; Beeps: count; Adjust: most presses
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script; false with the first malformed line in `error`.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, ScriptError& error);

// DOS console bytes of one key name (F1, S-Tab, Enter...); empty if unknown.
std::string KeyBytesOfName(std::string_view name);

// A screen row (0-based) as a snap prints it: 80 characters of UTF-8.
std::string ScreenRowText(const Video& video, int row);
// "--- TITLE ---" and the 25 rows.
void PrintScreen(std::FILE* out, const Video& video, const std::string& title);

// Runs `program` on Pc(), whose keyboard must be a QueueKeyboard, with the
// script typing the keys and checking the screen.  0 when every check held
// and the script ran to its end; 1 (with the screen printed) otherwise.
int RunScriptSession(const std::vector<ScriptCommand>& script, int (*program)(), std::FILE* out);

}  // namespace platform
