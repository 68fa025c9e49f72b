// Module 1's alignment question before PROGRAM: the radio on the bus keeps
// its own alignment unless the technician says otherwise.  A codeplug from
// the archive or an earlier READ carries the tuning block as it was then;
// written as it stands it would put back an alignment that SERVICE has
// changed since.  The radio's tuning block is read as the clone
// preparation reads its target's, and where it differs from the one about
// to be written the values of both are shown by their alignment names.
#include "modules/service/program_alignment.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "codeplug/image.h"
#include "codeplug/records.h"
#include "modules/service/alignment_values.h"
#include "modules/service/service_entries.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace service {

namespace {

constexpr uint16_t kTuningAddress = codeplug::OffsetToRadioAddress(codeplug::off::kTuningBlock);
namespace tune = codeplug::tune;

// One row of the box, 36 characters: the name, the radio's value, the
// codeplug's value, so that the centred rows stand in columns.
std::string Row(std::string name, const std::string& radio, const std::string& codeplug) {
    name.resize(20, ' ');
    char text[48];
    std::snprintf(text, sizeof text, "%s%6s%10s", name.c_str(), radio.c_str(), codeplug.c_str());
    return text;
}

std::string Number(int v) { return std::to_string(v); }

}  // namespace

std::vector<AlignmentDifference> AlignmentDifferences(const TuningBlock& radio, const TuningBlock& codeplug) {
    std::vector<AlignmentDifference> found;
    std::array<bool, codeplug::kTuningBlockSize> named{};
    named[tune::kChecksum1] = named[tune::kChecksum2] = true;  // they follow from the rest
    for (const AlignmentValue& v : AllValues()) {
        named[static_cast<std::size_t>(ValueIndex(v))] = true;
        if (ValueDiffers(v, radio, codeplug))
            found.push_back({ValueName(v), RawValueOf(v, radio), RawValueOf(v, codeplug)});
    }
    // Bytes no alignment screen shows (the band's constants, bytes kept
    // for the radio's own use) are alignment all the same.
    char name[24];
    for (std::size_t i = 0; i < radio.size(); ++i) {
        if (named[i] || radio[i] == codeplug[i]) continue;
        std::snprintf(name, sizeof name, "TUNING BYTE %02d", static_cast<int>(i));
        found.push_back({name, radio[i], codeplug[i]});
    }
    if (found.empty() && radio != codeplug) {
        // Only a checksum differs: a block the radio holds damaged.
        for (int i : {tune::kChecksum1, tune::kChecksum2}) {
            std::snprintf(name, sizeof name, "TUNING CHECKSUM %d", i == tune::kChecksum1 ? 1 : 2);
            if (radio[static_cast<std::size_t>(i)] != codeplug[static_cast<std::size_t>(i)])
                found.push_back({name, radio[static_cast<std::size_t>(i)], codeplug[static_cast<std::size_t>(i)]});
        }
    }
    return found;
}

std::array<Str41, 4> AlignmentBoxLines(const std::vector<AlignmentDifference>& differences) {
    std::array<Str41, 4> lines;
    lines[0] = Str41(Row("Alignment Value", "Radio", "Codeplug"));
    const std::size_t n = differences.size();
    // Three rows; more than three differences show two and how many more.
    const std::size_t shown = n <= 3 ? n : 2;
    for (std::size_t k = 0; k < shown; ++k)
        lines[k + 1] = Str41(Row(differences[k].name, Number(differences[k].radio), Number(differences[k].codeplug)));
    if (n > 3) {
        std::string more = "... And " + std::to_string(n - 2) + " More Values Differ";
        more.resize(36, ' ');
        lines[3] = Str41(more);
    }
    return lines;
}

void ProgramAlignment(const uint8_t* image, uint16_t* errorCode, uint8_t* takenFromRadio, int labelSet) {
    *errorCode = 0;
    *takenFromRadio = 0;
    // At the fast rate, as the blocks go: the question costs a few frames.
    serial::ConnectBus();
    char text[codeplug::off::kSerialLength] = {};
    if (serial::services.busStatus == 0)
        serial::ReadRadioBlock(reinterpret_cast<uint8_t*>(text), codeplug::off::kSerialLength,
                               codeplug::kSerialRadioAddress);
    PString<12> serialNumber;
    serialNumber.Assign(std::string_view(text, sizeof text));
    TuningBlock radio{};
    const bool sameRadio = serial::services.busStatus == 0 && serialNumber == serial::identity.currentSerial;
    if (sameRadio) serial::ReadRadioBlock(radio.data(), codeplug::kTuningBlockSize, kTuningAddress);
    if (serial::services.busStatus != 0) {
        // Nothing was written; the flow says why in words.  The radio is
        // let go as a failed READ lets it go.
        *errorCode = serial::services.busStatus;
        serial::DisconnectBus();
        return;
    }
    serial::DisconnectBus();
    // Another radio is the programming's to refuse, with both serials.
    if (!sameRadio) return;

    TuningBlock ours{};
    std::memcpy(ours.data(), image + codeplug::off::kTuningBlock, ours.size());
    const std::vector<AlignmentDifference> differences = AlignmentDifferences(radio, ours);
    if (differences.empty()) return;

    const std::array<Str41, 4> lines = AlignmentBoxLines(differences);
    ui::ShowPromptText("The Radio's Alignment Differs:", " F2 Keeps It, F8 Writes Codeplug's.");
    ui::ShowMessageBox(lines[0], lines[1], lines[2], lines[3], ui::boxtype::KeepOrWrite, labelSet);
    ui::ShowPrompt(0);
    if (ui::lastKeyCode == ui::key::F8) return;  // the codeplug's alignment goes in
    // As a clone keeps its target's: the radio's tuning block becomes the
    // records', and the encoder sends it as it is.
    std::memcpy(codeplug::memory.codeplug.radioWide.tuningBlock.data(), radio.data(), codeplug::kTuningBlockSize);
    codeplug::memory.codeplug.radioWide.blankBoard = 0;
    *takenFromRadio = 1;
}

}  // namespace service
