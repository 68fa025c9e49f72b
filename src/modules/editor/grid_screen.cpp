// The channel grid: every mode of the codeplug on one row (number,
// receive and transmit MHz, both squelch types and codes, scan list),
// scrolled by row and by page.  Enter opens the mode screen of the row and
// comes back to it; F5 prints the whole grid.  A run of modes is marked
// (F3) and copied (F4); the copy is pasted over modes (F6) or in between
// them (F7), also into a codeplug read or got after the copy.  The second
// caption page (F9 MORE) moves and deletes modes, finds the next match and
// opens the scan list grid; the third lists the changes and writes the
// marked modes to a CSV file, or reads one into the copy.  Every change
// goes into the history (F8 UNDO, F8 REDO on the second page).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "codeplug/band_limits.h"
#include "codeplug/conversions.h"
#include "codeplug/mode_blocks.h"
#include "codeplug/mode_csv.h"
#include "codeplug/mode_edits.h"
#include "codeplug/mode_rules.h"
#include "codeplug/records.h"
#include "help_screens/help.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "modules/editor/field_screen.h"
#include "modules/editor/history.h"
#include "modules/editor/scrolling_list.h"
#include "platform/machine.h"
#include "print/printer_output.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace editor {

namespace {

using codeplug::CopyModes;
using codeplug::DeleteModes;
using codeplug::ModeClipboard;
using codeplug::MoveModes;
using codeplug::PasteInsert;
using codeplug::PasteOver;


constexpr int kHeadingRow = 4;
constexpr int kFirstRow = 5;
constexpr int kRows = 10;  // rows of modes on one page
// The row just below the last grid row: kFirstRow + kRows = 5 + 10. More rows on a page would need
// this moved down, since the notes and the Find and CSV questions are written here.
constexpr int kNoteRow = 15;

int ModeCount() { return std::clamp<int>(Memory().personality.modeCount, 0, codeplug::kMaxModes); }

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Returns a string of its own rather than a view, because the typed text is kept in the grid's
    // state after the edit buffer is gone.
    return std::string(s);
}

// Status lines of the editor's own, cut to the line's width.
void Say(const std::string& line1, const std::string& line2 = "") {
    ui::ShowStatusText(Str41(std::string_view(line1).substr(0, 41)),
                       Str41(std::string_view(line2).substr(0, 41)));
}

void Refuse(int status) {
    ui::ShowStatus(status);
    ui::Beep();
}

// The headings stand over the columns that ModeRow's format produces: RX MHZ starts at offset 6,
// TX MHZ at 17, RX SQ at 28, RX CODE at 36, TX SQ at 44 and TX CODE at 52. A width changed in one
// must be changed in the other.
constexpr std::string_view kHeading =
    "MODE  RX MHZ     TX MHZ     RX SQ   RX CODE TX SQ   TX CODE SCAN";

// A mode's row: the table's texts of its fields, the squelch types and
// codes in columns of their own, no scan list as "--".
std::string ModeRow(int m) {
    using codeplug::FieldKey;
    const codeplug::Codeplug& cp = Memory();
    const codeplug::ModeEntry& e = cp.personality.modes[static_cast<std::size_t>(m - 1)];
    const long list = codeplug::FieldOf(FieldKey::ScanList).get(cp, m);
    char buf[96];
    std::snprintf(buf, sizeof buf, " %02d   %-10s %-10s %-7s %-7s %-7s %-7s  %s", m,
                  codeplug::FieldText(cp, FieldKey::RxFrequency, m).c_str(),
                  codeplug::FieldText(cp, FieldKey::TxFrequency, m).c_str(),
                  std::string(codeplug::SquelchName(e.rxSquelchType)).c_str(),
                  codeplug::SquelchCodeText(e.rxSquelchType, e.rxCode).c_str(),
                  std::string(codeplug::SquelchName(e.txSquelchType)).c_str(),
                  codeplug::SquelchCodeText(e.txSquelchType, e.txCode).c_str(),
                  list == 0 ? "--" : TwoDigits(static_cast<int>(list)).c_str());
    return buf;
}

