// `import --json`: the document that `show --json` writes, read back into
// the decoded codeplug so that a script can change a codeplug as JSON.
#pragma once
#include <cstddef>
#include <string>

#include "tools/codeplug_tool/document.h"

namespace cptool {

// The largest document read (a full codeplug writes under 100 KB).
constexpr std::size_t kDocumentMaxBytes = 1 << 20;

// Checks the whole document against the image it is imported into (whose
// decode is cp) and, when every key and value is good, puts its values into
// cp.  Returns "" or why not, naming the key ("codeplug.modes[3].rx.code:
// Not A Valid Code."); cp is not changed then.  The keys that name the radio (model, model code, band,
// control head class) must be those of the image, and so must the serial
// number unless newSerial (the document then makes the image that radio's);
// every key of the document must be there, and no other.
std::string ApplyDocument(codeplug::Codeplug& cp, const Json& doc, const Image& image, bool newSerial = false);

}  // namespace cptool
