// The blank board screen (":DFLT MODEL"): gives an erased logic board its
// model number, frequency range and serial number, builds the default
// codeplug as a value of its own and programs it into the radio.  Its five fields share one choice list: entry 1
// the radio name, then each model number once, then the ranges of the
// chosen model number (one per code byte, from the band limits entry).
#include "codeplug/blank_board.h"
#include "help_screens/help.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "codeplug/band_limits.h"
#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/program_codeplug.h"
#include "codeplug_screens/radio_error_box.h"
#include "codeplug_screens/accept_codeplug.h"
#include "codeplug/records.h"
#include "codeplug_screens/validation_boxes.h"
#include "codeplug/validation.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace editor {

namespace {

using namespace codeplug;


constexpr std::string_view kSuffix = ":DFLT MODEL";
constexpr int kOwnLabelSet = 14;
// The caption set 14 (HELP, F8 PROGRAM RADIO, EXIT) is one of the SERVICE
// activity's sets.
constexpr int kOwnActivity = ui::activity::Service;
constexpr int kHelpTopic = help::topic::BlankBoard;
constexpr int kFieldCount = 5;
constexpr int kChoiceCount = 80;
constexpr std::string_view kDefaultSerial = "7760000000";

enum Field { kName = 1, kModel = 2, kRange = 3, kSerial = 4, kTitle = 5 };

// Everything the screen works on; the three buffers come from the memory
// pool.
struct Screen {
    ui::FieldList fields;
    std::span<Str17> choices;  // entry n is choices[n - 1]
    uint8_t* image = nullptr;
    int current = kName;
    int modelNumbers = 0;      // entries 2 .. modelNumbers + 1
    uint8_t savedOpt34b7 = 0;
    bool programmed = false;
};

ui::FieldRecord& FieldAt(Screen& s, int i) { return s.fields[static_cast<std::size_t>(i - 1)]; }
Str17& Choice(Screen& s, int n) { return s.choices[static_cast<std::size_t>(n - 1)]; }

void ClearWorkArea() {
    ui::NormalColour();
    ui::SelectWindow(ui::win::Work);
    ui::ClearWindow();
}

void SetUpFields(Screen& s) {
    auto plain = [](std::string_view label, int column, int row) {
        ui::FieldRecord f;
        f.label = label;
        f.column = static_cast<int16_t>(column);
        f.row = static_cast<int16_t>(row);
        f.kind = ui::fieldkind::Selectable;
        f.upperCase = 1;
        f.editable = 0;
        f.layout = ui::fieldlayout::SameRow;
        f.prompt = ui::prompt::kArrowsToSelect;
        f.helpContext = 0;
        return f;
    };
    FieldAt(s, kName) = plain("Model Name > ", 20, 5);
    FieldAt(s, kName).value = kRadioName;
    FieldAt(s, kName).lowerLimit = 1;
    FieldAt(s, kName).upperLimit = 1;
    FieldAt(s, kModel) = plain("Model Number > ", 20, 7);
    FieldAt(s, kModel).lowerLimit = 2;
    FieldAt(s, kRange) = plain("Range > ", 20, 9);
    FieldAt(s, kSerial) = plain("Serial Number > ", 20, 11);
    FieldAt(s, kSerial).value = "          ";
    FieldAt(s, kSerial).editable = 1;
    FieldAt(s, kSerial).prompt = ui::prompt::kEnterSerial;
    FieldAt(s, kTitle) = plain("BLANK BOARD INITIALIZATION", 28, 2);
    FieldAt(s, kTitle).kind = 1;  // shown, never selected
    FieldAt(s, kTitle).layout = ui::fieldlayout::Underlined;
}

void DrawAllFields(Screen& s) { ui::DrawFields(s.fields, 1, kFieldCount, false); }

void ClearDependentFields(Screen& s) {
    if (s.current != kModel) {
        FieldAt(s, kModel).value = "                ";
        FieldAt(s, kModel).upperLimit = 0;
    }
    if (s.current != kRange) {
        FieldAt(s, kRange).value = "             ";
        FieldAt(s, kRange).upperLimit = 0;
    }
    DrawAllFields(s);
}

void BuildModelList(Screen& s) {
    int count = 1;
    Str17 last;
    for (int code = 0; code <= 254; ++code) {
        Str17 model;
        uint8_t band = 0;
        if (!LookUpModelCode(static_cast<uint8_t>(code), model, band)) continue;
        if (!(FieldAt(s, kName).value == kRadioName)) continue;
        if (model == last || count >= kChoiceCount) continue;
        ++count;
        Choice(s, count) = model;
        last = model;
    }
    s.modelNumbers = count - 1;
    FieldAt(s, kModel).upperLimit = static_cast<int16_t>(count);
    if (count >= 2) FieldAt(s, kModel).value = Choice(s, 2);
    Memory().radioWide.opt34b7 = s.savedOpt34b7;
}

Str17 RangeOfBand(uint8_t band) {
    uint16_t lower = 0, upper = 0;
    BandLimits(&lower, &upper, band);
    return RangeText(lower, upper);
}

void BuildRangeList(Screen& s) {
    const Str17 chosen = FieldAt(s, kModel).value;
    Memory().radioWide.opt34b7 = !chosen.empty() && chosen[0] == 'X' ? 1 : 0;
    const int first = s.modelNumbers + 2;
    int last = first - 1;
    for (int code = 0; code <= 254; ++code) {
        Str17 model;
        uint8_t band = 0;
        if (!LookUpModelCode(static_cast<uint8_t>(code), model, band)) continue;
        if (!(model == chosen) || last >= kChoiceCount) continue;
        ++last;
        Choice(s, last) = RangeOfBand(band);
        FieldAt(s, kSerial).value = kDefaultSerial;
    }
    if (last >= first) {
        FieldAt(s, kRange).lowerLimit = static_cast<int16_t>(first);
        FieldAt(s, kRange).upperLimit = static_cast<int16_t>(last);
        FieldAt(s, kRange).value = Choice(s, first);
        ui::DrawFields(s.fields, kSerial, kSerial, true);
    }
    Memory().radioWide.opt34b7 = s.savedOpt34b7;
}

void StepChoice(Screen& s, bool forward) {
    ui::FieldRecord& f = FieldAt(s, s.current);
    const int lower = f.lowerLimit, upper = f.upperLimit;
    if (upper == 0 || upper < lower) {
        ui::Beep();
        return;
    }
    int at = lower;
    for (int n = lower; n <= upper; ++n) {
        if (Choice(s, n) == f.value) {
            at = n;
            break;
        }
    }
    if (forward)
        at = at >= upper ? lower : at + 1;
    else
        at = at <= lower ? upper : at - 1;
    const bool changed = !(f.value == Choice(s, at));
    f.value = Choice(s, at);
    if (changed && (s.current == kName || s.current == kModel)) ClearDependentFields(s);
}

// What a failed or abandoned initialization puts back: the board's codeplug
// is a value of its own, so the codeplug in memory is never touched.
struct SavedIdentity {
    uint8_t codeplugState;
    serial::RadioIdentity identity;
};

// Initialization overwrites the board's codeplug and alignment values, so a
// board that still holds a codeplug is programmed only when the technician
// says so.  False when the programming must not go on; errorWord then
// carries the bus status when the radio did not answer.
bool RadioIsBlankOrConfirmed(uint16_t& errorWord) {
    Str17 model;
    const uint8_t bandCode = serial::identity.currentBandCode;
    serial::ReadRadioModel(model);
    serial::identity.currentBandCode = bandCode;  // the radio's, not the codeplug's
    if (serial::services.busStatus != 0) {
        errorWord = serial::services.busStatus;
        serial::DisconnectBus();
        return false;
    }
    if (model == "          ") return true;
    ui::ShowMessageBox("This Radio Is Not A Blank Board.", "Its Codeplug And Alignment",
                       "Values Will Be Replaced.", "", ui::boxtype::ContinueAbort, kOwnLabelSet);
    if (ui::lastKeyCode == ui::key::F2) return true;
    serial::DisconnectBus();
    ui::lastKeyCode = ui::key::Neutral;
    return false;
}

// The codeplug in memory becomes the one just programmed, decoded as a READ
// decodes it (the blank board flag, which makes every later encoding
// replace the tuning block with defaults, is not part of it).
void TakeProgrammedCodeplug(const uint8_t* image, uint16_t& errorWord) {
    auto programmed = std::make_unique<Codeplug>();
    WarningList findings;
    errorWord = DecodeImage(*programmed, image, findings);
    ShowValidationFindings(findings);
    if (errorWord != 0) return;
    Memory() = *programmed;
    AcceptDecodedCodeplug();
    serial::DrawModelLine();
}

// F8.  True when the board has been programmed.
bool Initialize(Screen& s) {
    s.current = kSerial;
    const Str17 serialText = FieldAt(s, kSerial).value;
    if (serialText == kDefaultSerial || !SerialNumberIsValid(serialText.view())) {
        ui::Beep();
        ui::ShowStatusText("Invalid Serial Number.", "");
        return false;
    }
    std::memset(s.image, 0xFF, kImageFillSize);

    const Str17 chosenModel = FieldAt(s, kModel).value;
    const Str17 chosenRange = FieldAt(s, kRange).value;
    const SavedIdentity saved{codeplug::memory.codeplugState, serial::identity};
    uint16_t lower = 0, upper = 0;
    bool found = false;
    for (int code = 0; code <= 254 && !found; ++code) {
        uint8_t band = 0;
        if (!LookUpModelCode(static_cast<uint8_t>(code), serial::identity.currentModel, band)) continue;
        if (!(serial::identity.currentModel == chosenModel)) continue;
        BandLimits(&lower, &upper, band);
        found = RangeText(lower, upper) == chosenRange;
    }
    if (!found) {
        codeplug::memory.codeplugState = saved.codeplugState;
        serial::identity = saved.identity;
        ui::Beep();
        return false;
    }

    ClearWorkArea();
    auto board = std::make_unique<Codeplug>();
    FillDefaultCodeplug(*board, serialText, lower, upper);
    uint16_t errorWord = 0;
    FillRadioWideDefaults(*board, errorWord);
    bool confirmed = true;
    if (errorWord == 0) EncodeCodeplug(*board, s.image, errorWord);
    if (errorWord == 0) confirmed = RadioIsBlankOrConfirmed(errorWord);
    if (errorWord == 0 && confirmed) ProgramCodeplug(kProgramAnySerial, errorWord, s.image);
    if (errorWord == 0 && confirmed) TakeProgrammedCodeplug(s.image, errorWord);
    if (errorWord == 0 && confirmed) {
        ui::lastKeyCode = ui::key::Leave;
        return true;
    }
    // Nothing of the attempt stays: the codeplug in memory (which SAVE or
    // PROGRAM would use next) is still the one that was there.
    codeplug::memory.codeplugState = saved.codeplugState;
    serial::identity = saved.identity;
    if (errorWord != 0) ReportRadioError(errorWord, kOwnLabelSet);
    return false;
}

void RunScreen(Screen& s) {
    ClearWorkArea();
    s.savedOpt34b7 = Memory().radioWide.opt34b7;
    Choice(s, 1) = kRadioName;
    SetUpFields(s);
    s.current = kName;
    ClearDependentFields(s);

    ui::ShowMessageBox("Press F2 for Blank Board", "Initialization.", "", "",
                       ui::boxtype::ContinueAbort, kOwnLabelSet);
    if (ui::lastKeyCode != ui::key::F2) return;

    while (ui::lastKeyCode != ui::key::Leave) {
        ui::FieldRecord& f = FieldAt(s, s.current);
        if (s.current == kModel && f.upperLimit == 0) BuildModelList(s);
        if (s.current == kRange && f.upperLimit == 0) BuildRangeList(s);

        const Str17 before = f.value;
        Str17 edited;
        uint8_t key = ui::key::Neutral;
        ui::EditField(s.fields, s.current, key, edited);
        ui::lastKeyCode = key;
        f.value = before;  // the value changes only by the rules below

        // A choice steps with Up / Down, and with 8 / 2 as every choice
        // field does (the edit gives them only for a field not typed in).
        if (key == ui::key::Up || key == ui::key::Eight) StepChoice(s, true);
        if (key == ui::key::Down || key == ui::key::Two) StepChoice(s, false);

        if (s.current == kSerial && !(edited == before)) {
            if (SerialNumberIsValid(edited.view())) {
                f.value = edited;
                serial::identity.currentSerial = edited.view();
            } else {
                ui::ShowStatus(ui::status::kNotValidEntry);
                ui::Beep();
                ui::lastKeyCode = ui::key::Neutral;
            }
        } else {
            ui::ShowStatus(0);
        }
        ui::DrawFields(s.fields, s.current, s.current, true);

        switch (ui::lastKeyCode) {
            case ui::key::Enter:
            case ui::key::Tab:
                ui::NextField(s.fields, s.current, kFieldCount);
                break;
            case ui::key::ShiftTab:
                ui::PreviousField(s.fields, s.current, kFieldCount);
                break;
            case ui::key::Home:
                s.current = kName;
                break;
            case ui::key::F1:
            case ui::key::ShiftF1:
                help::ShowHelp(kHelpTopic, kOwnLabelSet);
                break;
            case ui::key::F8:
                s.programmed = Initialize(s);
                if (!s.programmed) DrawAllFields(s);
                break;
            case ui::key::F10:
            case ui::key::Esc:
                ui::LeaveScreen();
                break;
            case ui::key::Neutral:
            case ui::key::Up:
            case ui::key::Down:
            case ui::key::Eight:
            case ui::key::Two:
                break;
            default:
                ui::Beep();
                break;
        }
    }
}

}  // namespace

