// Shared by the encoder and validation tests: a decode helper that collects
// the warnings, and a generator of random decoded codeplugs that hold only
// values the image can carry.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "codeplug/conversions.h"
#include "codeplug/encoder.h"
#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/records.h"
#include "codeplug/validation.h"

namespace fixture {

using Image = std::array<uint8_t, codeplug::kImageBufferSize>;

// Filling with 0xFF shows which bytes the encoder leaves alone: after Encode, bytes 536 to 566 and
// those from 2430 on must still read 0xFF.
inline Image Erased() {
    Image img;
    img.fill(0xFF);
    return img;
}

// An externalError of 0 proves nothing by itself: when the internal step fails, the external one
// is skipped and the field keeps its initial 0. Look at internalError first.
struct DecodeResult {
    uint16_t internalError = 0;
    uint16_t externalError = 0;
    codeplug::WarningList warnings;
};

// The accept step without the boxes: clear, internal, then external.
inline DecodeResult Decode(const uint8_t* image) {
    DecodeResult r;
    // The records are global, so without this a value left by Fill or an earlier decode could pass
    // as decoded. Callers that compare must take their snapshot before calling Decode.
    codeplug::ClearDecodedRecords();
    codeplug::ValidateInternalArea(codeplug::memory.codeplug, image, r.internalError, &r.warnings);
    if (r.internalError == 0) codeplug::ValidateExternalArea(codeplug::memory.codeplug, image, r.externalError, &r.warnings);
    return r;
}

// Encoding can change the records too: signalling type 0 sets extra12 to 255. A snapshot meant for
// comparison is therefore taken after this call.
inline uint16_t Encode(uint8_t* image) {
    // Starts as a nonzero junk value, so a returned 0 shows that the encoder set the error itself.
    uint16_t err = 0xBEEF;
    codeplug::EncodeCodeplug(codeplug::memory.codeplug, image, err);
    return err;
}

// All model code bytes of the table.
inline std::vector<uint8_t> ModelCodes() {
    std::vector<uint8_t> codes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        Str17 m;
        uint8_t b;
        if (codeplug::LookUpModelCode(static_cast<uint8_t>(c), m, b))
            codes.push_back(static_cast<uint8_t>(c));
    }
    return codes;
}

// Fills the global records with values drawn from one seeded engine. The draws depend on their
// order, so adding or moving one changes every value after it for the same seed.
class RecordGenerator {
public:
    explicit RecordGenerator(uint32_t seed) : rng_(seed) {}
    // Both ends are included, so Int(0, 9) has ten outcomes. lo must not exceed hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    uint8_t Flag() { return static_cast<uint8_t>(Int(0, 1)); }

    // A frequency of the band that the image stores exactly (a word that
    // the encoder makes again from the decoded kHz), or blank.
    float Frequency(int band) {
        if (Int(0, 9) == 0) return 0.0f;
        // Draws again until the word encodes back to itself. In band 5, word 0x8004 is 136 MHz + 4
        // x 6.25 kHz = 136.025 MHz, which also lies on the 5 kHz raster and encodes as 0x0005, so
        // it is rejected.
        for (;;) {
            const bool s625 = Int(0, 1) == 1;
            // Stops at 0x7FFE because 0x7FFF with the 6.25 kHz bit set would be 0xFFFF, the blank
            // word.
            const uint16_t w = codeplug::MakeFrequencyWord(s625, static_cast<uint16_t>(Int(0, 0x7FFE)));
            const float f = codeplug::WordToFrequency(w, band);
            uint16_t err = 0;
            if (codeplug::FrequencyToWord(f, band, err) == w && err == 0) return f;
        }
    }

    // A squelch type and code in the form the decoder gives them back.
    void Squelch(bool receive, uint8_t& type, codeplug::CodeText& code) {
        using namespace codeplug;
        // Types outside 1 to 4 make the encoder fail with error 93 or 94.
        type = static_cast<uint8_t>(Int(1, 4));
        switch (type) {
            case squelch::kDkt:
            case squelch::kInvDkt:
                // Starts at 1 because value 0 reads back as carrier squelch; 511 is the largest
                // nine-bit value.
                code = ValueToDkt(static_cast<uint16_t>(Int(1, 511)));
                break;
            case squelch::kTkt: {
                const KtCode& kt = KtCodeAt(Int(0, kKtCodeCount - 1));
                char t[8];
                // Padded to four characters because the decoder returns tone 670 as " 670"; an
                // unpadded text would compare as different.
                std::snprintf(t, sizeof t, "%4u", kt.tone);
                code = t;
                (void)receive;
                break;
            }
            default:
                code.Clear();
                break;
        }
    }

