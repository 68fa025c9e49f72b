// A codeplug image written byte by byte from the image layout, not by the
// program's encoder: a K83R5WJP4C (model code 91, VHF range 2, control
// head class 1) with four modes that use every squelch type in both
// directions, a 6.25 kHz channel off the 100 Hz grid, the reference
// harmonic flag, every mode flag and value, squelch pairs of every type,
// scan lists and signalling type 3.  Every byte is the one the encoder
// writes for that codeplug, so an export and import of it must give these
// very bytes back.  The checksums are summed here, by the test's own code.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace handmade {

using Bytes = std::vector<uint8_t>;

inline uint8_t Checksum(const Bytes& b, int first, int count) {
    unsigned sum = 0;
    for (int i = first; i < first + count; ++i) sum += b[static_cast<size_t>(i)];
    return static_cast<uint8_t>((256 - sum % 256) % 256);
}

inline void Word(Bytes& b, int at, uint16_t w) {
    b[static_cast<size_t>(at)] = static_cast<uint8_t>(w >> 8);
    b[static_cast<size_t>(at) + 1] = static_cast<uint8_t>(w & 0xFF);
}

struct Slot {
    uint16_t rx, tx, rxSquelch, txSquelch;
    uint8_t flags, byte9, scanList, b11, b12, b13;
};

// Squelch values: DKT 023 = 0x13, 031 = 0x19, 754 = 0x1EC; TKT 67.0 Hz is
// 486000 / 67.0 = 7254 receiving and 243000 / 67.0 = 3627 sending, 100.0
// Hz receiving 4860.  Frequency words on VHF (base 136 MHz): 155.00625 is
// 0x8000 + 3041, 160.000 is 4800 on the 5 kHz step, 155.520 is 3904,
// 162.0125 is 0x8000 + 4162.
constexpr Slot kSlots[4] = {
    // rx TKT 67.0, tx TKT 67.0; byte 9 bits 7 and 0
    {0x8BE1, 0x8BE1, 7254, 3627, 0x04 | 0x01, 0x81, 1, 10, 255, 1},
    // rx DKT 023 (on VHF with the receive polarity bit), tx blank and CSQ
    {0x12C0, 0xFFFF, 0x13, 0, 0x08 | 0x20, 0x40, 0, 20, 0, 2},
    // rx INV.DKT 754, tx DKT 031; 155.520 MHz = 80 x 1.944 MHz: harmonic flag
    {0x0F40, 0x0F40, 0x1EC, 0x19, 0x08 | 0x02 | 0x10 | 0x40, 0x00, 32, 30, 127, 3},
    // rx CSQ, tx INV.DKT 023
    {0x9042, 0x9042, 0, 0x13, 0x02, 0xC1, 5, 40, 3, 4},
};

inline Bytes Image() {
    Bytes b(2560, 0xFF);
    const char id[] = "(C) VORANTEK 1990.";
    // Internal area: zeros first, as the encoder writes it.
    std::memset(b.data(), 0, 512);
    std::memcpy(b.data(), id, 18);
    std::memcpy(b.data() + 19, "7761234567", 10);
    b[29] = '0';
    b[30] = '7';
    b[31] = 0x05;
    b[32] = 0x01 | 0x08 | 0x20 | 0x40;  // class 1, options 32.3, 32.5, 32.6
    b[33] = 0x01 | 0x08 | 0x20 | 0x40;  // 33.0, 33.3 clear (bit set), 33.5-4 = 10, 33.6
    b[34] = 0x01 | 0x02 | 0x08 | 0x80;
    b[35] = 0xFF;
    b[37] = 4;
    Word(b, 38, 0x7E68);  // model code 40 or more
    Word(b, 40, 0xE000);
    b[44] = 91;
    b[46] = Checksum(b, 0, 46);
    // Tuning block: band byte 76 (VHF range 2), values, band constants 425
    // and 340, two checksums.
    b[59] = 76;
    for (int i = 60; i < 127; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
    b[127] = Checksum(b, 59, 68);
    for (int i = 128; i < 132; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 3);
    Word(b, 132, 425);
    Word(b, 134, 340);
    for (int i = 136; i < 140; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(i - 100);
    b[140] = Checksum(b, 128, 12);
    // Squelch pairs: rx DKT 023 / tx TKT 67.0; rx INV.DKT 754 / tx DKT
    // 031, flag; rx TKT 100.0 / CSQ; CSQ / tx INV.DKT 754, flag; four CSQ,
    // the last with its flag.
    const struct {
        uint16_t rx, tx;
        uint8_t flags;
    } pairs[8] = {{0x13, 3627, 0x28 | 0x01}, {0x1EC, 0x19, 0x08 | 0x12 | 0x80}, {4860, 0, 0x04},
                  {0, 0x1EC, 0x02 | 0x80},    {0, 0, 0},                        {0, 0, 0},
                  {0, 0, 0},                  {0, 0, 0x80}};
    for (int e = 0; e < 8; ++e) {
        Word(b, 141 + 5 * e, pairs[e].rx);
        Word(b, 143 + 5 * e, pairs[e].tx);
        b[static_cast<size_t>(145 + 5 * e)] = pairs[e].flags;
    }
    // Signalling type 3: nine values, J, K, flags L and M, tag 42.
    const uint8_t sig[19] = {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x03, 0, 0, 0, 0, 0, 0, 42};
    std::memcpy(b.data() + 181, sig, 19);
    b[394] = Checksum(b, 141, 253);
    b[509] = 0x01;
    // External area: bytes 536-566 are never written (they stay 0xFF).
    std::memcpy(b.data() + 512, id, 18);
    b[530] = 0;
    b[531] = 0x11;
    b[532] = 0x22;
    b[533] = 0x33;
    b[534] = b[535] = 0;
    b[567] = Checksum(b, 512, 55);
    for (int m = 0; m < 4; ++m) {
        const int at = 568 + 16 * m;
        const Slot& s = kSlots[m];
        Word(b, at, s.rx);
        Word(b, at + 2, s.tx);
        Word(b, at + 4, s.rxSquelch);
        Word(b, at + 6, s.txSquelch);
        b[static_cast<size_t>(at + 8)] = s.flags;
        b[static_cast<size_t>(at + 9)] = s.byte9;
        b[static_cast<size_t>(at + 10)] = s.scanList;
        b[static_cast<size_t>(at + 11)] = s.b11;
        b[static_cast<size_t>(at + 12)] = s.b12;
        b[static_cast<size_t>(at + 13)] = s.b13;
        b[static_cast<size_t>(at + 14)] = 0;
        b[static_cast<size_t>(at + 15)] = Checksum(b, at, 15);
    }
    // Scan block: list 1 = modes 1, 3; list 2 = 4, 2, 1; list 34 = 2.
    b[2152] = 0x10;
    b[2153] = b[2154] = 0;
    std::memset(b.data() + 2155, 0xFF, 272);
    b[2155] = 0;
    b[2156] = 2;
    b[2163] = 3;
    b[2164] = 1;
    b[2165] = 0;
    b[2155 + 33 * 8] = 1;
    b[2427] = 7;
    b[2428] = 9;
    b[2429] = Checksum(b, 2152, 259);
    return b;
}

}  // namespace handmade
