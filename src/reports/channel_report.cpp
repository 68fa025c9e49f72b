// The channel information report: for every mode slot of the codeplug in
// memory its receive and transmit frequencies and squelch settings, one line
// per channel, on a single page.  The page header shows the codeplug's own
// model and serial number; the radio identification is put back afterwards.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "codeplug/records.h"
#include "print/printer_output.h"
#include "reports/print_menu.h"
#include "serial/radio_identity.h"
#include "ui/utility.h"

namespace reports {

namespace {

// Heading, its column and the length of the rule under it; then the column
// of the values.  The channel number is tabbed to column 4 at the start of
// a line, so the margin comes on top of the tab and the number stands in
// columns 6-7, under the middle of "CHANNEL" (as the page always had it).
struct Column {
    std::string_view heading;
    int headingColumn;
    int ruleLength;
    int valueColumn;
};
constexpr Column kColumns[7] = {
    {"CHANNEL", 3, 7, 4},      {"RX FREQ", 12, 7, 12},    {"TX FREQ", 24, 7, 24},
    {"TX SQUELCH", 36, 10, 38}, {"TX CODE", 48, 7, 49},   {"RX SQUELCH", 60, 10, 62},
    {"RX CODE", 72, 7, 73},
};

constexpr std::string_view kBlankFrequency = " Blank  ";

// MHz with four decimals (single precision, as the codeplug keeps it).
std::string FrequencyText(float kHz) {
    if (!(kHz > 0.0f) || !std::isfinite(kHz)) return std::string(kBlankFrequency);
    const float mhz = kHz / 1000.0f;
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%3.4f", static_cast<double>(mhz));
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return std::string(kBlankFrequency);
    return std::string(text, static_cast<std::size_t>(n));
}

std::string_view SquelchName(uint8_t type) {
    switch (type) {
        case codeplug::squelch::kTkt: return "TKT";
        case codeplug::squelch::kDkt:
        case codeplug::squelch::kInvDkt: return "DKT";
        default: return "CSQ";
    }
}

// A tone code is in tenths of Hz (" 670", "1000"); it prints in Hz with one
// decimal.  Text that is not a number reads as 0, as it always did.
std::string CodeText(uint8_t type, const codeplug::CodeText& code) {
    switch (type) {
        case codeplug::squelch::kTkt: {
            std::string_view digits = code.view();
            while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
            while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
            long tenths = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), tenths);
            if (ec != std::errc{} || end != digits.data() + digits.size()) tenths = 0;
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(tenths) / 10.0);
            return text;
        }
        case codeplug::squelch::kDkt:
        case codeplug::squelch::kInvDkt: return std::string(code.view());
        default: return "Blank";
    }
}

// The first heading and its rule start at the margin (a tab at the start of
// a line would add the margin to it).
void PrintHeadings() {
    print::PrintNewLines(2);
    for (const Column& c : kColumns) {
        if (&c != &kColumns[0]) print::PrintTab(c.headingColumn);
        print::PrintText(c.heading);
    }
    print::PrintNewLines(1);
    for (const Column& c : kColumns) {
        if (&c != &kColumns[0]) print::PrintTab(c.headingColumn);
        print::PrintRepeat(c.ruleLength, '-');
    }
    print::PrintNewLines(2);
}

void PrintChannel(int slot, const codeplug::ModeEntry& mode) {
    const std::string values[7] = {
        std::string(ui::NumberText(slot, 2, ' ').view()),
        FrequencyText(mode.rxFrequency),
        FrequencyText(mode.txFrequency),
        std::string(SquelchName(mode.txSquelchType)),
        CodeText(mode.txSquelchType, mode.txCode),
        std::string(SquelchName(mode.rxSquelchType)),
        CodeText(mode.rxSquelchType, mode.rxCode),
    };
    for (int k = 0; k < 7; ++k) {
        print::PrintTab(kColumns[k].valueColumn);
        print::PrintText(values[k]);
    }
    print::PrintNewLines(2);
}

}  // namespace

void PrintChannelReport(int labelSet) {
    const Str17 keptModel = serial::identity.currentModel;
    const PString<12> keptSerial = serial::identity.currentSerial;
    const PString<5> keptSoftware = serial::identity.radioSoftware;

    if (print::BeginPrint()) {
        const codeplug::PersonalityRecord& p = codeplug::memory.codeplug.personality;
        serial::identity.currentModel = p.model;
        serial::identity.currentSerial.Assign(p.serial.view());
        serial::identity.radioSoftware.Clear();
        print::PrintPageHeader(true, "", "CHANNEL INFORMATION");
        PrintHeadings();
        // All channels go on the one page, however many there are.
        const int slots = std::min<int>(p.slotCount, codeplug::kMaxModes);
        for (int slot = 1; slot <= slots; ++slot) PrintChannel(slot, p.modes[slot - 1]);
        print::PrintPageFooter(1, 1);
    }
    print::EndPrint(labelSet);

    serial::identity.currentModel = keptModel;
    serial::identity.currentSerial = keptSerial;
    serial::identity.radioSoftware = keptSoftware;
}

}  // namespace reports