// The grid's state lives as long as the module: the copied modes stay for
// a paste into the next codeplug.
struct GridState {
    int current = 1;  // row: a mode, or ModeCount() + 1 for the end row
    int top = 1;
    // This is the row where marking began, and the cursor is the other end of the run. Moving the
    // cursor therefore stretches or shrinks the run, and the mark may lie below it.
    int mark = 0;     // first row of the marked run; 0 for none
    int page = 0;  // caption page: 0, 1 (MORE KEYS), 2
    ModeClipboard copied;
    std::string findText;
    std::string csvFile = "C:\\MODES.CSV";
};

int PageLabels(int page) {
    return page == 1 ? labels::kGridMore : page == 2 ? labels::kGridLast : labels::kGrid;
}

// One state serves every visit to the grid. ChannelGridScreen resets only the page and the mark,
// so the cursor, the copied modes, the search text and the file name are found again on the next
// visit.
GridState& Grid() {
    static GridState g;
    return g;
}

// With the mark on 7 and the cursor on 4 the run is 4 to 7; without a mark it is the cursor's row
// alone. The last row can be ModeCount() + 1 when the cursor stands on the end row, so callers
// must test or limit it.
int RunFirst(const GridState& g) { return g.mark ? std::min(g.mark, g.current) : g.current; }
int RunLast(const GridState& g) { return g.mark ? std::max(g.mark, g.current) : g.current; }

std::string RunText(int first, int last) {
    return first == last ? "MODE " + TwoDigits(first)
                         : "MODES " + TwoDigits(first) + "-" + TwoDigits(last);
}

// The modes and the end row after the last one.
ScrollingList Rows(GridState& g) { return ScrollingList(g.current, g.top, ModeCount() + 1, kRows); }

void KeepInView(GridState& g) {
    Rows(g).KeepInView();
    if (g.mark > ModeCount()) g.mark = 0;
}

void DrawGrid(GridState& g) {
    KeepInView(g);
    ui::SelectWindow(ui::win::Work);
    ui::NormalColour();
    ui::ClearWindow();
    DrawTitle("CHANNEL GRID:  " + TwoDigits(ModeCount()) + " MODES");
    ui::GoTo(2, kHeadingRow);
    ui::Write(kHeading);
    const int first = RunFirst(g), last = RunLast(g);
    for (int r = 0; r < kRows; ++r) {
        const int row = g.top + r;
        if (row > ModeCount() + 1) break;
        std::string text = row <= ModeCount() ? ModeRow(row) : " ..   (after the last mode)";
        // Pads the row so that its colour reaches across the whole grid width, and cuts whatever
        // would run past it.
        text.resize(76, ' ');
        // The cursor's colour comes before the mark's, so the cursor stays visible inside a marked
        // run. The end row is not shown as marked, because it holds no mode.
        if (row == g.current)
            ui::ReverseColour();
        else if (g.mark && row >= first && row <= last && row <= ModeCount())
            ui::HighlightColour();
        else
            ui::NormalColour();
        ui::GoTo(2, kFirstRow + r);
        ui::Write(text);
    }
    ui::NormalColour();
    ui::GoTo(2, kNoteRow);
    std::string note;
    // The run is named without the end row, as Copy would take it.
    if (g.mark) note = "Marked: " + RunText(first, std::min(last, ModeCount())) + ".  ";
    if (!g.copied.empty())
        note += "Copied: " + std::to_string(g.copied.size()) +
                (g.copied.size() == 1 ? " mode." : " modes.");
    ui::Write(note);
}

void PrintGrid() {
    std::vector<std::string> rows;
    for (int m = 1; m <= ModeCount(); ++m) rows.push_back(ModeRow(m));
    print::PrintListing("CHANNEL GRID", kHeading, rows, "", PageLabels(Grid().page));
}

// Runs one change of the grid through the history; the status line says
// how it went.
template <typename Op>
void Change(const std::string& what, Op op) {
    history().Begin();
    const codeplug::EditError status = op();
    if (history().Commit(what, "CHANNEL GRID")) MarkModified();
    if (status != codeplug::EditError::None)
        Refuse(codeplug::EditStatus(status));
    else
        Say("Done: " + what);
}

