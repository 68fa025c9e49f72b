#include "codeplug/encoder.h"

#include <algorithm>
#include <cstring>

#include "codeplug/conversions.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/fields.h"
#include "codeplug/signalling.h"

namespace codeplug {
namespace {

// Keeps the low eight bits without reporting an overflow, so 300 would be stored as 44.
uint8_t Low(unsigned v) { return static_cast<uint8_t>(v & 0xFF); }
// Any nonzero flag counts as set, so a flag of 2 still gives exactly one bit.
uint8_t Bit(uint8_t flag, int bit) { return flag ? static_cast<uint8_t>(1u << bit) : 0; }

void WriteIdentification(uint8_t* image, int start) {
    std::memcpy(image + start, kIdentificationText.data(), kIdentificationLength);
    image[start + kIdentificationLength] = 0x00;
}

// Call this only once every byte of the range has its final value.
void Checksum(uint8_t* image, const ChecksumRange& r) {
    image[r.at] = ComputeImageChecksum(image, r.first, r.count);
}

// The three option bytes: control head class and the two-bit choice, then
// every one-bit option whose rule holds.
void WriteOptionBytes(uint8_t* image, const Codeplug& cp) {
    const RadioWideRecord& r = cp.radioWide;
    image[off::kOptionA] = static_cast<uint8_t>(r.modelClass <= 2 ? r.modelClass : 0);
    image[off::kOptionB] = r.opt33b54 == 1 ? 0x20 : r.opt33b54 == 2 ? 0x30 : 0x00;
    image[off::kOptionC] = 0;
    for (const FieldInfo& f : kFields) {
        if (!IsOptionBit(f)) continue;
        const ImagePlace& o = f.place;
        const bool written = o.rule == OptionRule::Always ||
                             (o.rule == OptionRule::ControlHeadClass0 && r.modelClass == 0) ||
                             (o.rule == OptionRule::SignallingType1 && cp.signallingType == 1);
        if (written && ((f.get(cp, 0) != 0) != o.inverted)) image[o.offset] |= Bit(1, o.bit);
    }
}

// The mode a slot is built from: slots past the mode count repeat the last
// mode.  A record with no modes (or a count the array cannot hold) still
// names a real entry.
int SourceMode(int slotNumber, int modeCount) {
    // With two modes, slot 5 gives mode 2. With no modes the minimum is 0 and the clamp raises it
    // to 1, so the callers' index m - 1 stays valid.
    return std::clamp(std::min(slotNumber, modeCount), 1, kMaxModes);
}

void EncodeSquelchPair(const Codeplug& cp, uint8_t* image, int e, uint16_t& errorWord) {
    const int at = SquelchPairOffset(e);
    std::memset(image + at, 0, off::kSquelchPairSize);
    const SquelchPair& p = cp.personality.squelchPairs[e - 1];
    const int band = cp.radioWide.bandCode;
    uint16_t rxValue = 0, txValue = 0;
    uint8_t rxBits = 0, txBits = 0;
    if (uint16_t err = EncodeSquelch(p.rxType, p.rxCode.view(), true, band, rxValue, rxBits))
        errorWord = err;
    if (uint16_t err = EncodeSquelch(p.txType, p.txCode.view(), false, band, txValue, txBits))
        errorWord = err;
    WriteWord(image, at + pair::kRxSquelch, rxValue);
    WriteWord(image, at + pair::kTxSquelch, txValue);
    image[at + pair::kFlags] =
        static_cast<uint8_t>(rxBits | txBits | Bit(cp.radioWide.pairFlags[e - 1], 7));
}

void EncodeModeSlot(const Codeplug& cp, uint8_t* image, int i, uint16_t& errorWord) {
    const int m = SourceMode(i, cp.personality.modeCount);
    const ModeEntry& mode = cp.personality.modes[m - 1];
    const ModeExtra& extra = cp.radioWide.modeExtras[m - 1];
    const int band = cp.radioWide.bandCode;
    uint8_t* s = image + ModeSlotOffset(i);

    uint16_t err = 0;
    const uint16_t rxWord = FrequencyToWord(mode.rxFrequency, band, err);
    if (err) errorWord = err;
    uint8_t flags = HarmonicFlag(mode.rxFrequency, rxWord, band) ? sqbit::kHarmonic : 0;
    WriteWord(s, slot::kRxFrequency, rxWord);
    const uint16_t txWord = FrequencyToWord(mode.txFrequency, band, err);
    if (err) errorWord = err;
    WriteWord(s, slot::kTxFrequency, txWord);

    uint16_t rxValue = 0, txValue = 0;
    uint8_t rxBits = 0, txBits = 0;
    if ((err = EncodeSquelch(mode.rxSquelchType, mode.rxCode.view(), true, band, rxValue, rxBits)))
        errorWord = err;
    if ((err = EncodeSquelch(mode.txSquelchType, mode.txCode.view(), false, band, txValue, txBits)))
        errorWord = err;
    flags = static_cast<uint8_t>(flags | rxBits | txBits);

    WriteWord(s, slot::kRxSquelch, rxValue);
    WriteWord(s, slot::kTxSquelch, txValue);
    s[slot::kSquelchFlags] = flags;
    const uint8_t bit0 = cp.radioWide.blankBoard ? cp.radioWide.opt32b2 : mode.slotFlag9b0;
    s[slot::kModeFlags] =
        static_cast<uint8_t>(Bit(mode.slotFlag9b7, 7) | Bit(extra.slotFlag9b6, 6) | Bit(bit0, 0));
    s[slot::kScanListRef] = Low(extra.scanListRef);
    s[slot::kExtra11] = Low(extra.extra11);
    s[slot::kExtra12] = Low(extra.extra12);
    s[slot::kExtra13] = Low(extra.extra13);
    s[slot::kUnused14] = 0;
    s[slot::kChecksum] = ComputeImageChecksum(s, 0, slot::kChecksummed);
}

void EncodeScanBlock(const Codeplug& cp, uint8_t* image) {
    image[off::kScanType] = 0x10;
    image[off::kScanZero] = 0;
    image[off::kScanZero + 1] = 0;
    for (int l = 1; l <= off::kScanListCount; ++l) {
        for (int k = 1; k <= off::kScanListMembers; ++k) {
            const uint16_t member = cp.radioWide.scanLists[l - 1][k - 1];
            image[ScanMemberOffset(l, k)] = member == 0 ? 0xFF : Low(member - 1u);
        }
    }
    image[off::kScanValueA] = Low(cp.radioWide.scanValueA);
    image[off::kScanValueB] = Low(cp.radioWide.scanValueB);
    Checksum(image, kScanChecksumRange);
}

}  // namespace

void FillDefaultTuningBlock(uint8_t* t, int bandCode, std::string_view model) {
    std::memset(t, 0, kTuningBlockSize);
    // The second character of the model number selects some power values. A shorter model gives a
    // null character, which matches none of them.
    const char power = model.size() >= 2 ? model[1] : '\0';
    const bool low = bandCode >= 1 && bandCode <= 4;
    const bool vhf = bandCode == 5 || bandCode == 6;
    t[tune::kBandByte] = BandByteOf(bandCode);
    t[tune::kDeviationSettings] = 136;
    t[tune::kAlignment2] = 46;
    // 70 stands unless a case below replaces it: 90 for bands 1 to 4, 40 for bands 5 and 6 with
    // '4' or bands 7 and 8 with '3'.
    t[tune::kTxPowerSet] = 70;
    if (low) t[tune::kTxPowerSet] = 90;
    else if (vhf && power == '4') t[tune::kTxPowerSet] = 40;
    else if ((bandCode == 7 || bandCode == 8) && power == '3') t[tune::kTxPowerSet] = 40;
    t[tune::kAlignment4] = 90;
    // 83 remains for bands 1 to 4, 7 and 8, and for a band code outside 1 to 10.
    uint8_t v56 = 83;
    if (vhf) v56 = power == '4' ? 64 : 52;
    else if (bandCode == 9 || bandCode == 10) v56 = 0;
    t[tune::kDriveLimit75] = t[tune::kDriveLimit100] = v56;
    t[tune::kReferenceWarp] = 102;
    t[tune::kVcoDeviation] = 30;
    t[tune::kCrystalData] = 100;
    t[tune::kCrystalData + 1] = 4;
    t[tune::kCrystalData + 2] = low ? 129 : 0;
    const BandConstants bc = BandConstantsOf(bandCode);
    WriteWord(t, tune::kBandConstants, bc.first);
    WriteWord(t, tune::kBandConstants + 2, bc.second);
}

void EncodeCodeplug(Codeplug& cp, uint8_t* image, uint16_t& errorWord, uint16_t /*unused*/) {
    errorWord = 0;
    PersonalityRecord& p = cp.personality;
    RadioWideRecord& r = cp.radioWide;

    // ---- internal area ----
    std::memset(image, 0, kInternalSize);
    WriteIdentification(image, off::kIdText);
    // The serial's ten characters as stored, whatever its length says.
    for (int i = 0; i < off::kSerialLength; ++i)
        image[off::kSerial + i] = static_cast<uint8_t>(p.serial[static_cast<std::size_t>(i)]);
    image[off::kChangeNumber] = static_cast<uint8_t>('0' + p.changeNumber / 10);
    image[off::kChangeNumber + 1] = static_cast<uint8_t>('0' + p.changeNumber % 10);
    image[off::kValue31] = Low(r.value31);
    WriteOptionBytes(image, cp);
    image[off::kFixedFF] = 0xFF;
    image[off::kFixed00] = 0x00;
    // The mode area holds 99 slots whatever the records say.
    const int slotCount =
        std::min<int>(std::max<int>(p.modeCount, r.minSlots), off::kMaxModeSlots);
    image[off::kModeCount] = static_cast<uint8_t>(std::max(slotCount, 0));
    WriteWord(image, off::kOptionWord, r.opt32b2 ? 0x7E68 : 0xE000);
    WriteWord(image, off::kFixedWordE000, 0xE000);
    WriteWord(image, off::kFixedWord0000, 0x0000);
    bool notFound = false;
    image[off::kModelCode] = FindModelCode(p.model.view(), r.bandCode, notFound);
    if (notFound) errorWord = kErrRadioNotSupported;
    image[off::kZeroBeforeMobChecksum] = 0;
    Checksum(image, kMobChecksumRange);
    std::memset(image + off::kZerosAfterMobChecksum, 0, off::kZerosAfterMobChecksumLength);

    if (r.blankBoard) FillDefaultTuningBlock(r.tuningBlock.data(), r.bandCode, p.model.view());
    r.tuningBlock[tune::kBandByte] = BandByteOf(r.bandCode);
    std::copy(r.tuningBlock.begin(), r.tuningBlock.end(), image + off::kTuningBlock);
    Checksum(image, kTuning1ChecksumRange);
    Checksum(image, kTuning2ChecksumRange);

    for (int e = 1; e <= off::kSquelchPairCount; ++e)
        if (errorWord == 0) EncodeSquelchPair(cp, image, e, errorWord);

    EncodeSignallingBlock(cp, image, off::kSignallingBlock);
    Checksum(image, kPairChecksumRange);
    image[off::kFixed01] = 0x01;

    if (errorWord != 0) return;

    // ---- external area ----
    WriteIdentification(image, off::kExtIdText);
    image[off::kValue531] = Low(r.value531);
    image[off::kValue532] = Low(r.value532);
    image[off::kValue533] = Low(r.value533);
    image[off::kExtZero534] = 0;
    image[off::kExtZero534 + 1] = 0;
    Checksum(image, kExtChecksumRange);

    for (int i = 1; i <= slotCount; ++i)
        if (errorWord == 0) EncodeModeSlot(cp, image, i, errorWord);

    EncodeScanBlock(cp, image);
}

}  // namespace codeplug
