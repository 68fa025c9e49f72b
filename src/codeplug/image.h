// The raw codeplug image: 2560 bytes as the radio holds them, internal area
// (controller memory) first, then the external memory.  Every offset, size,
// checksum range and radio address of the codeplug is declared here once;
// the decoder, the encoder, the transfers and the bus services use these
// names.  The tests deliberately do not: they check literal offsets and
// bytes worked out by hand, so that a wrong name here fails them.
// Multi-byte numbers are high byte first.
//
// Declarations only (constexpr and inline).  The radio's memory windows and
// the identity addresses are the bus layer's (serial/radio_memory.h), named
// here for the codeplug's own code.
#pragma once
#include <cstdint>
#include <string_view>

#include "serial/radio_memory.h"

namespace codeplug {

// ---- size, areas, transfer blocks ---------------------------------------

using serial::kImageSize;               // 2560, the same for every supported model
constexpr int kImageBufferSize = 2562;  // what the GET/SAVE menu allocates
constexpr int kImageFillSize = 2561;    // bytes it fills with 0xFF before use

constexpr int kInternalStart = 0x000;
constexpr int kInternalSize = 512;
using serial::kExternalStart;  // 0x200
constexpr int kExternalSize = 2048;

// The two memory windows of the radio that hold the codeplug.
using serial::kExternalRadioAddress;  // 0x7800..0x7FFF: offsets 0x200..0x9FF
using serial::kInternalRadioAddress;  // 0xB600..0xB7FF: offsets 0x000..0x1FF
static_assert(kInternalStart + kInternalSize == kExternalStart);
static_assert(kExternalStart + kExternalSize == kImageSize);

constexpr int kBlockSize = 8;
constexpr int kBlockCount = 320;     // blocks numbered 1..320
constexpr int kInternalBlocks = 64;  // blocks 1..64 internal, 65..320 external

// First codeplug offset of transfer block k (1..320).
constexpr int BlockOffset(int k) { return kBlockSize * (k - 1); }
// Radio memory address of a codeplug offset (0..2559).  No block spans the
// two areas, so the address of a block is the address of its first byte.
using serial::OffsetToRadioAddress;
constexpr uint16_t BlockRadioAddress(int k) { return OffsetToRadioAddress(BlockOffset(k)); }
static_assert(BlockRadioAddress(64) == 0xB7F8 && BlockRadioAddress(65) == 0x7800);
static_assert(BlockOffset(kBlockCount + 1) == kImageSize);
static_assert(OffsetToRadioAddress(kImageSize - 1) == 0x7FFF);

// ---- the maker's identification text ------------------------------------

// 18 characters, followed in the image by one 0x00 byte, at the start of
// both areas of every genuine codeplug.
constexpr std::string_view kIdentificationText = "(C) VORANTEK 1990.";
constexpr int kIdentificationLength = 18;
static_assert(kIdentificationText.size() == kIdentificationLength);

// ---- internal area ---------------------------------------------------------

namespace off {
constexpr int kIdText = 0x000;           // 19 bytes: text + 0x00
constexpr int kSerial = 0x013;           // 10 ASCII characters
constexpr int kSerialLength = 10;
constexpr int kChangeNumber = 0x01D;     // two ASCII decimal digits
constexpr int kValue31 = 0x01F;
constexpr int kOptionA = 0x020;          // bits 0-1 control head class, 2-7 options
constexpr int kOptionB = 0x021;
constexpr int kOptionC = 0x022;
constexpr int kFixedFF = 0x023;          // written as 0xFF
constexpr int kFixed00 = 0x024;          // written as 0x00
constexpr int kModeCount = 0x025;        // number of mode slots in use
constexpr int kOptionWord = 0x026;       // 0x7E68 with opt32b2 set, else 0xE000
constexpr int kFixedWordE000 = 0x028;    // written as 0xE000
constexpr int kFixedWord0000 = 0x02A;    // written as 0x0000
constexpr int kModelCode = 0x02C;
constexpr int kZeroBeforeMobChecksum = 0x02D;  // written as 0x00
constexpr int kMobChecksum = 0x02E;
constexpr int kZerosAfterMobChecksum = 0x02F;  // 12 bytes of 0
constexpr int kZerosAfterMobChecksumLength = 12;

constexpr int kTuningBlock = 0x03B;      // 82 bytes
constexpr int kTuningLength = 82;
constexpr int kBandByte = 0x03B;
constexpr int kTuningChecksum1 = 0x07F;  // covers 0x3B..0x7E
constexpr int kBandConstants = 0x084;    // two 16-bit values
constexpr int kTuningChecksum2 = 0x08C;  // covers 0x80..0x8B

constexpr int kSquelchPairs = 0x08D;     // 8 records of 5 bytes
constexpr int kSquelchPairSize = 5;
constexpr int kSquelchPairCount = 8;
constexpr int kSignallingBlock = 0x0B5;  // 19 bytes, 181..199
constexpr int kSignallingLength = 19;
constexpr int kSignallingTag = 0x0C7;    // block byte 18 = image byte 199
constexpr int kPairChecksum = 0x18A;     // covers 0x8D..0x189
constexpr int kFixed01 = 0x1FD;          // written as 0x01

// ---- external area -------------------------------------------------------

constexpr int kExtIdText = 0x200;
constexpr int kValue531 = 0x213;
constexpr int kValue532 = 0x214;
constexpr int kValue533 = 0x215;
constexpr int kExtZero534 = 0x216;       // two bytes of 0
constexpr int kExtChecksum = 0x237;      // covers 0x200..0x236
constexpr int kModeSlots = 0x238;        // slot m at kModeSlots + 16*(m-1)
constexpr int kModeSlotSize = 16;
constexpr int kMaxModeSlots = 99;
constexpr int kScanBlock = 0x868;        // 2152
constexpr int kScanType = 0x868;         // written as 0x10
constexpr int kScanZero = 0x869;         // two bytes of 0
constexpr int kScanLists = 0x86B;        // 34 lists of 8 members
constexpr int kScanListCount = 34;
constexpr int kScanListMembers = 8;
constexpr int kScanValueA = 0x97B;
constexpr int kScanValueB = 0x97C;
constexpr int kScanChecksum = 0x97D;     // covers 0x868..0x96A only
constexpr int kScanEnd = 0x97E;          // one past the last byte encoding writes

static_assert(kModeSlots + kModeSlotSize * kMaxModeSlots == kScanBlock);
static_assert(kScanLists + kScanListCount * kScanListMembers == kScanValueA);
}  // namespace off

// Radio addresses of the identity bytes the bus services read on their own
// (before, or without, a codeplug transfer).
using serial::kModelCodeRadioAddress;  // one byte
using serial::kSerialRadioAddress;     // 10 characters
static_assert(off::kSerial == serial::kSerialOffset && off::kSerialLength == serial::kSerialLength &&
              off::kModelCode == serial::kModelCodeOffset);

// Bytes within the tuning block (index 0..81 from off::kTuningBlock, image
// byte = 59 + index).  The alignment values are the radio's own; the
// alignment summary and SERVICE read them at these indexes (the alignment
// buffer of the alignment summary is numbered the same way), and the blank
// board defaults are written by these names.
namespace tune {
constexpr int kBandByte = 0;          // from the band code, compared with the model
constexpr int kDeviationSettings = 1; // high four bits KT deviation, low four DKT deviation
constexpr int kAlignment2 = 2;
constexpr int kTxPowerSet = 3;        // transmitter power setting: base P of the power points
constexpr int kAlignment4 = 4;
constexpr int kDriveLimit75 = 5;      // PA drive limit of a 75-watt power amplifier
constexpr int kDriveLimit100 = 6;     // and of a 100-watt one
constexpr int kReferenceWarp = 34;    // reference frequency warp
constexpr int kVcoDeviation = 35;     // VCO deviation setting: base D of the deviation points
constexpr int kPowerPoints = 36;      // power calibration offset of point p at 36 + 2(p-1)
constexpr int kDeviationPoints = 37;  // deviation calibration offset of point p at 37 + 2(p-1)
constexpr int kCalibrationPoints = 16;
constexpr int kChecksum1 = 68;        // image checksum of indexes 0..67
constexpr int kCrystalData = 69;      // the reference crystal's 4 data bytes (69..72), from the
                                      // crystal's label; the second checksummed part starts here
constexpr int kCrystalDataLength = 4;
constexpr int kBandConstants = 73;    // two 16-bit values fixed by the band code
constexpr int kChecksum2 = 81;        // image checksum of indexes 69..80
constexpr int kLength = 82;
}  // namespace tune
// Tuning-block index of power / deviation calibration point p (1..16).
constexpr int PowerPointIndex(int p) { return tune::kPowerPoints + 2 * (p - 1); }
constexpr int DeviationPointIndex(int p) { return tune::kDeviationPoints + 2 * (p - 1); }
static_assert(DeviationPointIndex(tune::kCalibrationPoints) < tune::kChecksum1);
static_assert(off::kTuningBlock + tune::kBandByte == off::kBandByte);
static_assert(off::kTuningBlock + tune::kChecksum1 == off::kTuningChecksum1);
static_assert(off::kTuningBlock + tune::kCrystalData == 0x080);
static_assert(off::kTuningBlock + tune::kBandConstants == off::kBandConstants);
static_assert(off::kTuningBlock + tune::kChecksum2 == off::kTuningChecksum2);
static_assert(tune::kLength == off::kTuningLength);

// Offset of mode slot m (1..99).
constexpr int ModeSlotOffset(int m) { return off::kModeSlots + off::kModeSlotSize * (m - 1); }
// Offset of squelch pair record e (1..8).
constexpr int SquelchPairOffset(int e) { return off::kSquelchPairs + off::kSquelchPairSize * (e - 1); }
// Offset of member j (1..8) of scan list i (1..34).
constexpr int ScanMemberOffset(int i, int j) {
    return off::kScanLists + off::kScanListMembers * (i - 1) + (j - 1);
}

// Bytes within a mode slot.
namespace slot {
constexpr int kRxFrequency = 0;
constexpr int kTxFrequency = 2;
constexpr int kRxSquelch = 4;
constexpr int kTxSquelch = 6;
constexpr int kSquelchFlags = 8;   // bits 0-5 squelch, bit 6 reference harmonic
constexpr int kModeFlags = 9;      // bits 7, 6, 0
constexpr int kScanListRef = 10;   // 0..32; anything else counts as 0
constexpr int kExtra11 = 11;
constexpr int kExtra12 = 12;
constexpr int kExtra13 = 13;
constexpr int kUnused14 = 14;
constexpr int kChecksum = 15;      // covers slot bytes 0..14
constexpr int kChecksummed = 15;
}  // namespace slot

// Bytes within a squelch pair record.
namespace pair {
constexpr int kRxSquelch = 0;
constexpr int kTxSquelch = 2;
constexpr int kFlags = 4;          // squelch flag bits; bit 7 the pair's flag
}  // namespace pair

// Squelch flag bits (slot byte 8, pair byte 4).
namespace sqbit {
constexpr uint8_t kTxTkt = 0x01;
constexpr uint8_t kTxDkt = 0x02;
constexpr uint8_t kRxTkt = 0x04;
constexpr uint8_t kRxDkt = 0x08;
constexpr uint8_t kTxPolarity = 0x10;
constexpr uint8_t kRxPolarity = 0x20;
constexpr uint8_t kHarmonic = 0x40;   // mode slots only
constexpr uint8_t kPairFlag = 0x80;   // squelch pairs only
constexpr uint8_t kSquelchMask = 0x3F;
}  // namespace sqbit

// ---- checksums -----------------------------------------------------------

// The two's complement of the 8-bit sum of count bytes from first:
// (256 - sum mod 256) mod 256.  A range that sums to a multiple of 256 has
// checksum 0.
uint8_t ComputeImageChecksum(const uint8_t* image, int first, int count);

struct ChecksumRange {
    int first;
    int count;
    int at;            // where the checksum byte sits
    bool testedOnRead;
};
// Every fixed checksum of the image, in image order (the mode slot
// checksums are per slot: kModeSlotChecksum gives the range relative to a
// slot's start).
constexpr ChecksumRange kMobChecksumRange{0x000, 46, off::kMobChecksum, true};
constexpr ChecksumRange kTuning1ChecksumRange{0x03B, 68, off::kTuningChecksum1, false};
constexpr ChecksumRange kTuning2ChecksumRange{0x080, 12, off::kTuningChecksum2, false};
constexpr ChecksumRange kPairChecksumRange{0x08D, 253, off::kPairChecksum, false};
constexpr ChecksumRange kExtChecksumRange{0x200, 55, off::kExtChecksum, false};
constexpr ChecksumRange kModeSlotChecksum{0, 15, slot::kChecksum, true};
constexpr ChecksumRange kScanChecksumRange{0x868, 259, off::kScanChecksum, false};

// ---- big-endian words ----------------------------------------------------

inline uint16_t ReadWord(const uint8_t* image, int offset) {
    return static_cast<uint16_t>((image[offset] << 8) | image[offset + 1]);
}
inline void WriteWord(uint8_t* image, int offset, uint16_t value) {
    image[offset] = static_cast<uint8_t>(value >> 8);
    image[offset + 1] = static_cast<uint8_t>(value & 0xFF);
}

// ---- the frequency word --------------------------------------------------
// 0xFFFF is blank.  Otherwise bit 15 is the raster (1 = 6.25 kHz, 0 = 5 kHz)
// and bits 0-14 the channel number above the band's base.

constexpr uint16_t kBlankFrequencyWord = 0xFFFF;
constexpr uint16_t kStep625Bit = 0x8000;
constexpr uint16_t kChannelMask = 0x7FFF;

constexpr bool FrequencyWordIsBlank(uint16_t word) { return word == kBlankFrequencyWord; }
constexpr bool FrequencyWordIs625(uint16_t word) { return (word & kStep625Bit) != 0; }
constexpr uint16_t FrequencyWordChannel(uint16_t word) { return word & kChannelMask; }
constexpr int32_t FrequencyStepHz(bool step625) { return step625 ? 6250 : 5000; }
constexpr uint16_t MakeFrequencyWord(bool step625, uint16_t channel) {
    return static_cast<uint16_t>((step625 ? kStep625Bit : 0) | (channel & kChannelMask));
}

// Band families of the band codes (1..10).
enum class BandFamily : uint8_t { None, LowBand, Vhf, Uhf };
constexpr BandFamily BandFamilyOf(int bandCode) {
    return bandCode >= 1 && bandCode <= 4    ? BandFamily::LowBand
           : bandCode >= 5 && bandCode <= 6  ? BandFamily::Vhf
           : bandCode >= 7 && bandCode <= 10 ? BandFamily::Uhf
                                             : BandFamily::None;
}
// Base frequency in Hz of the frequency word for a band code and raster;
// -1 for a band code outside 1..10.  UHF has one base per raster.
constexpr int32_t FrequencyBaseHz(int bandCode, bool step625) {
    switch (BandFamilyOf(bandCode)) {
        case BandFamily::LowBand: return 0;
        case BandFamily::Vhf: return 136000000;
        case BandFamily::Uhf: return step625 ? 402431250 : 402590000;
        default: return -1;
    }
}
// The frequency in Hz that a non-blank word stands for (-1 for a band code
// outside 1..10).
constexpr int64_t FrequencyWordHz(uint16_t word, int bandCode) {
    const bool s = FrequencyWordIs625(word);
    const int32_t base = FrequencyBaseHz(bandCode, s);
    return base < 0 ? -1 : int64_t(base) + int64_t(FrequencyWordChannel(word)) * FrequencyStepHz(s);
}

}  // namespace codeplug
