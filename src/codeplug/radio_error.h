// The radio error numbers and their texts as the codeplug names them.  The
// box a failed codeplug operation shows for its error word is the screens'
// (radio_error_box.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "base/radio_errors.h"
#include "base/pstring.h"

namespace codeplug {

// The numbers and their texts are the base's (base/radio_errors.h).
using base::RadioErrorEntry;
using base::RadioErrorLine1;
using base::RadioErrorText;
using base::kErrBadBand;
using base::kErrBadFrequency;
using base::kErrBlankBoard;
using base::kErrBusFirst;
using base::kErrBusLast;
using base::kErrCodeplugFirst;
using base::kErrCodeplugLast;
using base::kErrImageSize;
using base::kErrInvalidDkt;
using base::kErrModelMismatch;
using base::kErrNoConsistentBand;
using base::kErrNoModelCode;
using base::kErrRadioNotSupported;
using base::kErrRxSquelchType;
using base::kErrSerialMismatch;
using base::kErrTxSquelchType;
using base::kErrUnknownModel;
using base::kRadioErrorOtherText;
using base::kRadioErrorTexts;

}  // namespace codeplug
