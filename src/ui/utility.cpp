/*
 * Memory, clock and file requests go to the machine that platform::Pc() returns, while the number
 * and hex texts depend on their arguments alone. A missing memory pool or file system counts as an
 * ordinary failure. FileExists also leaves its reason in the shared fileIoResult, which the next
 * call overwrites.
 */
#include "ui/utility.h"

#include "platform/dosfs.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace ui {

int fileIoResult = 0;

// Sizes of 0 to 15 bytes take 1 paragraph, and an exact 16 takes 2.
uint32_t BlockParagraphs(uint32_t bytes) { return bytes / 16 + 1; }

uint8_t* AllocateBlock(uint32_t bytes) {
    auto& pool = platform::Pc().memory;
    if (!pool) return nullptr;
    return pool->Allocate(BlockParagraphs(bytes));
}

bool FreeBlock(uint8_t* block) {
    auto& pool = platform::Pc().memory;
    if (!pool || !block) return false;
    return pool->Free(block) == 0;
}

Str17 NumberText(int value, int width, char fill) {
    if (width < 1) width = 1;
    if (width > 10) width = 10;
    // Values are 0 or more; a negative one shows its digits without a sign
    // rather than characters that are not digits.
    long v = value < 0 ? -static_cast<long>(value) : value;
    Str17 text;
    text.Resize(static_cast<std::size_t>(width), fill);
    // Digits are written from the right, and testing v after the division lets 0 still give one
    // digit: 7 in width 3 with fill '0' becomes "007".
    for (int pos = width - 1; pos >= 0; --pos) {
        text[static_cast<std::size_t>(pos)] = static_cast<char>('0' + v % 10);
        v /= 10;
        if (v == 0) break;
    }
    return text;
}

PString<2> HexByteText(uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char text[2] = {kDigits[byte >> 4], kDigits[byte & 0x0F]};
    return PString<2>(std::string_view(text, 2));
}

void GetDateAndTime(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& minute, uint16_t& second) {
    auto& clock = *platform::Pc().clock;
    const platform::DosDate d = clock.Date();
    const platform::DosTime t = clock.Time();
    // Not a two-digit year: 2005 gives 105.
    year = static_cast<uint16_t>(d.year - 1900);
    month = d.month;
    day = d.day;
    hour = t.hour;
    minute = t.minute;
    second = t.second;
}

bool FileExists(std::string_view fileName) {
    auto& fs = platform::Pc().fs;
    if (!fs || fileName.empty() || fileName.size() > 79) {
        // A longer name is never cut down: the shorter one may be another file.
        fileIoResult = platform::doserr::FileNotFound;
        return false;
    }
    const int handle = fs->Open(fileName, platform::DosFs::Mode::Read);
    if (handle < 0) {
        // A negative handle is the error code with its sign turned.
        fileIoResult = -handle;
        return false;
    }
    fs->Close(handle);
    fileIoResult = 0;
    return true;
}

}  // namespace ui
