/*
 * Converts the 19-byte signalling block to and from the settings areas of the radio-wide record,
 * and describes those settings in one table for generic readers. Both directions choose the layout
 * from cp.signallingType, so decoding needs that field set beforehand; the tag is not examined
 * here. Encoding clears the block, lets the type's packer fill its bytes and writes the tag last.
 * Each packer has an unpacker that mirrors it byte for byte, so a layout change must be made in
 * both, and in the table's range if the field's width changes.
 */
#include "codeplug/signalling.h"

#include <array>
#include <cstring>

namespace codeplug {
namespace {

constexpr int kTagByte = 18;
constexpr int kBlockLength = 19;

// Puts high in bits 7-4 and low in bits 3-0: 3 and 12 give 0x3C. Both should be 0..15, since a
// larger low carries into the upper nibble: 1 and 17 give 0x21.
uint8_t Nibbles(unsigned high, unsigned low) { return static_cast<uint8_t>((high * 16 + low) % 256); }
// Holds for 0..99, where 47 becomes 0x47; from 100 on the tens no longer fit a decimal nibble.
uint8_t ToBcd(unsigned v) { return static_cast<uint8_t>(((v / 10) * 16 + v % 10) % 256); }
// A byte that is not BCD (a nibble above 9, from a damaged block) reads as
// at most 99, so that what is read is a value ToBcd writes back as read;
// 0xA5 read as 105 would come back as 0xA5 but 0xFA read as 160 would wrap
// to 0x00, and a low byte of sig1D above 99 would spill into the high one.
uint16_t FromBcd(uint8_t b) {
    // The cap acts on the sum, not on each nibble: 0x1F reads as 25 and is later written as 0x25,
    // while 0xA5 reaches 105 and is held at 99.
    const unsigned v = (b / 16) * 10 + b % 16;
    return static_cast<uint16_t>(v > 99 ? 99 : v);
}
// Any nonzero flag sets exactly the one bit, so a flag of 2 cannot disturb the neighbouring bit.
uint8_t Bit(uint8_t flag, int bit) { return flag ? static_cast<uint8_t>(1u << bit) : 0; }
uint8_t Has(uint8_t byte, int bit) { return (byte >> bit) & 1; }
// Drops the high byte without saturating: 300 is stored as 44.
uint8_t Low(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }

// Flag k (1..8) of type 2 and the bit of block byte 13 it lives in.
constexpr int kSig2FlagBits[8] = {7, 6, 5, 4, 2, 1, 3, 0};

// Expects a zeroed block: bytes 2, 3, 5, 10-12 and 14-17 are not written here and stay 0.
void PackType1(uint8_t* b, const Sig1Settings& s) {
    b[0] = Nibbles(s.sig1A, s.sig1B);
    b[1] = Bit(s.sig1G, 5);
    b[4] = Low(s.sig1C);
    // Four decimal digits over two bytes, the hundreds first: 1234 becomes 0x12, 0x34.
    b[6] = ToBcd(s.sig1D / 100);
    b[7] = ToBcd(s.sig1D % 100);
    // The usual form: sig1E 5 and sig1F 42 become 0xE5, 0x42.
    if (s.sig1E <= 15) {
        b[8] = static_cast<uint8_t>(0xE0 + s.sig1E);
        b[9] = ToBcd(s.sig1F);
    } else if (s.sig1E <= 99 && s.sig1F <= 99) {
        // Only a block of the older form (no 0xE marker) holds a sig1E that
        // the marker's nibble cannot: it goes back in that form, both values
        // BCD the other way round, which reads back the same.
        b[8] = ToBcd(s.sig1F);
        // With sig1E 23 and sig1F 45 the bytes are 0x45, 0x23. As sig1F is at most 99 here, the
        // upper nibble of byte 8 is at most 9 and cannot be taken for the marker when read.
        b[9] = ToBcd(s.sig1E);
    } else {
        // Reached when sig1E is above 99, or above 15 with sig1F above 99; the modulo keeps the
        // sum within one byte.
        b[8] = static_cast<uint8_t>((0xE0 + s.sig1E) % 256);
        b[9] = ToBcd(s.sig1F);
    }
    b[13] = Bit(s.sig1H, 4);
}

void UnpackType1(const uint8_t* b, Sig1Settings& s) {
    s.sig1A = b[0] / 16;
    s.sig1B = b[0] % 16;
    s.sig1C = b[4];
    // FromBcd gives at most 99 for either byte, so the result stays within 0..9999.
    s.sig1D = static_cast<uint16_t>(FromBcd(b[6]) * 100 + FromBcd(b[7]));
    // Older blocks have no 0xE marker and hold the two values the other way
    // round, both as BCD.
    if (b[8] / 16 == 0xE) {
        // An upper nibble of 0xE is no decimal digit, which is what tells the forms apart: 0xE5,
        // 0x42 gives 5 and 42, whereas 0x45, 0x23 gives 23 and 45 through the other branch.
        s.sig1E = b[8] % 16;
        s.sig1F = FromBcd(b[9]);
    } else {
        s.sig1E = FromBcd(b[9]);
        s.sig1F = FromBcd(b[8]);
    }
    s.sig1G = Has(b[1], 5);
    s.sig1H = Has(b[13], 4);
}

void PackType2(uint8_t* b, const Sig2Settings& s) {
    for (int k = 0; k < 8; ++k) {
        // The eight flags gather in byte 13 one per turn, which is why the byte has to be 0 before
        // the loop.
        b[13] |= Bit(s.sig2Flags[k], kSig2FlagBits[k]);
        b[k] = Nibbles(s.sig2High[k], s.sig2Low[k]);
    }
    b[8] = Nibbles(s.sig2P, s.sig2Q);
    b[9] = Nibbles(s.sig2R, s.sig2S);
    // Bytes 11 and 10 do not follow the order of the field names, and sig2U sits above sig2T;
    // UnpackType2 relies on the same placement.
    b[11] = Nibbles(s.sig2U, s.sig2T);
    b[10] = Nibbles(s.sig2V, s.sig2W);
}

void UnpackType2(const uint8_t* b, Sig2Settings& s) {
    for (int k = 0; k < 8; ++k) {
        // Uses the packer's bit table, so the two cannot disagree: index 4 is bit 2 and index 6 is
        // bit 3.
        s.sig2Flags[k] = Has(b[13], kSig2FlagBits[k]);
        s.sig2Low[k] = b[k] % 16;
        s.sig2High[k] = b[k] / 16;
    }
    s.sig2P = b[8] / 16;
    s.sig2Q = b[8] % 16;
    s.sig2R = b[9] / 16;
    s.sig2S = b[9] % 16;
    s.sig2U = b[11] / 16;
    s.sig2T = b[11] % 16;
    s.sig2V = b[10] / 16;
    s.sig2W = b[10] % 16;
}

void PackType3(uint8_t* b, const Sig3Settings& s) {
    // These values are 16 bits wide in the record but one byte in the block, so only 0..255
    // survives a round trip.
    for (int k = 0; k < 9; ++k) b[k] = Low(s.sig3Values[k]);
    b[9] = Low(s.sig3J);
    b[10] = Low(s.sig3K);
    b[11] = static_cast<uint8_t>(Bit(s.sig3L, 0) | Bit(s.sig3M, 1));
}

void UnpackType3(const uint8_t* b, Sig3Settings& s) {
    for (int k = 0; k < 9; ++k) s.sig3Values[k] = b[k];
    s.sig3J = b[9];
    s.sig3K = b[10];
    s.sig3L = Has(b[11], 0);
    s.sig3M = Has(b[11], 1);
}

void PackType4(uint8_t* b, const Sig4Settings& s) {
    // The three 16-bit values are stored high byte first: 5421 is 0x152D and becomes 0x15, 0x2D.
    b[0] = static_cast<uint8_t>(s.sig4A >> 8);
    b[1] = Low(s.sig4A);
    b[2] = static_cast<uint8_t>(s.sig4B >> 8);
    b[3] = Low(s.sig4B);
    b[4] = static_cast<uint8_t>(s.sig4C >> 8);
    b[5] = Low(s.sig4C);
    b[6] = Low(s.sig4D);
    // The mask keeps sig4M out of bit 7, which belongs to sig4I: 100 with sig4I set gives 0xE4.
    b[7] = static_cast<uint8_t>(Bit(s.sig4I, 7) | (s.sig4M & 0x7F));
    b[8] = Nibbles(s.sig4F, s.sig4E);
    b[9] = static_cast<uint8_t>(Bit(s.sig4G, 2) | Bit(s.sig4H, 6) | Bit(s.sig4J, 3));
    // The radio wants one of the two bits set either way.
    b[13] = static_cast<uint8_t>((s.sig4K ? 0x40 : 0x20) | Bit(s.sig4L, 4));
}

void UnpackType4(const uint8_t* b, Sig4Settings& s) {
    s.sig4A = static_cast<uint16_t>(b[0] << 8 | b[1]);
    s.sig4B = static_cast<uint16_t>(b[2] << 8 | b[3]);
    s.sig4C = static_cast<uint16_t>(b[4] << 8 | b[5]);
    s.sig4D = b[6];
    s.sig4F = b[8] / 16;
    s.sig4E = b[8] % 16;
    s.sig4G = Has(b[9], 2);
    s.sig4H = Has(b[9], 6);
    s.sig4I = Has(b[7], 7);
    s.sig4J = Has(b[9], 3);
    // Counts as set only for bit 6 without bit 5. Both bits or neither read as 0, which PackType4
    // writes back as bit 5 alone.
    s.sig4K = (Has(b[13], 6) && !Has(b[13], 5)) ? 1 : 0;
    s.sig4L = Has(b[13], 4);
    s.sig4M = b[7] & 0x7F;
}

}  // namespace

namespace {

// Accessors for the table, each built from two member pointers: the area within the radio-wide
// record, then the field within the area. The index is ignored for single values and is there so
// that the signature matches numberAt and flagAt.
template <auto Area, auto Member>
uint16_t* Number(Codeplug& cp, int) { return &(cp.radioWide.*Area.*Member); }
template <auto Area, auto Member>
uint8_t* Flag(Codeplug& cp, int) { return &(cp.radioWide.*Area.*Member); }
// The list form; the index is not checked, so the caller keeps it within 0..count-1.
template <auto Area, auto Member>
uint16_t* NumberIn(Codeplug& cp, int i) { return &(cp.radioWide.*Area.*Member)[static_cast<std::size_t>(i)]; }
template <auto Area, auto Member>
uint8_t* FlagIn(Codeplug& cp, int i) { return &(cp.radioWide.*Area.*Member)[static_cast<std::size_t>(i)]; }

constexpr auto S1 = &RadioWideRecord::sig1;
constexpr auto S2 = &RadioWideRecord::sig2;
constexpr auto S3 = &RadioWideRecord::sig3;
constexpr auto S4 = &RadioWideRecord::sig4;

// The ranges are what the block's packing keeps: a nibble 15, a byte 255,
// a BCD byte 99, four BCD digits 9999, the seven low bits 127.
constexpr std::array<SignallingSetting, 8 + 11 + 5 + 13> kSettings{{
    {1, "sig1A", 1, false, 15, nullptr, Number<S1, &Sig1Settings::sig1A>},
    {1, "sig1B", 1, false, 15, nullptr, Number<S1, &Sig1Settings::sig1B>},
    {1, "sig1C", 1, false, 255, nullptr, Number<S1, &Sig1Settings::sig1C>},
    {1, "sig1D", 1, false, 9999, nullptr, Number<S1, &Sig1Settings::sig1D>},
    {1, "sig1E", 1, false, 9, nullptr, Number<S1, &Sig1Settings::sig1E>},
    {1, "sig1F", 1, false, 99, nullptr, Number<S1, &Sig1Settings::sig1F>},
    {1, "sig1G", 1, true, 1, Flag<S1, &Sig1Settings::sig1G>, nullptr},
    {1, "sig1H", 1, true, 1, Flag<S1, &Sig1Settings::sig1H>, nullptr},
    {2, "sig2Flags", 8, true, 1, FlagIn<S2, &Sig2Settings::sig2Flags>, nullptr},
    {2, "sig2Low", 8, false, 15, nullptr, NumberIn<S2, &Sig2Settings::sig2Low>},
    {2, "sig2High", 8, false, 15, nullptr, NumberIn<S2, &Sig2Settings::sig2High>},
    {2, "sig2P", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2P>},
    {2, "sig2Q", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2Q>},
    {2, "sig2R", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2R>},
    {2, "sig2S", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2S>},
    {2, "sig2T", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2T>},
    {2, "sig2U", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2U>},
    {2, "sig2V", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2V>},
    {2, "sig2W", 1, false, 15, nullptr, Number<S2, &Sig2Settings::sig2W>},
    {3, "sig3Values", 9, false, 255, nullptr, NumberIn<S3, &Sig3Settings::sig3Values>},
    {3, "sig3J", 1, false, 255, nullptr, Number<S3, &Sig3Settings::sig3J>},
    {3, "sig3K", 1, false, 255, nullptr, Number<S3, &Sig3Settings::sig3K>},
    {3, "sig3L", 1, true, 1, Flag<S3, &Sig3Settings::sig3L>, nullptr},
    {3, "sig3M", 1, true, 1, Flag<S3, &Sig3Settings::sig3M>, nullptr},
    {4, "sig4A", 1, false, 65535, nullptr, Number<S4, &Sig4Settings::sig4A>},
    {4, "sig4B", 1, false, 65535, nullptr, Number<S4, &Sig4Settings::sig4B>},
    {4, "sig4C", 1, false, 65535, nullptr, Number<S4, &Sig4Settings::sig4C>},
    {4, "sig4D", 1, false, 255, nullptr, Number<S4, &Sig4Settings::sig4D>},
    {4, "sig4E", 1, false, 15, nullptr, Number<S4, &Sig4Settings::sig4E>},
    {4, "sig4F", 1, false, 15, nullptr, Number<S4, &Sig4Settings::sig4F>},
    {4, "sig4G", 1, true, 1, Flag<S4, &Sig4Settings::sig4G>, nullptr},
    {4, "sig4H", 1, true, 1, Flag<S4, &Sig4Settings::sig4H>, nullptr},
    {4, "sig4I", 1, true, 1, Flag<S4, &Sig4Settings::sig4I>, nullptr},
    {4, "sig4J", 1, true, 1, Flag<S4, &Sig4Settings::sig4J>, nullptr},
    {4, "sig4K", 1, true, 1, Flag<S4, &Sig4Settings::sig4K>, nullptr},
    {4, "sig4L", 1, true, 1, Flag<S4, &Sig4Settings::sig4L>, nullptr},
    {4, "sig4M", 1, false, 127, nullptr, Number<S4, &Sig4Settings::sig4M>},
}};

}  // namespace

// Finds the first entry of the type and runs on while the type stays the same, so the table must
// keep each type's entries together. Type 2 starts at entry 8 and ends before 19. A type without
// entries leaves both bounds at the table's end and gives an empty span.
std::span<const SignallingSetting> SignallingSettings(uint8_t type) {
    std::size_t first = 0;
    while (first < kSettings.size() && kSettings[first].type != type) ++first;
    std::size_t end = first;
    while (end < kSettings.size() && kSettings[end].type == type) ++end;
    // The span looks into the static table, so it stays valid after the call.
    return std::span<const SignallingSetting>(kSettings).subspan(first, end - first);
}

// No type is asked for because the keys are unique across the whole table; the match is exact.
const SignallingSetting* FindSignallingSetting(std::string_view key) {
    for (const SignallingSetting& s : kSettings)
        if (s.key == key) return &s;
    return nullptr;
}

long SignallingValue(const Codeplug& cp, const SignallingSetting& s, int i) {
    Codeplug& c = const_cast<Codeplug&>(cp);  // the accessors only point
    // The flag decides which accessor is called, as the other one is null in the table.
    return s.flag ? static_cast<long>(*s.flagAt(c, i)) : static_cast<long>(*s.numberAt(c, i));
}


// Fields not assigned here keep the zero of the empty braces, as in the type 4 defaults below.
Sig3Settings DefaultSig3Settings() {
    Sig3Settings s{};
    s.sig3Values[0] = 5;
    s.sig3J = 4;
    s.sig3M = 1;
    return s;
}

Sig4Settings DefaultSig4Settings() {
    Sig4Settings s{};
    s.sig4A = 5421;
    s.sig4B = 2152;
    s.sig4E = 4;
    s.sig4F = 4;
    return s;
}

// cp is not const because the case without signalling also changes the mode extras, and that
// change stays in the record after encoding.
void EncodeSignallingBlock(Codeplug& cp, uint8_t* image, int start) {
    uint8_t* b = image + start;
    const uint8_t type = cp.signallingType;
    if (type < 1 || type > 4) {
        // Type 0 (and any value the editor should never have left) means no
        // signalling: an erased block, and no per-mode signalling value.
        std::memset(b, 0xFF, kBlockLength);
        for (ModeExtra& e : cp.radioWide.modeExtras) e.extra12 = 255;
        return;
    }
    // The packers skip bytes and PackType2 ORs into byte 13, so whatever the image held before
    // must go first.
    std::memset(b, 0, kBlockLength);
    switch (type) {
        // The tag is what lets SignallingTypeFromTag find the same type when the image is read
        // again.
        case 1: PackType1(b, cp.radioWide.sig1); b[kTagByte] = kSig1Tag; break;
        case 2: PackType2(b, cp.radioWide.sig2); b[kTagByte] = kSig2Tag; break;
        case 3: PackType3(b, cp.radioWide.sig3); b[kTagByte] = kSig3Tag; break;
        // Only type 4 gets here, the check above having returned for values outside 1..4.
        default: PackType4(b, cp.radioWide.sig4); b[kTagByte] = kSig4Tag; break;
    }
}

void DecodeSignallingBlock(Codeplug& cp, const uint8_t* image, int start) {
    const uint8_t* b = image + start;
    switch (cp.signallingType) {
        case 1: UnpackType1(b, cp.radioWide.sig1); break;
        case 2: UnpackType2(b, cp.radioWide.sig2); break;
        case 3: UnpackType3(b, cp.radioWide.sig3); break;
        case 4: UnpackType4(b, cp.radioWide.sig4); break;
        default: break;
    }
    // Types 1 and 2 get no defaults: when not decoded, their areas keep what cp already held.
    if (cp.signallingType != 3) cp.radioWide.sig3 = DefaultSig3Settings();
    if (cp.signallingType != 4) cp.radioWide.sig4 = DefaultSig4Settings();
}

}  // namespace codeplug
