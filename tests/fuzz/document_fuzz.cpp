// Fuzz target: any bytes as the JSON document `qx71-codeplug import --json`
// reads, against a factory codeplug.  A document the reader takes must give
// an image that encodes and passes the program's checks; one it refuses
// must leave the records as they were; nothing may throw, crash or overrun.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "codeplug/encoder.h"
#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "codeplug/records.h"
#include "tools/codeplug_tool/document.h"
#include "tools/codeplug_tool/json_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > cptool::kDocumentMaxBytes) return 0;
    const cptool::Json doc =
        cptool::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (doc.is_discarded()) return 0;
    for (uint8_t code : {uint8_t{11}, uint8_t{91}, uint8_t{140}}) {
        cptool::Image image;
        image.fill(0xFF);
        if (codeplug::BuildFactoryImage(code, "7761234567", image.data()) != 0) __builtin_trap();
        cptool::Decoded d = cptool::DecodeImage(image);
        if (d.error != 0) __builtin_trap();
        const codeplug::PersonalityRecord before = d.codeplug.personality;
        const std::string why = cptool::ApplyDocument(d.codeplug, doc, image);
        if (!why.empty()) {
            if (std::memcmp(&before.modes, &d.codeplug.personality.modes, sizeof before.modes) != 0) __builtin_trap();
            continue;
        }
        uint16_t error = 0;
        codeplug::EncodeCodeplug(d.codeplug, image.data(), error);
        if (error != 0) __builtin_trap();
        if (cptool::DecodeImage(image).error != 0) __builtin_trap();
    }
    return 0;
}
