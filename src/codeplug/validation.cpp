/*
 * Takes a codeplug image apart into the decoded records and collects what looks wrong with it on
 * the way. DecodeImage zeroes the target, then runs the internal area before the external one,
 * because mode slots need the band code and slot count that the internal pass stores. Mismatched
 * texts, checksums and band data become findings and decoding continues; only an unknown model
 * code stops it, through errorWord.
 */
#include "codeplug/validation.h"

#include <algorithm>
#include <cstdio>

#include "codeplug/conversions.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/fields.h"
#include "codeplug/records.h"
#include "codeplug/signalling.h"

namespace codeplug {
namespace {

// A finding goes into the list, and the pass goes on.
void Warn(WarningList* findings, Finding f, const Str41& line1, const Str41& line2, int mode = 0) {
    // A null list is allowed: the checks still run and their findings are dropped.
    if (findings) findings->Add(f, mode, line1, line2);
}

uint8_t Bit(uint8_t byte, int bit) { return (byte >> bit) & 1; }
bool IsUhf(int bandCode) { return bandCode >= 7 && bandCode <= 10; }

// Image byte 37 counts the slots; the mode area holds 99, so a larger count
// is a damaged image, not a reason to read past the slots.
int DecodedSlotCount(uint8_t byte37) { return std::min<int>(byte37, off::kMaxModeSlots); }

void DecodeOptionFlags(Codeplug& cp, const uint8_t* image) {
    // The field table supplies each flag's byte, bit and polarity; an inverted flag is stored as 1
    // when its image bit is 0.
    for (const FieldInfo& f : kFields)
        if (IsOptionBit(f))
            f.set(cp, 0, Bit(image[f.place.offset], f.place.bit) ^ (f.place.inverted ? 1 : 0));
    const uint8_t b54 = (image[off::kOptionB] >> 4) & 3;
    // Bits 5-4 hold 2 or 3 for the settings 1 and 2; 0 and 1 both decode as 0. A byte of 0x30
    // gives 3 and so 2.
    cp.radioWide.opt33b54 = b54 == 2 ? 1 : b54 == 3 ? 2 : 0;
}

int16_t DecodeChangeNumber(const uint8_t* image) {
    const uint8_t hi = image[off::kChangeNumber];
    const uint8_t lo = image[off::kChangeNumber + 1];
    // One character that is not a digit makes the whole number 0; '4' and '7' give 47.
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return 0;
    return static_cast<int16_t>((hi - '0') * 10 + (lo - '0'));
}

void DecodeSquelchPairs(Codeplug& cp, const uint8_t* image) {
    // Needs the band code already in cp: receive codes are decoded with reference 1 for bands
    // 7..10, transmit codes with 0.
    const uint8_t rxRef = IsUhf(cp.radioWide.bandCode) ? 1 : 0;
    for (int e = 1; e <= off::kSquelchPairCount; ++e) {
        const int at = SquelchPairOffset(e);
        SquelchPair& p = cp.personality.squelchPairs[e - 1];
        // One byte serves both directions of the pair and carries the pair's own flag in bit 7.
        const uint8_t flags = image[at + pair::kFlags];
        DecodeSquelch(flags, ReadWord(image, at + pair::kRxSquelch), true, rxRef, p.rxType,
                      p.rxCode);
        DecodeSquelch(flags, ReadWord(image, at + pair::kTxSquelch), false, 0, p.txType,
                      p.txCode);
        cp.radioWide.pairFlags[e - 1] = Bit(flags, 7);
    }
    cp.personality.squelchPairCount = kSquelchPairs;
}

// m counts from 1. The band code must be set first, since both the frequencies and the receive
// polarity depend on it.
void DecodeModeSlot(Codeplug& cp, const uint8_t* image, int m) {
    const uint8_t* s = image + ModeSlotOffset(m);
    ModeEntry& mode = cp.personality.modes[m - 1];
    ModeExtra& extra = cp.radioWide.modeExtras[m - 1];
    const int band = cp.radioWide.bandCode;
    mode.rxFrequency = WordToFrequency(ReadWord(s, slot::kRxFrequency), band);
    mode.txFrequency = WordToFrequency(ReadWord(s, slot::kTxFrequency), band);
    mode.rxPolarityRef = IsUhf(band) ? 1 : 0;
    mode.txPolarityRef = 0;
    const uint8_t flags = s[slot::kSquelchFlags];
    DecodeSquelch(flags, ReadWord(s, slot::kRxSquelch), true, mode.rxPolarityRef,
                  mode.rxSquelchType, mode.rxCode);
    DecodeSquelch(flags, ReadWord(s, slot::kTxSquelch), false, mode.txPolarityRef,
                  mode.txSquelchType, mode.txCode);
    const uint8_t modeFlags = s[slot::kModeFlags];
    mode.slotFlag9b7 = Bit(modeFlags, 7);
    extra.slotFlag9b6 = Bit(modeFlags, 6);
    mode.slotFlag9b0 = Bit(modeFlags, 0);
    const uint8_t ref = s[slot::kScanListRef];
    // A reference above 32 becomes 0 instead of being capped: 32 stays 32, 33 gives 0.
    extra.scanListRef = ref <= 32 ? ref : 0;
    extra.extra11 = s[slot::kExtra11];
    extra.extra12 = s[slot::kExtra12];
    extra.extra13 = s[slot::kExtra13];
}

void DecodeScanBlock(Codeplug& cp, const uint8_t* image) {
    for (int l = 1; l <= off::kScanListCount; ++l) {
        for (int k = 1; k <= off::kScanListMembers; ++k) {
            // Byte 0 gives mode 1 and 98 gives mode 99, while 99 and above give 0.
            const uint8_t b = image[ScanMemberOffset(l, k)];
            // A member names mode byte + 1; 0xFF is empty.  A member beyond
            // the 99 modes cannot name a mode, and is read as empty rather
            // than left for a screen to look up.
            cp.radioWide.scanLists[l - 1][k - 1] = (b == 0xFF || b >= kMaxModes) ? 0 : b + 1;
        }
    }
    cp.radioWide.scanValueA = image[off::kScanValueA];
    cp.radioWide.scanValueB = image[off::kScanValueB];
}

}  // namespace

// True means the text is bad: a character differs, or the byte after the text is not zero.
bool CheckIdentificationText(const uint8_t* image, int areaStart) {
    for (int i = 0; i < kIdentificationLength; ++i)
        if (image[areaStart + i] != static_cast<uint8_t>(kIdentificationText[i])) return true;
    return image[areaStart + kIdentificationLength] != 0x00;
}

void ValidateInternalArea(Codeplug& cp, const uint8_t* image, uint16_t& errorWord, WarningList* warnings) {
    errorWord = 0;
    if (CheckIdentificationText(image, kInternalStart))
        Warn(warnings, Finding::InternalIdentification, "Bad Copyright Message", "in Internal Code Plug");

    // The length is fixed because the serial has no terminator to look for; bytes are taken as
    // they are.
    cp.personality.serial =
        std::string_view(reinterpret_cast<const char*>(image + off::kSerial), off::kSerialLength);
    cp.personality.changeNumber = DecodeChangeNumber(image);

    cp.radioWide.value31 = image[off::kValue31];
    DecodeOptionFlags(cp, image);
    // Kept until the model class is known, so that the two can be compared below.
    const uint8_t controlHead = image[off::kOptionA] & 0x03;

    // Both counts get the limited value, which also fits the signed modeCount: a byte of 200 gives
    // 99.
    const int slots = DecodedSlotCount(image[off::kModeCount]);
    cp.personality.modeCount = static_cast<int8_t>(slots);
    cp.personality.slotCount = static_cast<uint8_t>(slots);

    const uint8_t code = image[off::kModelCode];
    uint8_t bandCode = 0;
    if (!LookUpModelCode(code, cp.personality.model, bandCode)) {
        // Leaves before anything that depends on the band is decoded, so the tuning block, squelch
        // pairs and signalling keep their earlier contents.
        errorWord = kErrUnknownModel;
        return;
    }
    cp.radioWide.bandCode = bandCode;
    cp.radioWide.modelClass = ModelClassOf(code);
    cp.radioWide.maxModes = MaxModesOf(code);
    cp.radioWide.minSlots = MinSlotsOf(code);
    // These assignments come after DecodeOptionFlags so that the model code has the last word over
    // the image bits. For class 0, codes 40..79 set opt32b4 and opt32b5 and other codes clear
    // them.
    cp.radioWide.opt32b2 = code >= 40 ? 1 : 0;
    if (cp.radioWide.modelClass == 0) {
        const uint8_t v = (code >= 40 && code <= 79) ? 1 : 0;
        cp.radioWide.opt32b4 = v;
        cp.radioWide.opt32b5 = v;
    }

    if (cp.radioWide.modelClass != controlHead)
        Warn(warnings, Finding::ControlHead, "Control head does not", "match model number.");

    const ChecksumRange& mob = kMobChecksumRange;
    if (ComputeImageChecksum(image, mob.first, mob.count) != image[mob.at])
        Warn(warnings, Finding::MobChecksum, "Bad MOB checksum", Str41());

    // The block is copied as found, even when the band checks that follow report a mismatch.
    std::copy_n(image + off::kTuningBlock, off::kTuningLength, cp.radioWide.tuningBlock.begin());

    if (image[off::kBandByte] != BandByteOf(bandCode))
        Warn(warnings, Finding::BandByte, "Band Flags do not", "match model number.");

    const BandConstants bc = BandConstantsOf(bandCode);
    if (ReadWord(image, off::kBandConstants) != bc.first ||
        ReadWord(image, off::kBandConstants + 2) != bc.second)
        Warn(warnings, Finding::BandConstants, "Band Edges do not", "match model number.");

    DecodeSquelchPairs(cp, image);

    // Uses opt33b7, decoded above, when the tag is not a known one. The type has to be stored
    // before DecodeSignallingBlock, which picks its layout from it.
    cp.signallingType =
        SignallingTypeFromTag(image[off::kSignallingTag], cp.radioWide.opt33b7 != 0);
    DecodeSignallingBlock(cp, image, off::kSignallingBlock);
}

void ValidateExternalArea(Codeplug& cp, const uint8_t* image, uint16_t& errorWord, WarningList* warnings) {
    errorWord = 0;
    if (CheckIdentificationText(image, kExternalStart))
        Warn(warnings, Finding::ExternalIdentification, "Bad Copyright Message", "in External Code Plug");

    cp.radioWide.value531 = image[off::kValue531];
    cp.radioWide.value532 = image[off::kValue532];
    cp.radioWide.value533 = image[off::kValue533];

    // Relies on slotCount from the internal pass; modes beyond it are not touched here.
    const int slots = std::min<int>(cp.personality.slotCount, off::kMaxModeSlots);
    for (int m = 1; m <= slots; ++m) {
        DecodeModeSlot(cp, image, m);
        const int at = ModeSlotOffset(m);
        // The checksum is tested after decoding, and a mismatch only adds a finding with the mode
        // number: the slot's values stay in the record.
        if (ComputeImageChecksum(image, at, kModeSlotChecksum.count) !=
            image[at + kModeSlotChecksum.at]) {
            // Room for two digits and the terminator; m is at most 99, and mode 7 reads "07".
            char number[4];
            std::snprintf(number, sizeof number, "%02d", m);
            Warn(warnings, Finding::ModeSlotChecksum, "Checksum error in personality", number, m);
        }
    }

    DecodeScanBlock(cp, image);
}

// Returns 0 or the error of the internal pass. Findings are added to the caller's list, which is
// not emptied first.
uint16_t DecodeImage(Codeplug& cp, const uint8_t* image, WarningList& findings) {
    uint16_t errorWord = 0;
    // Without this, unused modes and the type 1 and 2 signalling areas would keep values of an
    // earlier codeplug.
    cp = Codeplug{};
    ValidateInternalArea(cp, image, errorWord, &findings);
    if (errorWord == 0) ValidateExternalArea(cp, image, errorWord, &findings);
    return errorWord;
}

}  // namespace codeplug
