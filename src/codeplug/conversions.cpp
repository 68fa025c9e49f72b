#include "codeplug/conversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "codeplug/image.h"

namespace codeplug {
namespace {

constexpr std::array<KtCode, kKtCodeCount> kKtCodes{{
    {"XZ", 670},  {"WZ", 693},  {"XA", 719},  {"WA", 744},  {"XB", 770},  {"WB", 797},
    {"YZ", 825},  {"YA", 854},  {"YB", 885},  {"ZZ", 915},  {"ZA", 948},  {"ZB", 974},
    {"1Z", 1000}, {"1A", 1035}, {"1B", 1072}, {"2Z", 1109}, {"2A", 1148}, {"2B", 1188},
    {"3Z", 1230}, {"3A", 1273}, {"3B", 1318}, {"4Z", 1365}, {"4A", 1413}, {"4B", 1462},
    {"5Z", 1514}, {"5A", 1567}, {"5B", 1622}, {"6Z", 1679}, {"6A", 1738}, {"6B", 1799},
    {"7Z", 1862}, {"7A", 1928}, {"M1", 2035}, {"8Z", 2065}, {"M2", 2107}, {"M3", 2181},
    {"M4", 2257}, {"9Z", 2291}, {"M5", 2336}, {"M6", 2418}, {"M7", 2503},
}};

constexpr std::array<int16_t, kDktCodeCount> kDktCodes{
    23,  25,  26,  31,  32,  43,  47,  51,  54,  65,  71,  72,  73,  74,  114, 115, 116,
    125, 131, 132, 134, 143, 152, 155, 156, 162, 165, 172, 174, 205, 223, 226, 243, 244,
    245, 251, 261, 263, 265, 271, 306, 311, 315, 331, 343, 346, 351, 364, 365, 371, 411,
    412, 413, 423, 431, 432, 445, 464, 465, 466, 503, 506, 516, 532, 546, 565, 606, 612,
    624, 627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};

constexpr float kRxToneConstant = 486000.0f;
constexpr float kTxToneConstant = 243000.0f;

// A code character counts as its digit for "1".."9" and as 0 otherwise
// (blanks, "0", letters, a missing character).
int CodeDigit(std::string_view code, std::size_t i) {
    if (i >= code.size()) return 0;
    const char c = code[i];
    return c >= '1' && c <= '9' ? c - '0' : 0;
}

}  // namespace

uint16_t FrequencyToWord(float kHz, int bandCode, uint16_t& error) {
    error = 0;
    const float f = kHz / 1000.0f;  // MHz, held in single precision as always
    if (f == 0.0f) return kBlankFrequencyWord;
    // The product is taken in the maths unit's wider precision: in single
    // precision 512.03 MHz would land half a step off its 100 Hz grid.
    // Frequencies come from the editor and from files; one that no 32-bit
    // grid value can hold is simply not a radio frequency.
    const double scaled = static_cast<double>(f) * 10000.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 2.0e9) {
        error = kErrBadFrequency;
        return kBlankFrequencyWord;
    }
    int64_t hz = int64_t(std::lround(scaled)) * 100;  // on the 100 Hz grid
    bool step625 = false;
    if (hz % 5000 != 0) {
        step625 = true;
        if (hz % 6250 != 0) {
            // Half the 6.25 kHz channels (155.00625 MHz) lie off the 100 Hz
            // grid; a radio holds them, so they are taken at the exact value
            // rather than refused.
            const int64_t exact = std::llround(static_cast<double>(kHz) * 1000.0);
            if (exact % 6250 == 0 && exact % 5000 != 0)
                hz = exact;
            else
                error = kErrBadFrequency;
        }
    }
    const int32_t base = FrequencyBaseHz(bandCode, step625);
    if (base < 0) {
        error = kErrBadBand;
        return kBlankFrequencyWord;
    }
    const int64_t step = FrequencyStepHz(step625);
    const int64_t diff = hz - base;
    // Below the base, or beyond the 15-bit channel number (and channel
    // 0x7FFF on the 6.25 kHz raster would read back as the blank word), the
    // radio cannot store the frequency at all.
    if (diff < 0 || diff / step > 0x7FFF || (step625 && diff / step == 0x7FFF)) {
        error = kErrBadFrequency;
        return kBlankFrequencyWord;
    }
    return MakeFrequencyWord(step625, static_cast<uint16_t>(diff / step));
}