// The typed text as MHz when it is a number within the radio's band.
bool AsFrequency(const std::string& text, double& kHz) {
    if (text.empty()) return false;
    double v = 0, scale = 0;
    for (char c : text) {
        if (c == '.' && scale == 0) {
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                v = v * 10 + (c - '0');
            } else {
                scale /= 10;
                v += (c - '0') * scale;
            }
        } else {
            return false;
        }
    }
    const codeplug::BandLimit l = codeplug::BandLimitsOf(Memory().radioWide.bandCode);
    if (v * 10 < l.lower - 0.5 || v * 10 > l.upper + 0.5) return false;
    kHz = v * 1000;
    return true;
}

// The channel raster of the band, the tolerance of a frequency search.
double StepKHz() {
    const int band = Memory().radioWide.bandCode;
    return band >= 7 && band <= 10 ? 6.25 : 5.0;
}

bool Matches(int m, const std::string& text) {
    const codeplug::ModeEntry& e = Memory().personality.modes[static_cast<std::size_t>(m - 1)];
    double kHz = 0;
    if (AsFrequency(text, kHz)) {
        const double tolerance = StepKHz() - 0.001;
        return (e.rxFrequency != 0 && std::fabs(e.rxFrequency - kHz) <= tolerance) ||
               (e.txFrequency != 0 && std::fabs(e.txFrequency - kHz) <= tolerance);
    }
    // A squelch code as the grid shows it, or a standard tone's KT code.
    for (const auto& [type, code] :
         {std::pair{e.rxSquelchType, e.rxCode}, std::pair{e.txSquelchType, e.txCode}}) {
        if (type == codeplug::squelch::kCsq) continue;
        const std::string shown = codeplug::SquelchCodeText(type, code);
        if (shown == text) return true;
        if (type == codeplug::squelch::kTkt) {
            uint16_t tone = 0;
            int tenths = 0;
            for (char c : shown)
                if (c >= '0' && c <= '9') tenths = tenths * 10 + (c - '0');
            if (codeplug::KtCodeToTone(text, tone) && tone == tenths) return true;
            // "100" finds 100.0 Hz.
            if (text.find('.') == std::string::npos && text + ".0" == shown) return true;
        }
    }
    return false;
}

// From the row after the current one, wrapping; refuses when none matches.
void FindNext(GridState& g) {
    if (g.findText.empty()) {
        Say("Nothing To Find.", "F2 FIND Asks For A Frequency Or Code.");
        ui::Beep();
        return;
    }
    const int n = ModeCount();
    for (int k = 1; k <= n; ++k) {
        // With 5 modes and the cursor on 4 the order is 5, 1, 2, 3, 4, so the current mode is
        // tried last and is found again when it is the only match. From the end row the search
        // starts at mode 1. With no modes the loop does not run, so there is no division by zero.
        const int m = (std::min(g.current, n) - 1 + k) % n + 1;
        if (Matches(m, g.findText)) {
            g.current = m;
            Say("Found: " + g.findText, "MODE " + TwoDigits(m));
            return;
        }
    }
    Say("Not Found: " + g.findText);
    ui::Beep();
}

void Find(GridState& g) {
    ui::NormalColour();
    ui::GoTo(2, kNoteRow);
    // The field borrows the note row, so the old note is blanked first; the next DrawGrid writes
    // it back.
    ui::Write(std::string(76, ' '));
    ui::GoTo(2, kNoteRow);
    const std::string_view label = "Find MHz Or Code > ";
    ui::Write(label);
    ui::ShowPromptText("Enter A Frequency In MHz Or A", "Squelch Code; F2 Again Finds The Next.");
    ui::Str79 text;
    uint8_t key = ui::key::Neutral;
    ui::EditLine(text, true, true, true, 10, 2 + static_cast<int>(label.size()), kNoteRow, key);
    // The message line now holds another text, so the remembered field prompt is cleared;
    // otherwise a field editor with that same prompt would think it still stood there.
    ui::context.lastShownFieldPrompt = ui::kNothingShown;
    ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
    if (key != ui::key::Enter && key != ui::key::Tab) return;
    const std::string typed = Trimmed(text.view());
    // Enter on an empty field keeps the earlier text and so repeats the last search. Leaving with
    // another key than Enter or Tab has returned before this, with the text unchanged.
    if (!typed.empty()) g.findText = typed;
    FindNext(g);
}

