// Field-by-field comparison of two decoded codeplugs (the records have
// padding, so they are never compared as bytes).
#pragma once
#include <sstream>
#include <string>

#include "codeplug/records.h"

namespace fixture {

struct Snapshot {
    codeplug::PersonalityRecord p;
    codeplug::RadioWideRecord r;
    uint8_t signallingType;
    static Snapshot Take() {
        return {codeplug::memory.codeplug.personality, codeplug::memory.codeplug.radioWide, codeplug::memory.codeplug.signallingType};
    }
};

// The differences, one per line; empty when equal.  The two tuning-block
// checksum bytes are left out when skipTuningChecksums is set (the encoder
// writes them into the image, not into the record).
inline std::string Differences(const Snapshot& a, const Snapshot& b, bool skipTuningChecksums) {
    std::ostringstream out;
    int idx = -1;  // the array index being compared, for the message
// The unary plus promotes a uint8_t to int, so 65 prints as a number and not as the letter A.
// #expr prints the source text, as in "p.modes[m].txFrequency [4]: 1 vs 2", which is why idx has
// to supply the real index. The do/while wrapper makes the macro one statement, so it can follow
// an if without braces.
#define QX_CMP(expr)                                                                   \
    do {                                                                               \
        if (!((a.expr) == (b.expr))) out << #expr << " [" << idx << "]: " << +(a.expr) << " vs " << +(b.expr) << "\n"; \
    } while (0)
// String fields need their own macro, since unary plus does not suit them. The quotes make an
// empty value or trailing spaces visible.
#define QX_CMPS(expr)                                                                  \
    do {                                                                               \
        if (!((a.expr) == (b.expr))) out << #expr << ": '" << (a.expr).str() << "' vs '" << (b.expr).str() << "'\n"; \
    } while (0)
    QX_CMP(signallingType);
    QX_CMPS(p.serial);
    QX_CMPS(p.model);
    QX_CMP(p.modeCount);
    QX_CMP(p.squelchPairCount);
    QX_CMP(p.slotCount);
    QX_CMP(p.changeNumber);
    // A mode is split over both records under the same index. The loop covers the full capacity,
    // not just modeCount, so a value left in an unused entry counts as a difference.
    for (int m = 0; m < codeplug::kMaxModes; ++m) {
        idx = m;
        QX_CMP(p.modes[m].txFrequency);
        QX_CMP(p.modes[m].txSquelchType);
        QX_CMPS(p.modes[m].txCode);
        QX_CMP(p.modes[m].rxFrequency);
        QX_CMP(p.modes[m].rxSquelchType);
        QX_CMPS(p.modes[m].rxCode);
        QX_CMP(p.modes[m].modeWord);
        QX_CMP(p.modes[m].slotFlag9b7);
        QX_CMP(p.modes[m].rxPolarityRef);
        QX_CMP(p.modes[m].txPolarityRef);
        QX_CMP(p.modes[m].slotFlag9b0);
        QX_CMP(r.modeExtras[m].scanListRef);
        QX_CMP(r.modeExtras[m].extra11);
        QX_CMP(r.modeExtras[m].extra12);
        QX_CMP(r.modeExtras[m].extra13);
        QX_CMP(r.modeExtras[m].slotFlag9b6);
    }
    // Pairs are also compared to full capacity, and their flags come from the radio-wide record.
    for (int e = 0; e < codeplug::kSquelchPairs; ++e) {
        idx = e;
        QX_CMP(p.squelchPairs[e].txType);
        QX_CMPS(p.squelchPairs[e].txCode);
        QX_CMP(p.squelchPairs[e].rxType);
        QX_CMPS(p.squelchPairs[e].rxCode);
        QX_CMP(r.pairFlags[e]);
    }
    QX_CMP(r.value531);
    QX_CMP(r.maxModes);
    QX_CMP(r.minSlots);
    QX_CMP(r.value31);
    // The two skipped offsets count from the start of the tuning block, not of the image.
    for (int i = 0; i < codeplug::kTuningBlockSize; ++i)
        if (!skipTuningChecksums || (i != 68 && i != 81)) QX_CMP(r.tuningBlock[i]);
    QX_CMP(r.blankBoard);
    QX_CMP(r.modelClass);
    QX_CMP(r.bandCode);
    QX_CMP(r.opt32b3); QX_CMP(r.opt32b2); QX_CMP(r.opt32b4); QX_CMP(r.opt32b5);
    QX_CMP(r.opt33b0); QX_CMP(r.opt32b6); QX_CMP(r.opt34b0); QX_CMP(r.opt32b7);
    QX_CMP(r.opt33b6); QX_CMP(r.opt33b7); QX_CMP(r.opt33b3); QX_CMP(r.opt34b2);
    QX_CMP(r.opt33b2); QX_CMP(r.opt33b1); QX_CMP(r.opt33b54);
    for (int l = 0; l < codeplug::kScanLists; ++l)
        for (int k = 0; k < codeplug::kScanMembers; ++k) QX_CMP(r.scanLists[l][k]);
    QX_CMP(r.opt34b7); QX_CMP(r.opt34b1); QX_CMP(r.opt34b3);
    QX_CMP(r.scanValueA); QX_CMP(r.scanValueB);
    // All four signalling areas are compared whatever the type, because decoding one type also
    // puts defaults into others: a type 2 decode fills the areas of types 3 and 4.
    QX_CMP(r.sig1.sig1A); QX_CMP(r.sig1.sig1B); QX_CMP(r.sig1.sig1C); QX_CMP(r.sig1.sig1D);
    QX_CMP(r.sig1.sig1E); QX_CMP(r.sig1.sig1F); QX_CMP(r.sig1.sig1G); QX_CMP(r.sig1.sig1H);
    for (int k = 0; k < 8; ++k) {
        QX_CMP(r.sig2.sig2Flags[k]); QX_CMP(r.sig2.sig2Low[k]); QX_CMP(r.sig2.sig2High[k]);
    }
    QX_CMP(r.sig2.sig2P); QX_CMP(r.sig2.sig2Q); QX_CMP(r.sig2.sig2R); QX_CMP(r.sig2.sig2S);
    QX_CMP(r.sig2.sig2T); QX_CMP(r.sig2.sig2U); QX_CMP(r.sig2.sig2V); QX_CMP(r.sig2.sig2W);
    QX_CMP(r.value532);
    QX_CMP(r.value533);
    for (int k = 0; k < 9; ++k) QX_CMP(r.sig3.sig3Values[k]);
    QX_CMP(r.sig3.sig3J); QX_CMP(r.sig3.sig3K); QX_CMP(r.sig3.sig3L); QX_CMP(r.sig3.sig3M);
    QX_CMP(r.sig4.sig4A); QX_CMP(r.sig4.sig4B); QX_CMP(r.sig4.sig4C); QX_CMP(r.sig4.sig4D);
    QX_CMP(r.sig4.sig4E); QX_CMP(r.sig4.sig4F); QX_CMP(r.sig4.sig4G); QX_CMP(r.sig4.sig4H);
    QX_CMP(r.sig4.sig4I); QX_CMP(r.sig4.sig4J); QX_CMP(r.sig4.sig4K); QX_CMP(r.sig4.sig4L);
    QX_CMP(r.sig4.sig4M);
#undef QX_CMP
#undef QX_CMPS
    return out.str();
}

}  // namespace fixture