float WordToFrequency(uint16_t word, int bandCode) {
    if (FrequencyWordIsBlank(word)) return 0.0f;
    const bool s = FrequencyWordIs625(word);
    const int32_t base = FrequencyBaseHz(bandCode, s);
    if (base < 0) return 0.0f;
    const double stepKHz = FrequencyStepHz(s) / 1000.0;
    const double mhz = base / 1.0e6 + FrequencyWordChannel(word) * stepKHz / 1000.0;
    return static_cast<float>(mhz * 1000.0);
}

std::string FrequencyTextAtStep(float kHz, int bandCode) {
    if (!(kHz > 0.0f) || !std::isfinite(kHz)) return "";
    int64_t hz = std::llround(static_cast<double>(kHz) * 1000.0);
    // The channel the radio's word holds, where it holds one.
    uint16_t error = 0;
    const uint16_t word = FrequencyToWord(kHz, bandCode, error);
    if (error == 0 && !FrequencyWordIsBlank(word)) {
        const int64_t channel = FrequencyWordHz(word, bandCode);
        if (channel > 0) hz = channel;
    }
    const int decimals = hz % 100 == 0 ? 4 : hz % 10 == 0 ? 5 : 6;
    const int64_t unit = decimals == 4 ? 100 : decimals == 5 ? 10 : 1;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%lld.%0*lld", static_cast<long long>(hz / 1000000), decimals,
                  static_cast<long long>((hz % 1000000) / unit));
    return buf;
}

uint16_t ParseFrequencyAtStep(std::string_view text, int bandCode, float& kHz) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (bandCode < 1 || bandCode > 10) return kErrBadBand;
    if (text.empty()) {
        kHz = 0.0f;
        return 0;
    }
    // MHz with at most four digits before the point and six after it: the
    // value in Hz, exactly.
    int64_t whole = 0, frac = 0;
    int intDigits = 0, fracDigits = 0;
    std::size_t i = 0;
    // The digits are counted to the end, but only the first four go into the
    // value: a longer number is refused below, and its twentieth digit must
    // not overflow the sum on the way there.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++intDigits)
        if (intDigits < 4) whole = whole * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (fracDigits == 6) {
                if (text[i] != '0') return kErrBadFrequency;
                continue;
            }
            frac = frac * 10 + (text[i] - '0');
            ++fracDigits;
        }
    }
    if (i != text.size() || intDigits > 4 || intDigits + fracDigits == 0) return kErrBadFrequency;
    for (; fracDigits < 6; ++fracDigits) frac *= 10;
    const int64_t hz = whole * 1000000 + frac;
    if (hz == 0) {
        kHz = 0.0f;
        return 0;
    }
    if (hz % 5000 != 0 && hz % 6250 != 0) return kErrBadFrequency;
    uint16_t error = 0;
    const uint16_t word = FrequencyToWord(static_cast<float>(hz / 1000.0), bandCode, error);
    if (error != 0) return error;
    // Held as the word reads back, so that an encoded and decoded codeplug
    // holds the very same value.
    if (FrequencyWordHz(word, bandCode) != hz) return kErrBadFrequency;
    kHz = WordToFrequency(word, bandCode);
    return 0;
}

bool HarmonicFlag(float rxKHz, uint16_t word, int bandCode) {
    const float f = rxKHz / 1000.0f;
    if (!(f > 0.0f) || FrequencyWordIsBlank(word)) return false;
    const int64_t F = FrequencyWordHz(word, bandCode);
    if (F < 0) return false;
    int64_t D;
    if (f >= 22.5f && f <= 50.0f)
        D = 10000;
    else if (f >= 136.0f && f <= 174.0f)
        D = 15000;
    else if (f >= 403.0f && f <= 520.0f)
        D = 12500;
    else
        return false;
    const int64_t Q = F / 1944000;
    return F - D - Q * 1944194 <= 0 || (Q + 1) * 1943806 - (F + D) <= 0;
}

