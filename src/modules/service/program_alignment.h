// PROGRAM's alignment question: what differs between the radio's tuning
// block and the codeplug's, by the names the alignment screens use, and
// the box that asks which to keep.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "modules/service/alignment_values.h"
#include "base/pstring.h"

namespace service {

struct AlignmentDifference {
    std::string name;  // "TX POWER SET", "POWER POINT 03", "TUNING BYTE 12"
    int radio;         // the value as the alignment screens show it
    int codeplug;
};

// Every alignment value that differs (in the alignment summary's order),
// then any other tuning byte that does; the checksums only when nothing
// else differs.  Empty when the blocks are the same.
std::vector<AlignmentDifference> AlignmentDifferences(const TuningBlock& radio, const TuningBlock& codeplug);
// The box's four lines: a heading and the values, two of them and a count
// when more than three differ.
std::array<Str41, 4> AlignmentBoxLines(const std::vector<AlignmentDifference>& differences);

}  // namespace service
