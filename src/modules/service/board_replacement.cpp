// Board replacement (key labels 5): the technician names the board that was
// replaced; its alignment values are set to the blank-board defaults
// (key labels 12) and the alignments that board needs are then walked in
// order on the full alignment list (key labels 7).  A step out of order is
// refused with status 8.
//
// What each board holds and needs:
//   logic / RF board     every alignment value; crystal data, warp, drive
//                        limits, TX power, power points, deviation (VCO
//                        and points), KT, DKT
//   PA board             TX power set, bytes 4-6 (the drive limits) and the
//                        power points; drive limits, TX power, power points
//   squelch / audio      KT / DKT byte, VCO deviation and the deviation
//                        points; deviation, KT, DKT
//   interconnect board   no alignment value of its own; TX power is
//                        checked through it
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/records.h"
#include "help_screens/help.h"
#include "modules/service/full_list.h"
#include "modules/service/service_screens.h"
#include "modules/service/service_session.h"
#include "serial/bus_protocol.h"
#include "serial/radio_services.h"
#include "serial/same_radio.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

namespace {

namespace tune = codeplug::tune;

constexpr int kBoardHelp = help::topic::BoardReplacement;
using ui::status::kOutOfSequence;

enum class Holds { Everything, PowerAmplifier, SquelchAudio, Nothing };

// The steps of a walk are keys of the full alignment list.
struct Board {
    std::string_view title;
    std::string_view suffix;
    Holds holds;
    std::vector<uint8_t> steps;
};

const Board& BoardOf(uint8_t key) {
    using namespace ui::key;
    // F2 REF XTAL DATA  F3 TX POWER  F4 WARP FREQ  F5 CAL POWER  F6 CAL DEV
    // F7 CAL KT  F8 CAL DKT  F9 DRIVE LIMIT.  The crystal data come before
    // the warp that trims the oscillator; the drive limits before the power
    // that runs under them.
    static const Board kLogic{"LOGIC OR RF BOARD REPLACEMENT", ":LOGIC BD", Holds::Everything,
                              {F2, F4, F9, F3, F5, F6, F7, F8}};
    static const Board kPa{"PA BOARD REPLACEMENT", ":PA BD", Holds::PowerAmplifier, {F9, F3, F5}};
    static const Board kAudio{"SQUELCH / AUDIO BOARD REPLACEMENT", ":SQ/AUDIO BD", Holds::SquelchAudio,
                              {F6, F7, F8}};
    static const Board kInterconnect{"INTERCONNECT BOARD REPLACEMENT", ":INTERCONNECT BD", Holds::Nothing,
                                     {F3}};
    switch (key) {
        case ui::key::F2: return kLogic;
        case ui::key::F4: return kPa;
        case ui::key::F6: return kAudio;
        default: return kInterconnect;
    }
}

// Whether tuning-block byte i belongs to the board.
bool BoardHolds(Holds holds, int i) {
    const bool powerPoint = i >= tune::kPowerPoints && i < tune::kChecksum1 && (i - tune::kPowerPoints) % 2 == 0;
    const bool deviationPoint =
        i >= tune::kDeviationPoints && i < tune::kChecksum1 && (i - tune::kDeviationPoints) % 2 == 0;
    switch (holds) {
        case Holds::Everything:
            return i != tune::kBandByte && i != tune::kChecksum1 && i != tune::kChecksum2 &&
                   !(i >= tune::kBandConstants && i < tune::kBandConstants + 4);
        case Holds::PowerAmplifier:
            return i == tune::kTxPowerSet || i == tune::kAlignment4 || i == tune::kDriveLimit75 ||
                   i == tune::kDriveLimit100 || powerPoint;
        case Holds::SquelchAudio: return i == tune::kDeviationSettings || i == tune::kVcoDeviation || deviationPoint;
        case Holds::Nothing: return false;
    }
    return false;
}

// The radio's tuning block with the board's bytes at the blank-board
// defaults of its model and band.
TuningBlock WithDefaults(const Board& board) {
    Str17 model;
    uint8_t band = 0;
    codeplug::LookUpModelCode(session.modelCode, model, band);
    TuningBlock defaults{};
    codeplug::FillDefaultTuningBlock(defaults.data(), band, model.view());
    TuningBlock block = session.programmed;
    for (int i = 0; i < static_cast<int>(block.size()); ++i)
        if (BoardHolds(board.holds, i)) block[static_cast<size_t>(i)] = defaults[static_cast<size_t>(i)];
    return block;
}

void FillBoardMenu() {
    ui::MenuRecord& m = ui::context.menu;
    m.title = "BOARD REPLACEMENT MENU";
    m.items[0] = "F1  - HELP";
    m.items[1] = "F2  - LOGIC OR RF BOARD";
    m.items[2] = "F3  -";
    m.items[3] = "F4  - PA BOARD";
    m.items[4] = "F5  -";
    m.items[5] = "F6  - SQUELCH / AUDIO BOARD";
    m.items[6] = "F7  -";
    m.items[7] = "F8  - INTERCONNECT BOARD";
    m.items[8] = "F9  -";
    m.items[9] = "F10 - EXIT/Return To SERVICE Menu";
}

std::string_view StepName(uint8_t key) {
    const FullListEntry* e = FullListEntryFor(key);
    return e ? e->caption : std::string_view();
}

void DrawSteps(const Board& board, size_t done) {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle(board.title);
    WriteAt(14, 5, "Alignments In Sequence:");
    for (size_t k = 0; k < board.steps.size(); ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%zu.  F%d  %-13s %s", k + 1, board.steps[k] - ui::key::F1 + 1,
                      std::string(StepName(board.steps[k])).c_str(),
                      k < done ? "DONE" : k == done ? "<- NEXT" : "");
        WriteAt(16, static_cast<int>(6 + k), line);
    }
}