uint16_t ToneToDivider(std::string_view code, bool receive) {
    int v = 1000 * CodeDigit(code, 0) + 100 * CodeDigit(code, 1) + 10 * CodeDigit(code, 2) +
            CodeDigit(code, 3);
    // DividerToTone writes a tone of 1000 Hz or more as five digits
    // ("10000"); read as four they would come back ten times too low, so a
    // code of five digits counts all five.
    if (code.size() == 5 && std::all_of(code.begin(), code.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        v = v * 10 + CodeDigit(code, 4);
    if (v < 200) return 0;
    const float k = receive ? kRxToneConstant : kTxToneConstant;
    return static_cast<uint16_t>(std::lround(k / (static_cast<float>(v) / 10.0f)));
}

CodeText DividerToTone(uint16_t value, bool receive) {
    long t = 0;
    if (value != 0 && value <= 0x7FFF) {
        const float k = receive ? kRxToneConstant : kTxToneConstant;
        const float hz = k / static_cast<float>(value);
        t = std::lround(hz * 10.0f);
        if (t >= 32000) t = 0;
    }
    // The divider loses a tenth now and then; a tone next to a standard one
    // is the standard one.
    PString<2> kt;
    if (!ToneToKtCode(static_cast<int>(t), kt)) {
        if (ToneToKtCode(static_cast<int>(t - 1), kt))
            t -= 1;
        else if (ToneToKtCode(static_cast<int>(t + 1), kt))
            t += 1;
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "%4ld", t);
    return CodeText(buf);
}

uint16_t DktToValue(std::string_view code) {
    return static_cast<uint16_t>(64 * CodeDigit(code, 0) + 8 * CodeDigit(code, 1) +
                                 CodeDigit(code, 2));
}

CodeText ValueToDkt(uint16_t value) {
    const unsigned v = value & 0x1FFu;
    const char buf[5] = {char('0' + ((v >> 6) & 7)), char('0' + ((v >> 3) & 7)),
                         char('0' + (v & 7)), ' ', 0};
    return CodeText(std::string_view(buf, 4));
}

bool KtCodeToTone(std::string_view code, uint16_t& tone) {
    for (const KtCode& e : kKtCodes) {
        if (code == std::string_view(e.code, 2)) {
            tone = e.tone;
            return true;
        }
    }
    return false;
}

bool ToneToKtCode(int tone, PString<2>& code) {
    for (const KtCode& e : kKtCodes) {
        if (e.tone == tone) {
            code = std::string_view(e.code, 2);
            return true;
        }
    }
    return false;
}

const KtCode& KtCodeAt(int i) {
    if (i < 0) i = 0;
    if (i >= kKtCodeCount) i = kKtCodeCount - 1;
    return kKtCodes[static_cast<std::size_t>(i)];
}

int DktCodeIsValid(int16_t code) {
    if (code < 23 || code > 754) return 0;
    for (int16_t c : kDktCodes)
        if (c == code) return 1;
    return 0;
}

uint16_t EncodeSquelch(uint8_t type, std::string_view code, bool receive, int bandCode,
                       uint16_t& value, uint8_t& bits) {
    value = 0;
    bits = 0;
    const bool uhf = bandCode >= 7 && bandCode <= 10;
    switch (type) {
        case squelch::kDkt:
            value = DktToValue(code);
            if (value > 0) {
                if (receive)
                    bits = static_cast<uint8_t>(sqbit::kRxDkt | (uhf ? 0 : sqbit::kRxPolarity));
                else
                    bits = sqbit::kTxDkt | sqbit::kTxPolarity;
            }
            return 0;
        case squelch::kInvDkt:
            value = DktToValue(code);
            if (value > 0) {
                if (receive)
                    bits = static_cast<uint8_t>(sqbit::kRxDkt | (uhf ? sqbit::kRxPolarity : 0));
                else
                    bits = sqbit::kTxDkt;
            }
            return 0;
        case squelch::kTkt:
            value = ToneToDivider(code, receive);
            if (value > 0) bits = receive ? sqbit::kRxTkt : sqbit::kTxTkt;
            return 0;
        case squelch::kCsq:
            return 0;
        default:
            return receive ? kErrRxSquelchType : kErrTxSquelchType;
    }
}

void DecodeSquelch(uint8_t flags, uint16_t value, bool receive, uint8_t polarityRef,
                   uint8_t& type, CodeText& code) {
    const uint8_t tktBit = receive ? sqbit::kRxTkt : sqbit::kTxTkt;
    const uint8_t dktBit = receive ? sqbit::kRxDkt : sqbit::kTxDkt;
    const uint8_t polBit = receive ? sqbit::kRxPolarity : sqbit::kTxPolarity;
    type = squelch::kCsq;
    code.Clear();
    if (flags & tktBit) {
        type = squelch::kTkt;
        code = DividerToTone(value, receive);
    }
    if (flags & dktBit) {  // DKT wins over TKT
        const uint8_t pol = (flags & polBit) ? 1 : 0;
        type = pol != (polarityRef ? 1 : 0) ? squelch::kDkt : squelch::kInvDkt;
        code = ValueToDkt(value);
    }
}

}  // namespace codeplug