void Copy(GridState& g) {
    const int first = RunFirst(g), last = std::min(RunLast(g), ModeCount());
    if (first > ModeCount()) {
        Refuse(ui::status::kNotValidMode);
        return;
    }
    const codeplug::EditError status = CopyModes(Memory(), first, last, g.copied);
    if (status != codeplug::EditError::None) {
        Refuse(codeplug::EditStatus(status));
        return;
    }
    g.mark = 0;
    Say("Copied: " + RunText(first, last));
}

void Paste(GridState& g, bool insert) {
    if (g.copied.empty()) {
        Say("Nothing Copied Yet.", "F3 Marks Modes, F4 Copies Them.");
        ui::Beep();
        return;
    }
    const int at = g.current;
    const int n = static_cast<int>(g.copied.size());
    const std::string what = (insert ? "INSERT " : "PASTE OVER ") + RunText(at, at + n - 1);
    // Asked only for a paste that reaches no further than the last mode.
    if (!insert && at + n - 1 <= ModeCount() && !AskFirst("Paste Over " + RunText(at, at + n - 1) + "?",
                              "Their Settings Will Be Replaced."))
        return;
    Change(what, [&] {
        return insert ? PasteInsert(Memory(), g.copied, at) : PasteOver(Memory(), g.copied, at);
    });
    g.mark = 0;
}

void Move(GridState& g, bool up) {
    const int first = RunFirst(g), last = RunLast(g);
    if (last > ModeCount()) {
        Refuse(ui::status::kNotValidMode);
        return;
    }
    const std::string what = std::string(up ? "MOVE UP " : "MOVE DOWN ") + RunText(first, last);
    codeplug::EditError status = codeplug::EditError::None;
    Change(what, [&] { return status = MoveModes(Memory(), first, last, up); });
    if (status != codeplug::EditError::None) return;
    const int by = up ? -1 : 1;
    g.current += by;
    if (g.mark) g.mark += by;
}

void Delete(GridState& g) {
    const int first = RunFirst(g), last = RunLast(g);
    if (last > ModeCount()) {
        Refuse(ui::status::kNotValidMode);
        return;
    }
    // Asked only when the model keeps enough modes.
    if (ModeCount() - (last - first + 1) >= codeplug::ModeCountMinimum(Memory()) &&
        !AskFirst("Delete " + RunText(first, last) + "?",
                   "Scan List Members Naming Them Go Too."))
        return;
    Change("DELETE " + RunText(first, last), [&] { return DeleteModes(Memory(), first, last); });
    g.mark = 0;
    g.current = first;
}

// Asks for the CSV file on the note row (a path of up to 64 characters);
// false when the field was left with another key than Enter.
bool AskCsvFile(GridState& g) {
    ui::NormalColour();
    ui::GoTo(2, kNoteRow);
    ui::Write(std::string(76, ' '));
    ui::GoTo(2, kNoteRow);
    const std::string_view label = "CSV File > ";
    ui::Write(label);
    ui::ShowPrompt(ui::prompt::kEnterPathName);
    ui::Str79 text(g.csvFile);
    uint8_t key = ui::key::Neutral;
    ui::EditLine(text, true, true, true, 64, 2 + static_cast<int>(label.size()), kNoteRow, key);
    ui::context.lastShownFieldPrompt = ui::kNothingShown;
    ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
    if (key != ui::key::Enter) return false;
    const std::string typed = Trimmed(text.view());
    if (typed.empty()) {
        Refuse(ui::status::kNotValidEntry);
        return false;
    }
    g.csvFile = typed;
    return true;
}

