// Code page 437 as the PC shows it, for the terminal and for session
// snapshots: one table of the 256 glyphs as Unicode code points, and the
// conversions to and from UTF-8.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Code 0x00 shows as a blank, as on the PC screen.
extern const std::array<char32_t, 256> kCp437Unicode;

void AppendUtf8(std::string& out, char32_t c);
std::string Cp437ToUtf8(std::string_view cp437);
// The CP437 code of a Unicode character; -1 when the code page has none.
// Control characters and ASCII map to themselves.
int UnicodeToCp437(char32_t c);
// Decodes UTF-8 into code points; false for a malformed sequence.
bool DecodeUtf8(std::string_view utf8, std::u32string& out);
// UTF-8 text into CP437 bytes; false when a character has no CP437 code.
bool Utf8ToCp437(std::string_view utf8, std::string& out);

}  // namespace platform
