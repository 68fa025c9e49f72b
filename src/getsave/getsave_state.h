// What the GET/SAVE menu keeps while it runs and hands to its flows: the
// codeplug image buffer, the archive file names, the flows' error word and
// the two armed flags of the press-twice keys.
#pragma once
#include <cstdint>

#include "archive/data_file.h"
#include "codeplug/image.h"
#include "base/pstring.h"

namespace getsave {

// The archive's names, as the flows hand them to its screens.
constexpr const char* kPlaceholderFileName = archive::kPlaceholderFileName;
constexpr const char* kIndexFileName = archive::kIndexFileName;

struct GetSaveState {
    // Taken from DOS memory when the menu starts and given back when it
    // ends, so an image never outlives the menu.  nullptr outside it.
    uint8_t* image = nullptr;
    uint16_t imageSize = codeplug::kImageSize;
    PString<12> fileName;
    PString<9> indexFileName;
    PString<64> dataFilePath;
    uint16_t errorWord = 0;
    bool f5Armed = false;
    bool f8Armed = false;

    void Reset() { *this = GetSaveState(); }
};
extern GetSaveState getSaveState;

}  // namespace getsave