// Modes first..last of cp as a codeplug of their own, numbered from 1
// there; the scan lists name them by those numbers and lose the modes
// outside the run.
std::unique_ptr<codeplug::Codeplug> RunAlone(const codeplug::Codeplug& cp, int first, int last) {
    auto run = std::make_unique<codeplug::Codeplug>(cp);
    const int n = last - first + 1;
    for (int k = 0; k < n; ++k) {
        run->personality.modes[static_cast<std::size_t>(k)] =
            cp.personality.modes[static_cast<std::size_t>(first - 1 + k)];
        run->radioWide.modeExtras[static_cast<std::size_t>(k)] =
            cp.radioWide.modeExtras[static_cast<std::size_t>(first - 1 + k)];
    }
    run->personality.modeCount = static_cast<int8_t>(n);
    for (codeplug::ScanList& list : run->radioWide.scanLists)
        for (uint16_t& member : list)
            member = member >= first && member <= last ? static_cast<uint16_t>(member - first + 1) : 0;
    return run;
}

// The marked modes (or the current one) into a CSV file of their own,
// numbered from 1 there.
void ExportRun(GridState& g) {
    const int first = RunFirst(g), last = RunLast(g);
    if (last > ModeCount()) {
        Refuse(ui::status::kNotValidMode);
        return;
    }
    if (!AskCsvFile(g)) return;
    const int error =
        codeplug::ExportModeCsv(*RunAlone(Memory(), first, last), *platform::Pc().fs, g.csvFile);
    if (error != 0) {
        Say("CSV File Not Written.", "Check The Drive And Path.");
        ui::Beep();
        return;
    }
    g.mark = 0;
    Say("Written: " + RunText(first, last), g.csvFile);
}

// The modes of a CSV file become the copy, to be pasted where they belong;
// the codeplug is not changed.
void ImportToCopy(GridState& g) {
    if (!AskCsvFile(g)) return;
    // The file read into a codeplug of its own that holds any number of
    // rows the editor can: the paste checks the model.
    auto file = std::make_unique<codeplug::Codeplug>(Memory());
    file->radioWide.minSlots = 1;
    file->radioWide.maxModes = codeplug::kMaxModes;
    const codeplug::ModeCsvResult r = codeplug::ImportModeCsv(*file, *platform::Pc().fs, g.csvFile);
    ModeClipboard modes;
    if (r.ok) CopyModes(*file, 1, file->personality.modeCount, modes);
    if (!r.ok) {
        Say(CsvRefusalLine(r.row, r.column, "Nothing Read"), r.reason);
        ui::Beep();
        return;
    }
    g.copied = std::move(modes);
    Say("Copied From File: " + std::to_string(g.copied.size()) +
            (g.copied.size() == 1 ? " Mode." : " Modes."),
        "F6 Or F7 Pastes Them.");
}

}  // namespace

