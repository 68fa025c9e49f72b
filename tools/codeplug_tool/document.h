// The decoded codeplug of one image as a JSON document: what `show` prints
// (as text or as JSON) and what `diff` compares, field by field.  Built from
// the program's own validation and decoded records; nothing here reads the
// image layout itself.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "codeplug/image.h"
#include "codeplug/records.h"

namespace cptool {

using Json = nlohmann::ordered_json;
using Image = std::array<uint8_t, codeplug::kImageBufferSize>;

struct Decoded {
    uint16_t error = 0;  // the validation's error word: 0 when the program accepts the image
    Json warnings = Json::array();  // every warning the program would show, in order
    Json document;                  // the decoded codeplug (when error is 0)
    codeplug::Codeplug codeplug{};  // the same as the program decodes it
};

// Runs the program's checks on the image and, when they accept it, decodes
// it into the document, beside the decoded codeplug itself.
Decoded DecodeImage(const Image& image);

// The document's name for the field that holds image byte `offset` (its
// JSON path with modes, pairs, lists and members numbered from 1, or a mode or pair with what its byte holds), or
// "" for a byte no decoded field holds: identification texts, checksums,
// the bytes the encoder writes as constants, and slots past slotCount.
std::string FieldOfByte(int offset, int slotCount);

// True for the place of a checksum the encoder writes (the mode checksums
// of slots 1..slotCount).
bool IsChecksumByte(int offset, int slotCount);

// A checksum of the image that does not match its range.
struct BadChecksum {
    std::string name;  // "MOB checksum", "mode 7 checksum", ...
    int offset;        // where it sits
    uint8_t stored, computed;
};
// Every checksum the encoder writes, checked; the mode checksums of the
// slots image byte 37 counts.
std::vector<BadChecksum> BadChecksums(const Image& image);

// The version of the JSON document that show writes and import reads.
constexpr int kDocumentFormat = 1;

// The document as readable text.
std::string DocumentText(const Json& document);

// Text from a file for the terminal: bytes outside printable ASCII (and the
// backslash) as \xNN.
std::string PrintableText(std::string_view s);

// A frequency in kHz as MHz with five decimals ("450.00000"), or "blank".
std::string MegahertzText(float kHz);

}  // namespace cptool
