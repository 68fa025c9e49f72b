// Taking a decoded codeplug into memory, the header's model line with it.
#pragma once

namespace codeplug {

// After a successful validation: state 2, current serial and model from the
// records, the header's model line drawn again.
void AcceptDecodedCodeplug();

}  // namespace codeplug
