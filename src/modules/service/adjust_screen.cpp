#include "modules/service/adjust_screen.h"

#include <cstdio>
#include <string>

#include "help_screens/help.h"
#include "modules/service/service_session.h"
#include "print/printer_output.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_services.h"
#include "serial/tuning_mode.h"
#include "services/modules.h"
#include "ui/colours.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "serial/same_radio.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

namespace {

constexpr int kAdjustHelp = help::topic::Alignment;
// While the radio does not answer, it is looked for again this often
// (hundredths of a second) when no key comes.
constexpr int32_t kRetryHundredths = 300;
constexpr int kLabelColumn = 18;
constexpr int kInstructionRow = 15;

// Status and prompt numbers.
using ui::status::kKeyNotDefined;
using ui::status::kMustBeKeyed;
using ui::status::kMustBeDeKeyed;
using ui::status::kAtMinimum;
using ui::status::kAtMaximum;
constexpr int kAdjustPrompt = ui::prompt::kArrowsToAdjust;

struct Screen {
    const AlignmentGroup& group;
    size_t item = 0;
    TuningBlock live{};  // what the radio runs with
    const AlignmentValue& Value() const { return group.values[item]; }
    int Index() const { return ValueIndex(Value()); }
};

bool BusOk() { return serial::services.busStatus == 0; }

std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

void DrawValues(const Screen& s) {
    const AlignmentValue& v = s.Value();
    const ValueRange range = RangeOf(v, s.live);
    WriteAt(kLabelColumn, 5, "Alignment Value  : " + Padded(ValueName(v), 24));
    WriteAt(kLabelColumn, 6, "Present Setting  : " + ValueText(ValueOf(v, s.live)));
    WriteAt(kLabelColumn, 7,
            Padded("Adjustment Range : " + std::to_string(range.low) + " - " + std::to_string(range.high), 44));
    WriteAt(kLabelColumn, 8, "Programmed Value : " + ValueText(ValueOf(v, session.programmed)));
    // A value the radio holds outside its range is shown as the summary
    // counts it (clipped, or a point past the top at its base); say so, so
    // that nobody takes the number shown for the byte in the radio.
    std::string note;
    HeldOutsideRange(v, session.programmed, note);
    WriteAt(kLabelColumn, 9, Padded(note, 52));
    if (s.group.values.size() > 1) {
        char text[80];
        std::snprintf(text, sizeof text, "PgUp / PgDn: Previous / Next Value  (%02zu Of %02zu)", s.item + 1,
                      s.group.values.size());
        WriteAt(kLabelColumn, 10, text);
    }
}

void DrawScreen(const Screen& s) {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle(s.group.title);
    DrawValues(s);
    if (!s.group.instruction.empty())
        WriteAt(40 - static_cast<int>(s.group.instruction.size()) / 2, kInstructionRow, s.group.instruction);
}

// The screen's keys, after its captions.
constexpr uint8_t kNotOffered = 0xFF;  // no key has this code (0 is Up)
struct Keys {
    int labelSet;
    uint8_t ptt, program, print;
    bool help;
};
Keys KeysOf(const AlignmentGroup& group) {
    if (group.keys == AdjustKeys::DriveLimit)
        return {labels::DriveLimitAdjust, ui::key::F5, ui::key::F8, kNotOffered, false};
    return {labels::Adjustment, ui::key::F6, ui::key::F8, ui::key::F5, true};
}

// In place of "TRANSMITTER ON" while the radio does not answer: whether it
// still transmits is not known.  The key row's 43 characters and the 27 of
// the row below, where the state texts stand.
void DrawStateUnknown() {
    ui::SetColour(31, ui::colours.backgroundColour);
    ui::GoTo(20, kKeyRow);
    ui::Write("         TRANSMITTER STATE UNKNOWN         ");
    ui::NormalColour();
    ui::GoTo(27, kKeyRow + 1);
    ui::Write(" Radio Does Not Answer:    ");
    ui::GoTo(27, kKeyRow + 2);
    ui::Write(" Trying To De-Key It...    ");
}

void ClearStateUnknown() {
    ui::NormalColour();
    ui::GoTo(27, kKeyRow + 2);
    ui::Write(std::string(27, ' '));
}

void LinkLost() {
    // The bus service has put the error on the status line.  Whether the
    // transmitter is still keyed is not known: the screen says so at once
    // when it was keyed (or asked to key), and the radio is fetched back
    // and de-keyed before anything else, every few seconds without a key.
    session.linkLost = true;
    if (session.keyed) DrawStateUnknown();
}

// The radio in tuning mode on the value's transmitter test.
bool StartValue(const Screen& s) {
    serial::SelectTestMode(serial::txtest::kGroup, ValueTestIndex(s.Value()));
    return BusOk();
}

// The live copy of the value's byte back to what is programmed: a change
// that was not programmed is dropped when its value is left.
void DropLive(Screen& s) {
    const int i = s.Index();
    if (s.live[static_cast<size_t>(i)] == session.programmed[static_cast<size_t>(i)]) return;
    serial::WriteWorkingByte(session.programmed[static_cast<size_t>(i)], serial::LiveTuningAddress(i));
    if (BusOk())
        s.live[static_cast<size_t>(i)] = session.programmed[static_cast<size_t>(i)];
    else
        LinkLost();
}

void DeKey(const Screen& s) {
    services::KeyTransmitter(0, kKeyRow, ValueTestFrequency(s.Value()));
    if (BusOk())
        session.keyed = false;
    else
        LinkLost();
}

// After a bus failure: connect again, tuning mode and the value's test, the
// transmitter de-keyed, and the value the screen shows back in the live copy.
bool Reconnect(Screen& s) {
    serial::ConnectBus();
    serial::TuneRadio();
    if (!BusOk()) return false;
    if (!StartValue(s)) return false;
    services::KeyTransmitter(0, kKeyRow, ValueTestFrequency(s.Value()));
    if (!BusOk()) return false;
    session.keyed = false;
    ClearStateUnknown();
    const int i = s.Index();
    serial::WriteWorkingByte(s.live[static_cast<size_t>(i)], serial::LiveTuningAddress(i));
    if (!BusOk()) return false;
    session.linkLost = false;
    ShowStatusLines("Radio Answering Again.", "Transmitter De-Keyed.");
    return true;
}

// The link went while the transmitter was keyed, and the screen is being
// left: the transmitter may still be on.  The technician stays on a box
// that says so while the radio is asked to de-key every few seconds, with
// no key needed; the box closes by itself once the radio has answered and
// is de-keyed, or when the technician says it is switched off (F2).
// True when the radio answered and was de-keyed.
bool WaitUntilDeKeyed(const Screen& s) {
    ui::ShowRetryingMessageBox("Radio Does Not Answer: Transmitter", "May Still Be ON.  Switch The Radio",
                               "OFF If It Does Not Answer Soon.", "Press F2 Once It Is Switched OFF.",
                               ui::boxtype::Continue, KeysOf(s.group).labelSet, kRetryHundredths, [] {
                                   ShowStatusLines("Trying To De-Key The Transmitter.", "");
                                   serial::ConnectBus();
                                   if (serial::OtherRadioAnswered()) return true;
                                   if (!BusOk()) return false;
                                   serial::SetTransmitterKey(0);
                                   return serial::OtherRadioAnswered() || BusOk();
                               });
    // De-keyed, or switched off: either way it no longer transmits.
    session.keyed = false;
    if (ui::lastKeyCode != ui::key::TimeOut || serial::OtherRadioAnswered()) return false;
    session.linkLost = false;
    return true;
}

void Adjust(Screen& s, int step) {
    if (!session.keyed) {
        ui::ShowStatus(kMustBeKeyed);
        ui::Beep();
        return;
    }
    const AlignmentValue& v = s.Value();
    const ValueRange range = RangeOf(v, s.live);
    const int now = ValueOf(v, s.live);
    if ((step < 0 && now <= range.low) || (step > 0 && now >= range.high)) {
        ui::ShowStatus(step < 0 ? kAtMinimum : kAtMaximum);
        ui::Beep();
        return;
    }
    TuningBlock next = s.live;
    SetValue(v, next, now + step);
    const int i = s.Index();
    serial::WriteWorkingByte(next[static_cast<size_t>(i)], serial::LiveTuningAddress(i));
    if (!BusOk()) {
        LinkLost();
        return;
    }
    s.live = next;
    DrawValues(s);
}

void TogglePtt(const Screen& s) {
    const int wanted = session.keyed ? 0 : 1;
    services::KeyTransmitter(wanted, kKeyRow, ValueTestFrequency(s.Value()));
    if (BusOk()) {
        session.keyed = wanted == 1;
        return;
    }
    // The key command may have reached the radio with its answer lost: it
    // counts as keyed until the radio says otherwise.  (Another radio on
    // the bus was sent nothing.)
    if (!serial::OtherRadioAnswered()) session.keyed = true;
    LinkLost();
}

void ProgramValue(Screen& s) {
    if (session.keyed) {
        ui::ShowStatus(kMustBeDeKeyed);
        ui::Beep();
        return;
    }
    TuningBlock wanted = session.programmed;
    const size_t i = static_cast<size_t>(s.Index());
    wanted[i] = s.live[i];
    const bool ok = ProgramTuningBlock(wanted, false);
    if (!BusOk()) {
        LinkLost();
    } else if (ok) {
        ui::ShowStatus(ui::status::kOperationSuccessful);
    } else {
        ShowStatusLines("Radio Did Not Take The Value:", " Value NOT Programmed.");
        ui::Beep();
    }
    // The live copy holds what the screen showed; what is programmed is what
    // the radio was read back to hold.
    DrawValues(s);
}

// Leaving a value that was adjusted live but not programmed: the
// technician says which the radio keeps, the value as adjusted (F2, it is
// programmed) or the programmed one (F10, put back in the live copy).
// Nothing is asked with the link down: the radio cannot be told anything.
void AskUnprogrammed(Screen& s) {
    const size_t i = static_cast<size_t>(s.Index());
    if (session.linkLost || s.live[i] == session.programmed[i]) return;
    const AlignmentValue& v = s.Value();
    const uint8_t key = ui::lastKeyCode;
    const std::string programmed = ValueText(ValueOf(v, session.programmed));
    ui::ShowMessageBox(Str41(ValueName(v) + " Adjusted To " + ValueText(ValueOf(v, s.live))),
                       Str41("But NOT Programmed: The Radio Holds" + programmed + "."),
                       "F2 Programs The Adjusted Value,", Str41("F10 Puts Back" + programmed + "."),
                       ui::boxtype::ContinueAbort, KeysOf(s.group).labelSet);
    const bool program = ui::lastKeyCode == ui::key::F2;
    ui::lastKeyCode = key;
    if (program) ProgramValue(s);
    DropLive(s);  // what did not get programmed goes back
}

void MoveTo(Screen& s, size_t item) {
    AskUnprogrammed(s);
    DropLive(s);
    s.item = item;
    if (!session.linkLost && !StartValue(s)) LinkLost();
    DrawScreen(s);
    services::KeyTransmitter(0, kKeyRow, ValueTestFrequency(s.Value()));
    if (!BusOk()) LinkLost();
}

}  // namespace

