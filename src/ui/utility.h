// Small shared operations: memory blocks from the DOS pool, fixed-width
// number texts, hex byte texts, the DOS date and time, and whether a file
// exists.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/pstring.h"

namespace ui {

// Paragraphs (16-byte units) asked of DOS for `bytes`: bytes / 16 + 1.
uint32_t BlockParagraphs(uint32_t bytes);
// A zero-filled block of BlockParagraphs(bytes) paragraphs, or nullptr when
// the pool refuses.
uint8_t* AllocateBlock(uint32_t bytes);
// True when the pool released it.
bool FreeBlock(uint8_t* block);

// Exactly `width` (1-10) characters: the decimal digits of value (0 or
// more) right-aligned, the rest `fill`; digits that do not fit are dropped
// from the left (123 in width 2 gives "23").
Str17 NumberText(int value, int width, char fill);
// Two characters, high nibble first ("A5").
PString<2> HexByteText(uint8_t byte);

// Years since 1900, month 1-12, day 1-31, hour, minute, second.
void GetDateAndTime(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& minute, uint16_t& second);

// The I/O result of the last FileExists (0 when the file opened).
extern int fileIoResult;
// True when the file (a DOS path of up to 79 characters) opens for reading.
bool FileExists(std::string_view fileName);

}  // namespace ui
