// Frequencies and squelch codes between the forms the technician reads (kHz
// as a single-precision real, short code texts) and the forms the radio
// keeps (frequency words, 16-bit squelch values, flag bits).  The arithmetic
// is single precision where the radio's own software used it, so that a
// frequency rounds exactly as it always has.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/radio_error.h"  // the error numbers (90, 92, 93, 94)
#include "codeplug/records.h"
#include "base/pstring.h"

namespace codeplug {

// kHz -> frequency word.  error := 0, or 90 for a frequency on neither the
// 5 kHz nor the 6.25 kHz raster (taken on the 100 Hz grid, and exactly for
// a 6.25 kHz channel off that grid; the word is still made on the 6.25 kHz
// raster), 90 also for a frequency the word cannot hold
// (below the band's base or more than 32767 channels above it; the word is
// then 0xFFFF), 92 for a band code outside 1..10 (word 0xFFFF).  0 kHz is
// blank: 0xFFFF, no error.
uint16_t FrequencyToWord(float kHz, int bandCode, uint16_t& error);

// A frequency at the channel step of its band, in MHz with the digits the
// channel needs and at least four decimals ("155.0250", "155.00625"); ""
// for a blank frequency.  ParseFrequencyAtStep reads that form back (and
// any MHz text with up to six decimals) into the kHz the radio's word
// gives back: error 0, 90 for text that is not a number or not a channel
// the band's word can hold, 92 for a band code outside 1..10.  Blank ("" or
// 0) gives 0 kHz.  Neither looks at the band limits of a model.
std::string FrequencyTextAtStep(float kHz, int bandCode);
uint16_t ParseFrequencyAtStep(std::string_view text, int bandCode, float& kHz);

// Frequency word -> kHz (0 for the blank word, and for a band code outside
// 1..10).
float WordToFrequency(uint16_t word, int bandCode);

// The reference-harmonic flag of a receive frequency (slot byte 8 bit 6):
// set when the window around the frequency the word stands for comes within
// about 0.01 % of a multiple of 1.944 MHz.
bool HarmonicFlag(float rxKHz, uint16_t word, int bandCode);

// Tone code text (tenths of Hz, " 670") <-> tone divider.  A tone of
// 1000 Hz or more is written, and read, as five digits ("10000").
uint16_t ToneToDivider(std::string_view code, bool receive);
CodeText DividerToTone(uint16_t value, bool receive);

// DKT code text ("031") <-> 9-bit value; ValueToDkt writes "031 ".
uint16_t DktToValue(std::string_view code);
CodeText ValueToDkt(uint16_t value);

// The KT code table (41 standard tones), exact matches only.
constexpr int kKtCodeCount = 41;
bool KtCodeToTone(std::string_view code, uint16_t& tone);
bool ToneToKtCode(int tone, PString<2>& code);
// Entry i (0..40) of the table, in ascending order of tone.
struct KtCode {
    char code[3];
    uint16_t tone;
};
const KtCode& KtCodeAt(int i);

// 1 when the number (three octal digits read as decimal: 023 -> 23) is one
// of the 83 valid DKT codes, else 0.
constexpr int kDktCodeCount = 83;
int DktCodeIsValid(int16_t code);

// One direction's squelch type and code -> 16-bit value and flag bits
// (sqbit::* in image.h).  Returns 0, or 93 (receive) / 94 (transmit) for a
// type outside 1..4 (value 0, no bits).
uint16_t EncodeSquelch(uint8_t type, std::string_view code, bool receive, int bandCode,
                       uint16_t& value, uint8_t& bits);
// Flag bits and value -> type and code of one direction.  polarityRef is the
// direction's DKT polarity reference (receive: 1 for band codes 7..10, else
// 0; transmit: 0).
void DecodeSquelch(uint8_t flags, uint16_t value, bool receive, uint8_t polarityRef,
                   uint8_t& type, CodeText& code);

}  // namespace codeplug