void ChannelGridScreen(int labelSet) {
    GridState& g = Grid();
    history().Follow();
    g.page = 0;
    g.mark = 0;
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":GRID", labels::kGrid);
    bool statusShown = false;
    while (ui::lastKeyCode != ui::key::Leave) {
        DrawGrid(g);
        ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
        uint8_t key = ui::key::Neutral;
        ui::ReadKey(key, ui::keymode::Menu);
        ui::lastKeyCode = key;
        if (!statusShown) ui::ShowStatus(0);
        statusShown = false;
        if (Rows(g).Move(key)) continue;
        switch (key) {
            case ui::key::Enter:
                if (g.current > ModeCount()) {
                    Refuse(ui::status::kNotValidMode);
                    statusShown = true;
                    break;
                }
                ModeScreen(PageLabels(g.page), g.current);
                if (ui::lastKeyCode != ui::key::Leave) ui::lastKeyCode = ui::key::Neutral;
                break;
            case ui::key::F1:
            case ui::key::ShiftF1:
                help::ShowHelp(topic::kGrid, PageLabels(g.page));
                break;
            case ui::key::F5:
                PrintGrid();
                statusShown = true;
                break;
            case ui::key::F9:
                g.page = (g.page + 1) % 3;
                ui::DrawKeyLabels(PageLabels(g.page));
                break;
            case ui::key::F10:
            case ui::key::Esc: ui::LeaveScreen(); break;
            default:
                statusShown = true;
                if (g.page == 2) {
                    switch (key) {
                        case ui::key::F2:
                            ChangesScreen(PageLabels(g.page));
                            if (ui::lastKeyCode != ui::key::Leave) ui::lastKeyCode = ui::key::Neutral;
                            statusShown = false;
                            break;
                        case ui::key::F3: ExportRun(g); break;
                        case ui::key::F4: ImportToCopy(g); break;
                        case ui::key::F8: UndoLastChange(); break;
                        default: Refuse(ui::status::kKeyNotDefined); break;
                    }
                } else if (g.page == 0) {
                    switch (key) {
                        case ui::key::F2: Find(g); break;
                        case ui::key::F3:
                            g.mark = g.mark ? 0 : std::min(g.current, std::max(ModeCount(), 1));
                            break;
                        case ui::key::F4: Copy(g); break;
                        case ui::key::F6: Paste(g, false); break;
                        case ui::key::F7: Paste(g, true); break;
                        case ui::key::F8: UndoLastChange(); break;
                        default: Refuse(ui::status::kKeyNotDefined); break;
                    }
                } else {
                    switch (key) {
                        case ui::key::F2: FindNext(g); break;
                        case ui::key::F3: Move(g, true); break;
                        case ui::key::F4: Move(g, false); break;
                        case ui::key::F6: Delete(g); break;
                        case ui::key::F7:
                            ScanListGridScreen(labels::kGridMore);
                            if (ui::lastKeyCode != ui::key::Leave) ui::lastKeyCode = ui::key::Neutral;
                            break;
                        case ui::key::F8: RedoLastChange(); break;
                        default: Refuse(ui::status::kKeyNotDefined); break;
                    }
                }
                break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

// The scan lists at a glance: one row per list with its eight members,
// Enter opening the list's screen and coming back to the row.
void ScanListGridScreen(int labelSet) {
    int current = 1, top = 1;
    constexpr int kListRows = 10;
    ScrollingList lists(current, top, codeplug::kScanLists, kListRows);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":SCAN GRID", labels::kScanGrid);
    bool statusShown = false;
    while (ui::lastKeyCode != ui::key::Leave) {
        lists.KeepInView();
        ui::SelectWindow(ui::win::Work);
        ui::NormalColour();
        ui::ClearWindow();
        DrawTitle("SCAN LIST GRID:  " + TwoDigits(codeplug::kScanLists) + " LISTS");
        ui::GoTo(2, kHeadingRow);
        ui::Write("LIST  MEMBERS");
        auto listRow = [](int l) {
            std::string text = " " + TwoDigits(l) + "   ";
            for (uint16_t v : Memory().radioWide.scanLists[static_cast<std::size_t>(l - 1)])
                text += (v == 0 ? std::string("--") : TwoDigits(v)) + "  ";
            return text;
        };
        for (int r = 0; r < kListRows; ++r) {
            const int l = top + r;
            std::string text = listRow(l);
            text.resize(76, ' ');
            if (l == current)
                ui::ReverseColour();
            else
                ui::NormalColour();
            ui::GoTo(2, kFirstRow + r);
            ui::Write(text);
        }
        ui::NormalColour();
        ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
        uint8_t key = ui::key::Neutral;
        ui::ReadKey(key, ui::keymode::Menu);
        ui::lastKeyCode = key;
        if (!statusShown) ui::ShowStatus(0);
        statusShown = false;
        if (lists.Move(key)) continue;
        switch (key) {
            case ui::key::Enter:
                ScanListScreen(labels::kScanGrid, 0, current);
                if (ui::lastKeyCode != ui::key::Leave) ui::lastKeyCode = ui::key::Neutral;
                break;
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(topic::kGrid, labels::kScanGrid); break;
            case ui::key::F5:
            {
                std::vector<std::string> rows;
                for (int l = 1; l <= codeplug::kScanLists; ++l) rows.push_back(listRow(l));
                print::PrintListing("SCAN LIST GRID", "LIST  MEMBERS", rows, "", labels::kScanGrid);
                statusShown = true;
                break;
            }
            case ui::key::F8:
                UndoLastChange();
                statusShown = true;
                break;
            case ui::key::F10:
            case ui::key::Esc: ui::LeaveScreen(); break;
            default:
                Refuse(ui::status::kKeyNotDefined);
                statusShown = true;
                break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace editor
