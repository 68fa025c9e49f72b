// Any 2560 bytes, as a radio or a damaged archive file might hand them over:
// validate and decode both areas (warnings collected, not shown), then encode
// the records.  Encoding must not depend on being run twice, and the
// encoder's image must decode and encode back to itself.  The type 1
// signalling values and every tone code must come through the first encode
// as they were decoded (a tone below 20 Hz reads back as no tone, by rule).
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "codeplug/conversions.h"
#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/records.h"
#include "codeplug/validation.h"

namespace {

using Image = std::array<uint8_t, codeplug::kImageBufferSize>;

bool DecodeImage(const uint8_t* image) {
    codeplug::ClearDecodedRecords();
    codeplug::WarningList warnings;
    uint16_t err = 0;
    codeplug::ValidateInternalArea(codeplug::memory.codeplug, image, err, &warnings);
    if (err != 0) return false;
    codeplug::ValidateExternalArea(codeplug::memory.codeplug, image, err, &warnings);
    return err == 0;
}

struct Carried {
    uint8_t signallingType;
    codeplug::Sig1Settings sig1;
    std::array<codeplug::CodeText, 2 * codeplug::kMaxModes + 2 * codeplug::kSquelchPairs> tones;
};

// The values that must survive an encode: the type 1 settings and the codes
// of the TKT directions whose code encodes to a tone.
Carried TakeCarried() {
    using namespace codeplug;
    Carried c{};
    c.signallingType = memory.codeplug.signallingType;
    if (c.signallingType == 1) c.sig1 = memory.codeplug.radioWide.sig1;
    int n = 0;
    auto tone = [&](uint8_t type, const CodeText& code, bool rx) {
        if (type == squelch::kTkt && ToneToDivider(code.view(), rx) != 0) c.tones[n] = code;
        ++n;
    };
    const int modes = memory.codeplug.personality.modeCount < 0 ? 0 : memory.codeplug.personality.modeCount;
    for (int m = 0; m < kMaxModes; ++m) {
        const ModeEntry& e = memory.codeplug.personality.modes[m];
        tone(m < modes ? e.rxSquelchType : 0, e.rxCode, true);
        tone(m < modes ? e.txSquelchType : 0, e.txCode, false);
    }
    for (const SquelchPair& p : memory.codeplug.personality.squelchPairs) {
        tone(p.rxType, p.rxCode, true);
        tone(p.txType, p.txCode, false);
    }
    return c;
}

bool SameCarried(const Carried& a, const Carried& b) {
    if (a.signallingType != b.signallingType) return false;
    const codeplug::Sig1Settings &x = a.sig1, &y = b.sig1;
    if (x.sig1A != y.sig1A || x.sig1B != y.sig1B || x.sig1C != y.sig1C || x.sig1D != y.sig1D ||
        x.sig1E != y.sig1E || x.sig1F != y.sig1F || x.sig1G != y.sig1G || x.sig1H != y.sig1H)
        return false;
    for (std::size_t i = 0; i < a.tones.size(); ++i)
        if (!a.tones[i].empty() && !(a.tones[i] == b.tones[i].view())) return false;
    return true;
}

uint16_t EncodeInto(Image& image) {
    image.fill(0xFF);
    uint16_t err = 0;
    codeplug::EncodeCodeplug(codeplug::memory.codeplug, image.data(), err);
    return err;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codeplug::ResetCodeplugGlobals();
    // Exactly the image size on the heap, so the sanitizer sees any byte read
    // past its end.
    auto input = std::make_unique<uint8_t[]>(codeplug::kImageSize);
    std::memset(input.get(), 0xFF, codeplug::kImageSize);
    std::memcpy(input.get(), data, size < codeplug::kImageSize ? size : codeplug::kImageSize);

    if (!DecodeImage(input.get())) return 0;
    const Carried read = TakeCarried();
    Image first;
    if (EncodeInto(first) != 0) return 0;
    Image twice;
    if (EncodeInto(twice) != 0 || twice != first) __builtin_trap();

    if (!DecodeImage(first.data())) __builtin_trap();
    if (!SameCarried(read, TakeCarried())) __builtin_trap();
    Image second;
    if (EncodeInto(second) != 0 || second != first) __builtin_trap();
    return 0;
}
