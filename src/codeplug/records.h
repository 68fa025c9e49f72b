// The decoded codeplug: the two records every screen and the modules work on
// (the image itself is never edited in place), held together as one value,
// and the session's codeplug in memory.  Arrays are 0-based in C++: mode m
// (1..99) is personality.modes[m - 1], squelch pair e (1..8) is
// squelchPairs[e - 1], scan list l member k is
// radioWide.scanLists[l - 1][k - 1].
//
// Only the fields named in the image comments travel through the image;
// everything else is lost when a codeplug is saved or programmed and read
// back.
#pragma once
#include <array>
#include <cstdint>

#include "codeplug/image.h"
#include "base/pstring.h"

namespace codeplug {

constexpr int kMaxModes = 99;
constexpr int kSquelchPairs = 8;
constexpr int kScanLists = 34;
constexpr int kScanMembers = 8;
constexpr int kTuningBlockSize = off::kTuningLength;

// Squelch types of a direction.
namespace squelch {
constexpr uint8_t kDkt = 1;     // "DKT": three octal digits
constexpr uint8_t kInvDkt = 2;  // "INV.DKT"
constexpr uint8_t kTkt = 3;     // "TKT": tone in tenths of Hz, " 670"
constexpr uint8_t kCsq = 4;     // "CSQ": no code
}  // namespace squelch

using CodeText = PString<5>;  // squelch code of one direction

struct ModeEntry {
    float txFrequency;      // kHz, 0 = blank            slot bytes 2-3
    uint8_t txSquelchType;  //                           slot byte 8, bits 0, 1, 4
    CodeText txCode;        //                           slot bytes 6-7
    float rxFrequency;      // kHz, 0 = blank            slot bytes 0-1
    uint8_t rxSquelchType;  //                           slot byte 8, bits 2, 3, 5
    CodeText rxCode;        //                           slot bytes 4-5
    int16_t modeWord;       // not in the image; blank-board default of value31
    uint8_t slotFlag9b7;    //                           slot byte 9, bit 7
    uint8_t rxPolarityRef;  // decode: 1 for band codes 7..10, else 0
    uint8_t txPolarityRef;  // decode: 0
    uint8_t slotFlag9b0;    //                           slot byte 9, bit 0
    // Room for the editor's own per-mode data; never part of the image.
    std::array<uint8_t, 16> editorData;
};

struct SquelchPair {
    uint8_t txType;
    CodeText txCode;
    uint8_t rxType;
    CodeText rxCode;
};

struct ModeExtra {
    uint16_t scanListRef;  // slot byte 10; values above 32 decode as 0
    uint16_t extra11;      // slot byte 11
    uint16_t extra12;      // slot byte 12; 255 after encoding signalling type 0
    uint16_t extra13;      // slot byte 13
    uint8_t slotFlag9b6;   // slot byte 9, bit 6
};

using ScanList = std::array<uint16_t, kScanMembers>;  // mode numbers, 0 = empty

// Signalling settings, one area per signalling type (image bytes 181-199;
// the packing is in signalling.h).
struct Sig1Settings {
    uint16_t sig1A, sig1B, sig1C, sig1D, sig1E, sig1F;
    uint8_t sig1G, sig1H;
};
struct Sig2Settings {
    std::array<uint8_t, 8> sig2Flags;
    std::array<uint16_t, 8> sig2Low;
    std::array<uint16_t, 8> sig2High;
    uint16_t sig2P, sig2Q, sig2R, sig2S, sig2T, sig2U, sig2V, sig2W;
};
struct Sig3Settings {
    std::array<uint16_t, 9> sig3Values;
    uint16_t sig3J, sig3K;
    uint8_t sig3L, sig3M;
};
struct Sig4Settings {
    uint16_t sig4A, sig4B, sig4C, sig4D, sig4E, sig4F;
    uint8_t sig4G, sig4H, sig4I, sig4J, sig4K, sig4L;
    uint16_t sig4M;
};

struct PersonalityRecord {
    PString<15> serial;         // bytes 19-28; a decoded serial has length 10
    Str17 model;                // via the model code byte, byte 44
    int8_t modeCount;           // 1..99, byte 37
    uint8_t squelchPairCount;   // the decode always sets 8
    uint8_t slotCount;          // byte 37 ("  tot_modes=")
    int16_t changeNumber;       // 0..99, bytes 29-30 as two ASCII digits
    std::array<ModeEntry, kMaxModes> modes;
    std::array<SquelchPair, kSquelchPairs> squelchPairs;  // bytes 141-180
};

struct RadioWideRecord {
    uint16_t value531;    // byte 531 (low byte only in the image)
    uint16_t maxModes;    // from the model code byte
    uint16_t minSlots;    // from the model code byte
    uint16_t value31;     // byte 31
    // Bytes 59-140 byte for byte: [0] the band byte, [73..76] the band
    // constants.
    std::array<uint8_t, kTuningBlockSize> tuningBlock;
    uint8_t blankBoard;   // set by blank-board initialization
    uint8_t modelClass;   // 0..2; byte 32 bits 0-1
    uint8_t bandCode;     // 1..10 from the model table
    // Header option flags (bytes 32, 33, 34), in record order.
    uint8_t opt32b3, opt32b2, opt32b4, opt32b5, opt33b0, opt32b6, opt34b0, opt32b7;
    uint8_t opt33b6, opt33b7, opt33b3, opt34b2, opt33b2, opt33b1;
    uint8_t opt33b54;     // 0..2 from bits 5-4 of byte 33
    std::array<ScanList, kScanLists> scanLists;  // bytes 2155-2426
    uint8_t opt34b7, opt34b1, opt34b3;
    uint16_t scanValueA, scanValueB;             // bytes 2427, 2428
    std::array<ModeExtra, kMaxModes> modeExtras; // slot bytes 9-13
    Sig1Settings sig1;
    Sig2Settings sig2;
    std::array<uint8_t, kSquelchPairs> pairFlags;  // pair byte 4, bit 7
    uint16_t value532;    // byte 532
    uint16_t value533;    // byte 533
    Sig3Settings sig3;
    Sig4Settings sig4;
};

// A whole decoded codeplug: what an image holds once validation has taken
// it apart, and what the encoder builds an image from.  A plain value: the
// codeplug in memory is one (CodeplugState below), and any other the
// program or the tools hold beside it (the one read, the one edited, a file
// being checked) is another, passed by reference to every operation.
struct Codeplug {
    PersonalityRecord personality{};
    RadioWideRecord radioWide{};
    uint8_t signallingType = 0;  // 0..4: layout of image bytes 181-199
};

// Byte for byte the same (the records are plain bytes, copied whole).
bool SameBytes(const Codeplug& a, const Codeplug& b);

// Codeplug state values.
namespace state {
constexpr uint8_t kNoCodeplug = 1;
constexpr uint8_t kLoaded = 2;
constexpr uint8_t kModified = 3;
}  // namespace state

// The codeplug of the session: the one in memory that the screens, the
// modules and the transfers work on, with its state.  The radio in hand
// (current serial, model and band code) is the bus layer's:
// serial/radio_identity.h.
struct CodeplugState {
    uint8_t codeplugState = state::kNoCodeplug;
    // How many codeplugs READ, GET and CREATE have taken into memory
    // (AcceptDecodedCodeplug counts them): the editor's history belongs to
    // one.
    uint32_t acceptedCodeplugs = 0;
    Codeplug codeplug{};
};

extern CodeplugState memory;

// Start-up: zeroes the codeplug in memory (static storage that lives until
// exit).  0 on success (the program does not start otherwise).
int AllocateDecodedRecords();
// The codeplug in memory to zero bytes.
void ClearDecodedRecords();
// Tests: the session's codeplug state and the radio identity to their
// start-up values, the codeplug zero.
void ResetCodeplugGlobals();

// Signalling type from the tag byte (image byte 199): 46 -> 1, 44 -> 2,
// 42 -> 3, 43 -> 4; anything else 1 when opt33b7 (byte 33 bit 7), else 0.
uint8_t SignallingTypeFromTag(uint8_t tag, bool opt33b7);

}  // namespace codeplug