// A walk left before its last step leaves the board at its defaults (and
// whatever the steps done so far programmed): the technician may have the
// values the radio held before the board's defaults put back.
void OfferPutBack(const TuningBlock& before) {
    if (session.programmed == before || serial::OtherRadioAnswered()) return;
    ui::ShowMessageBox("Board Replacement NOT Complete:", "The Board Holds Its Defaults Now.",
                       "F2 Puts Back The Values Read Before,", "F10 Keeps The Values As They Are.",
                       ui::boxtype::ContinueAbort, labels::FullList);
    if (ui::lastKeyCode != ui::key::F2) return;
    const bool ok = ProgramTuningBlock(before, serial::busState.TuneFlag);
    if (ok) {
        ui::ShowStatus(ui::status::kOperationSuccessful);
    } else if (serial::services.busStatus == 0) {
        ReportValuesNotTaken();
    }
}

// The walk over the full alignment list; ends at the last step, or earlier
// with F10 or Esc.  `before`: the radio's tuning block before the defaults.
void Walk(const Board& board, const TuningBlock& before) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":SEQUENCE", labels::FullList);
    size_t done = 0;
    DrawSteps(board, done);
    while (ui::lastKeyCode != ui::key::Leave) {
        if (EndedByOtherRadio()) break;
        ui::ShowPrompt(ui::prompt::kReferToManual);
        ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        const uint8_t key = ui::lastKeyCode;
        if (key == ui::key::F1 || key == ui::key::ShiftF1) {
            help::ShowHelp(kBoardHelp, labels::FullList);
        } else if (const FullListEntry* e = FullListEntryFor(key)) {
            if (key != board.steps[done]) {
                ui::ShowStatus(kOutOfSequence);
                ui::Beep();
                continue;
            }
            e->open(labels::FullList);
            if (ui::lastKeyCode == ui::key::Leave) break;  // left with Esc
            ++done;
            DrawSteps(board, done);
            if (done == board.steps.size()) {
                ui::ShowMessageBox("Board Replacement Procedure", "Complete.", "", "", ui::boxtype::Continue,
                                   labels::FullList);
                ui::LeaveScreen();
            }
        } else {
            ui::MenuOtherKey();
        }
    }
    if (done < board.steps.size()) {
        OfferPutBack(before);
        ui::lastKeyCode = ui::key::Leave;
    }
    ui::LeaveScreenContext(savedPath, labels::ResetProgram);
}

void DrawBoard(const Board& board) {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle(board.title);
    if (board.holds == Holds::Nothing) {
        WriteAt(8, 5, "This board holds no alignment value of its own.");
    } else {
        WriteAt(8, 5, "F8 PROGRAM RADIO sets the alignment values of this board");
        WriteAt(8, 6, "to the blank board defaults of the model.");
    }
    WriteAt(8, 7, "Then the alignments it needs follow, in sequence:");
    // Four to a column.
    for (size_t k = 0; k < board.steps.size(); ++k)
        WriteAt(k < 4 ? 12 : 36, static_cast<int>(9 + k % 4),
                std::to_string(k + 1) + ".  " + std::string(StepName(board.steps[k])));
    WriteAt(8, 15, "F5 RESET RADIO restarts the radio with its codeplug.");
}

void BoardProcedure(const Board& board, int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, board.suffix, labels::ResetProgram);
    DrawBoard(board);
    SecondPress program;
    while (ui::lastKeyCode != ui::key::Leave) {
        if (EndedByOtherRadio()) break;
        program.Prompt(1);
        ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        if (ui::lastKeyCode != ui::key::F8) program.armed = 0;
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kBoardHelp, labels::ResetProgram); break;
            case ui::key::F5:
                serial::DisconnectBus();
                serial::ConnectBus();
                if (serial::services.busStatus == 0) ui::ShowStatus(ui::status::kOperationSuccessful);
                break;
            case ui::key::F8: {
                // The board's values are overwritten with the defaults.
                if (board.holds != Holds::Nothing && !program.Take(ui::key::F8, "Press F8 AGAIN To Program Radio"))
                    break;
                const TuningBlock before = session.programmed;
                if (board.holds != Holds::Nothing) {
                    const bool ok = ProgramTuningBlock(WithDefaults(board), serial::busState.TuneFlag);
                    if (!ok) {
                        if (serial::services.busStatus == 0) {
                            ReportValuesNotTaken();
                        }
                        break;
                    }
                }
                Walk(board, before);
                if (ui::lastKeyCode == ui::key::Leave) break;  // Esc
                ui::LeaveScreen();
                break;
            }
            default:
                // An alignment before the board's values are set is out of
                // sequence.
                if (FullListEntryFor(ui::lastKeyCode)) {
                    ui::ShowStatus(kOutOfSequence);
                    ui::Beep();
                } else {
                    ui::MenuOtherKey();
                }
                break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace

void BoardReplacement(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":BOARD REPLACE", labels::BoardChoice);
    while (ui::lastKeyCode != ui::key::Leave) {
        FillBoardMenu();
        ui::StandardMenu();
        const uint8_t key = ui::lastKeyCode;
        switch (key) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kBoardHelp, labels::BoardChoice); break;
            case ui::key::F2:
            case ui::key::F4:
            case ui::key::F6:
            case ui::key::F8:
                BoardProcedure(BoardOf(key), labels::BoardChoice);
                break;
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