    // Fills the records and the signalling type for a model code byte.
    void Fill(uint8_t modelCode) {
        using namespace codeplug;
        ClearDecodedRecords();
        PersonalityRecord& p = memory.codeplug.personality;
        RadioWideRecord& r = memory.codeplug.radioWide;
        uint8_t band = 0;
        // The band found here steers the frequencies, polarity and tuning block below. The result
        // is not checked, so pass only codes the table knows, such as those from ModelCodes.
        LookUpModelCode(modelCode, p.model, band);
        r.bandCode = band;
        r.modelClass = ModelClassOf(modelCode);
        r.maxModes = MaxModesOf(modelCode);
        r.minSlots = MinSlotsOf(modelCode);
        char serial[11];
        // Any printable characters will do, since the encoder does not apply the serial number
        // rule. There is no terminator, hence the explicit length below.
        for (int i = 0; i < 10; ++i) serial[i] = static_cast<char>(Int(0x20, 0x7E));
        p.serial = std::string_view(serial, 10);
        // The image holds two decimal digits, 7 being stored as '0' and '7'.
        p.changeNumber = static_cast<int16_t>(Int(0, 99));
        // Fewer modes than minSlots would not round trip: the encoder repeats the last mode to
        // fill the slots, so 3 modes with code 20 read back as 16.
        p.modeCount = static_cast<int8_t>(Int(r.minSlots, r.maxModes));
        p.slotCount = static_cast<uint8_t>(p.modeCount);
        p.squelchPairCount = 8;
        const bool uhf = band >= 7;
        for (int m = 0; m < p.modeCount; ++m) {
            ModeEntry& e = p.modes[m];
            e.rxFrequency = Frequency(band);
            e.txFrequency = Frequency(band);
            Squelch(true, e.rxSquelchType, e.rxCode);
            Squelch(false, e.txSquelchType, e.txCode);
            e.slotFlag9b7 = Flag();
            e.slotFlag9b0 = Flag();
            // From band 7 up the receive invert bit has the opposite meaning, and this reference
            // tells the decoder so.
            e.rxPolarityRef = uhf ? 1 : 0;
            ModeExtra& x = r.modeExtras[m];
            x.scanListRef = static_cast<uint16_t>(Int(0, 32));
            x.extra11 = static_cast<uint16_t>(Int(0, 255));
            x.extra12 = static_cast<uint16_t>(Int(0, 255));
            x.extra13 = static_cast<uint16_t>(Int(0, 255));
            x.slotFlag9b6 = Flag();
        }
        for (int e = 0; e < 8; ++e) {
            Squelch(true, p.squelchPairs[e].rxType, p.squelchPairs[e].rxCode);
            Squelch(false, p.squelchPairs[e].txType, p.squelchPairs[e].txCode);
            r.pairFlags[e] = Flag();
        }
        r.value31 = static_cast<uint16_t>(Int(0, 255));
        r.value531 = static_cast<uint16_t>(Int(0, 255));
        r.value532 = static_cast<uint16_t>(Int(0, 255));
        r.value533 = static_cast<uint16_t>(Int(0, 255));
        for (uint8_t& b : r.tuningBlock) b = static_cast<uint8_t>(Int(0, 255));
        // Byte 0 and the words at 73 and 75 belong to the band, so they are written after the
        // random fill, which would otherwise overwrite them.
        r.tuningBlock[0] = BandByteOf(band);
        const BandConstants bc = BandConstantsOf(band);
        WriteWord(r.tuningBlock.data(), 73, bc.first);
        WriteWord(r.tuningBlock.data(), 75, bc.second);

        // Drawn before the options because opt33b1, opt33b2 and opt33b7 depend on it.
        memory.codeplug.signallingType = static_cast<uint8_t>(Int(0, 4));
        // Options: those the decode recomputes from the code byte are set
        // as it will; those written only for signalling type 1 are 0 else.
        r.opt32b2 = modelCode >= 40 ? 1 : 0;
        r.opt32b3 = Flag(), r.opt32b6 = Flag(), r.opt32b7 = Flag();
        if (r.modelClass == 0) {
            // In class 0 these two follow the code: 41 gives 1, 20 gives 0. Other classes may hold
            // either value.
            r.opt32b4 = r.opt32b5 = (modelCode >= 40 && modelCode <= 79) ? 1 : 0;
        } else {
            r.opt32b4 = Flag(), r.opt32b5 = Flag();
        }
        const bool type1 = memory.codeplug.signallingType == 1;
        r.opt33b0 = Flag(), r.opt33b3 = Flag(), r.opt33b6 = Flag();
        // One choice of three, not two separate flags: 1 is stored as 0x20 and 2 as 0x30.
        r.opt33b54 = static_cast<uint8_t>(Int(0, 2));
        r.opt33b1 = type1 ? Flag() : 0;
        r.opt33b2 = type1 ? Flag() : 0;
        // Without a tag the type comes from opt33b7, so type 0 needs it clear.
        r.opt33b7 = type1 ? Flag() : 0;
        r.opt34b0 = Flag(), r.opt34b1 = Flag(), r.opt34b2 = Flag(), r.opt34b3 = Flag();
        r.opt34b7 = Flag();
        // About a quarter of the members are 0, meaning empty. The others must name an existing
        // mode, so modeCount has to be set by now; a mode may appear twice in a list.
        for (auto& list : r.scanLists)
            for (uint16_t& member : list)
                member = static_cast<uint16_t>(Int(0, 3) == 0 ? 0 : Int(1, p.modeCount));
        // Kept to 255 because only the low byte is stored: 0x1AB would come back as 0xAB.
        r.scanValueA = static_cast<uint16_t>(Int(0, 255));
        r.scanValueB = static_cast<uint16_t>(Int(0, 255));

        // All four signalling groups are filled whatever the type, though only the chosen type's
        // group comes back from the image. A comparison must first reset the others to their
        // defaults.
        r.sig1 = {static_cast<uint16_t>(Int(0, 15)), static_cast<uint16_t>(Int(0, 15)),
                  static_cast<uint16_t>(Int(0, 255)), static_cast<uint16_t>(Int(0, 9999)),
                  static_cast<uint16_t>(Int(0, 9)), static_cast<uint16_t>(Int(0, 99)), Flag(),
                  Flag()};
        for (int k = 0; k < 8; ++k) {
            r.sig2.sig2Flags[k] = Flag();
            r.sig2.sig2Low[k] = static_cast<uint16_t>(Int(0, 15));
            r.sig2.sig2High[k] = static_cast<uint16_t>(Int(0, 15));
        }
        for (uint16_t* v : {&r.sig2.sig2P, &r.sig2.sig2Q, &r.sig2.sig2R, &r.sig2.sig2S,
                            &r.sig2.sig2T, &r.sig2.sig2U, &r.sig2.sig2V, &r.sig2.sig2W})
            *v = static_cast<uint16_t>(Int(0, 15));
        for (uint16_t& v : r.sig3.sig3Values) v = static_cast<uint16_t>(Int(0, 255));
        r.sig3.sig3J = static_cast<uint16_t>(Int(0, 255));
        r.sig3.sig3K = static_cast<uint16_t>(Int(0, 255));
        r.sig3.sig3L = Flag(), r.sig3.sig3M = Flag();
        r.sig4 = {static_cast<uint16_t>(Int(0, 65535)), static_cast<uint16_t>(Int(0, 65535)),
                  static_cast<uint16_t>(Int(0, 65535)), static_cast<uint16_t>(Int(0, 255)),
                  static_cast<uint16_t>(Int(0, 15)),    static_cast<uint16_t>(Int(0, 15)),
                  Flag(), Flag(), Flag(), Flag(), Flag(), Flag(),
                  static_cast<uint16_t>(Int(0, 127))};
    }

private:
    std::mt19937 rng_;
};

}  // namespace fixture