void AdjustmentScreen(const AlignmentGroup& group, int labelSet) {
    const Keys keys = KeysOf(group);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, group.suffix, keys.labelSet);
    Screen s{group};
    bool deKeyedAfterLoss = false;
    s.live = session.programmed;
    DrawScreen(s);
    ui::ShowPrompt(kAdjustPrompt);
    serial::TuneRadio();
    if (!BusOk() || !StartValue(s)) {
        LinkLost();
    } else {
        // Draws TRANSMITTER OFF, and de-keys a radio keyed from elsewhere.
        DeKey(s);
    }

    while (ui::lastKeyCode != ui::key::Leave) {
        if (EndedByOtherRadio()) break;
        ui::ShowPrompt(kAdjustPrompt);
        if (session.linkLost) {
            // The radio is fetched back as soon as it answers, so that a
            // transmitter left keyed is de-keyed without waiting for a key.
            ui::StartKeyCountdown(kRetryHundredths);
            ui::ReadKey(ui::lastKeyCode, ui::keymode::MenuTimed);
            if (ui::lastKeyCode == ui::key::TimeOut) {
                if (session.keyed) ShowStatusLines("Trying To De-Key The Transmitter.", "");
                Reconnect(s);
                continue;
            }
        } else {
            ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        }
        const uint8_t key = ui::lastKeyCode;
        if (key == ui::key::F10 || key == ui::key::Esc) {
            if (session.keyed || session.linkLost) DeKey(s);
            if (session.keyed && !serial::OtherRadioAnswered()) deKeyedAfterLoss = WaitUntilDeKeyed(s);
            if (EndedByOtherRadio()) break;
            AskUnprogrammed(s);
            if (EndedByOtherRadio()) break;
            if (!session.linkLost) DropLive(s);
            ui::lastKeyCode = key;  // Esc leaves every level
            ui::LeaveScreen();
            break;
        }
        if (session.linkLost) {
            // Nothing else happens until the radio answers again.
            Reconnect(s);
            continue;
        }
        if (key == keys.ptt) {
            TogglePtt(s);
            continue;
        }
        if (key == keys.program) {
            ProgramValue(s);
            continue;
        }
        if (key == keys.print) {
            if (serial::CheckNotKeyed(session.keyed)) print::PrintScreen(true, true, true, 1, 1, keys.labelSet);
            continue;
        }
        if (keys.help && (key == ui::key::F1 || key == ui::key::ShiftF1)) {
            if (serial::CheckNotKeyed(session.keyed)) help::ShowHelp(kAdjustHelp, keys.labelSet);
            continue;
        }
        switch (key) {
            case ui::key::Up: Adjust(s, +1); break;
            case ui::key::Down: Adjust(s, -1); break;
            case ui::key::PgUp:
            case ui::key::PgDn: {
                const size_t n = group.values.size();
                if (n < 2) {
                    ui::ShowStatus(kKeyNotDefined);
                    ui::Beep();
                } else if (serial::CheckNotKeyed(session.keyed)) {
                    MoveTo(s, key == ui::key::PgDn ? (s.item + 1) % n : (s.item + n - 1) % n);
                }
                break;
            }
            default:
                ui::ShowStatus(kKeyNotDefined);
                ui::Beep();
                break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
    // The box closed by itself: the screen below says why.
    if (deKeyedAfterLoss) ShowStatusLines("Radio Answering Again.", "Transmitter De-Keyed.");
}

}  // namespace service
