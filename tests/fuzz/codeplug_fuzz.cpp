// Any 2560 bytes, as a radio or a damaged archive file might hand them over:
// validate and decode both areas (warnings collected, not shown), then encode
// the records.  Encoding must not depend on being run twice.  When the
// decoded values lie in the ranges the radio uses, the encoder's image must
// also decode and encode back to itself.  (Values outside them, such as a
// type 1 setting above 9 read from a block without its 0xE marker or a
// divider that stands for a tone of 1000 Hz or more, are carried as the
// radio's own software carried them, and do not come back unchanged.)
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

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
    codeplug::ValidateInternalArea(image, err, &warnings);
    if (err != 0) return false;
    codeplug::ValidateExternalArea(image, err, &warnings);
    return err == 0;
}

bool ToneTextFits(const codeplug::CodeText& code) { return code.size() <= 4; }

bool ValuesInRadioRanges() {
    using namespace codeplug;
    if (globals.signallingType == 1) {
        const Sig1Settings& s = radioWide.sig1;
        if (s.sig1D > 9999 || s.sig1E > 9 || s.sig1F > 99) return false;
    }
    for (int m = 0; m < personality.modeCount && m < kMaxModes; ++m)
        if (!ToneTextFits(personality.modes[m].rxCode) || !ToneTextFits(personality.modes[m].txCode))
            return false;
    for (const SquelchPair& p : personality.squelchPairs)
        if (!ToneTextFits(p.rxCode) || !ToneTextFits(p.txCode)) return false;
    return true;
}

uint16_t EncodeInto(Image& image) {
    image.fill(0xFF);
    uint16_t err = 0;
    codeplug::EncodeCodeplug(image.data(), err);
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
    const bool inRange = ValuesInRadioRanges();
    Image first;
    if (EncodeInto(first) != 0) return 0;
    Image twice;
    if (EncodeInto(twice) != 0 || twice != first) __builtin_trap();

    if (!DecodeImage(first.data())) __builtin_trap();
    if (!inRange) return 0;
    Image second;
    if (EncodeInto(second) != 0 || second != first) __builtin_trap();
    return 0;
}