// The create path passes the band code of a model table entry as the range
// index; the limits are the program's own band limits, in 0.1 MHz.
void BandLimits(uint16_t* lowerLimit, uint16_t* upperLimit, uint8_t rangeIndex) {
    const codeplug::BandLimit limit = codeplug::BandLimitsOf(rangeIndex);
    if (lowerLimit) *lowerLimit = limit.lower;
    if (upperLimit) *upperLimit = limit.upper;
}

void BlankBoardInit(int labelSet) {
    const int callerActivity = ui::context.activity;
    ui::SetActivity(kOwnActivity);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, kSuffix, kOwnLabelSet);

    // The current serial and model of the codeplug in memory, which the
    // screen overwrites as it goes (a valid serial is copied at once, the
    // lookups write model numbers), come back unless a board was programmed.
    const uint8_t savedState = codeplug::memory.codeplugState;
    const serial::RadioIdentity savedIdentity = serial::identity;
    bool programmed = false;

    uint8_t* fieldBlock = ui::AllocateBlock(sizeof(ui::FieldRecord) * kFieldCount);
    uint8_t* choiceBlock = ui::AllocateBlock(sizeof(Str17) * kChoiceCount);
    uint8_t* image = ui::AllocateBlock(kImageBufferSize);
    if (!fieldBlock || !choiceBlock || !image) {
        ui::ShowInsufficientMemoryBox(kOwnLabelSet);
    } else {
        Screen s;
        auto* fields = reinterpret_cast<ui::FieldRecord*>(fieldBlock);
        for (int i = 0; i < kFieldCount; ++i) std::construct_at(fields + i);
        auto* choices = reinterpret_cast<Str17*>(choiceBlock);
        for (int i = 0; i < kChoiceCount; ++i) std::construct_at(choices + i);
        s.fields = ui::FieldList(fields, kFieldCount);
        s.choices = std::span<Str17>(choices, kChoiceCount);
        s.image = image;
        RunScreen(s);
        programmed = s.programmed;
    }
    if (!programmed) {
        codeplug::memory.codeplugState = savedState;
        serial::identity = savedIdentity;
    }
    if (image) ui::FreeBlock(image);
    if (choiceBlock) ui::FreeBlock(choiceBlock);
    if (fieldBlock) ui::FreeBlock(fieldBlock);

    ui::SetActivity(callerActivity);
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace editor
