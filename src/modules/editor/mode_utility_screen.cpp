// The mode utility: add, insert, delete and copy modes (the scan lists and
// per-mode extras follow), and the modes out to a CSV file and back in.
// The utility shown runs with F8 EXECUTE UTILITY.
#include <algorithm>
#include <string>

#include "codeplug/mode_csv.h"
#include "codeplug/mode_edits.h"
#include "codeplug/records.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "modules/editor/field_screen.h"
#include "platform/machine.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/status_line.h"

namespace editor {

namespace {


constexpr int kOperationSuccessful = ui::status::kOperationSuccessful;

// The order counts: the numbers index kUtilityNames here and kWhat in the screen, and the choice
// field steps through them. kUtilityCount must stay last, as it sizes both tables and is the
// modulus of the stepping.
enum Utility { kAdd, kInsert, kDelete, kCopy, kExport, kImport, kUtilityCount };
constexpr std::string_view kUtilityNames[kUtilityCount] = {
    "ADD MODE", "INSERT MODE", "DELETE MODE", "COPY MODE", "EXPORT CSV", "IMPORT CSV"};

int ModeCount() { return std::clamp<int>(Memory().personality.modeCount, 1, codeplug::kMaxModes); }

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// One visit's choices. The object lives in ModeUtilityScreen and the field lambdas refer into it,
// so the path typed is kept while the utility is changed and is back at the default the next time
// the screen opens.
struct UtilityState {
    int utility = kAdd;
    int mode = 1;
    int copyTo = 1;
    std::string file = "C:\\MODES.CSV";
};

// Makes a typed field that edits the caller's int in place. It serves both the mode worked on and
// the mode copied to, so the two are checked by the same rule.
Field ModeNumberField(std::string label, int column, int row, int& target) {
    Field f;
    f.label = std::move(label);
    f.column = column;
    f.row = row;
    f.width = 2;
    f.kind = FieldKind::Typed;
    f.prompt = msg::kEnterMode;
    f.help = topic::kUtility;
    // The lambdas carry this pointer away with the field, so the int must outlive it. Here it is a
    // member of the UtilityState that stands until RunFieldScreen has returned.
    int* p = &target;
    f.show = [p] { return TwoDigits(*p); };
    f.apply = [p](std::string_view text) {
        long v = 0;
        // The count is read when the number is entered, not when the field is made. With 12 modes,
        // 12 is taken while 0 and 13 are refused, and a refusal leaves the old number. The test
        // comes before the cast, so a long too big for an int is not narrowed.
        if (!ParseNumber(text, v) || v < 1 || v > ModeCount()) return msg::kNotValidMode;
        *p = static_cast<int>(v);
        return -1;  // chooses what the utility works on; nothing changed yet
    };
    return f;
}

void ShowCsvRefusal(const codeplug::ModeCsvResult& r) {
    ui::ShowStatusText(Str41(CsvRefusalLine(r.row, r.column, "Nothing Changed")), Str41(r.reason));
    ui::Beep();
}

// Runs the utility; the status it shows says how it went.
void Execute(UtilityState& u) {
    codeplug::EditError status = codeplug::EditError::None;
    switch (u.utility) {
        case kAdd:
            status = codeplug::AddMode(Memory());
            if (status == codeplug::EditError::None) u.mode = ModeCount();
            break;
        case kInsert: status = codeplug::InsertMode(Memory(), u.mode); break;
        case kDelete:
            // Asked only for a delete that can be made.
            if (ModeCount() > codeplug::ModeCountMinimum(Memory()) &&
                !AskFirst("Delete MODE " + TwoDigits(u.mode) + "?",
                          "Scan List Members Naming It Go Too."))
                return;
            status = codeplug::DeleteMode(Memory(), u.mode);
            break;
        case kCopy: status = codeplug::CopyMode(Memory(), u.mode, u.copyTo); break;
        case kExport: {
            const int error = codeplug::ExportModeCsv(Memory(), *platform::Pc().fs, u.file);
            if (error != 0) {
                ui::ShowStatusText("CSV File Not Written.", "Check The Drive And Path.");
                ui::Beep();
            } else {
                ui::ShowStatus(kOperationSuccessful);
            }
            return;
        }
        case kImport: {
            const codeplug::ModeCsvResult r = codeplug::ImportModeCsv(Memory(), *platform::Pc().fs, u.file);
            if (!r.ok) {
                ShowCsvRefusal(r);
                return;
            }
            MarkModified();
            ui::ShowStatus(kOperationSuccessful);
            return;
        }
        default: return;
    }
    if (status != codeplug::EditError::None) {
        ui::ShowStatus(codeplug::EditStatus(status));
        ui::Beep();
        return;
    }
    MarkModified();
    u.mode = std::clamp(u.mode, 1, ModeCount());
    u.copyTo = std::clamp(u.copyTo, 1, ModeCount());
    ui::ShowStatus(kOperationSuccessful);
}

}  // namespace

void ModeUtilityScreen(int labelSet, int& mode) {
    UtilityState u;
    u.mode = std::clamp(mode, 1, ModeCount());
    u.copyTo = u.mode;
    FieldScreen s;
    s.suffix = ":MODE UTILITY";
    s.labelSet = labels::kUtility;
    s.printable = false;
    s.title = [] { return std::string("MODE UTILITY"); };
    s.build = [&u](std::vector<Field>& f) {
        Field which;
        which.label = "Utility > ";
        which.column = 2;
        which.row = 5;
        which.width = 11;
        which.kind = FieldKind::Choice;
        which.prompt = msg::kUpDownSelect;
        which.help = topic::kUtility;
        which.show = [&u] { return std::string(kUtilityNames[u.utility]); };
        which.step = [&u](bool up) {
            u.utility = up ? (u.utility + 1) % kUtilityCount
                           : (u.utility + kUtilityCount - 1) % kUtilityCount;
            return -1;
        };
        f.push_back(which);
        f.push_back(ViewField("Modes In Codeplug > ", 40, 5, 2, [] { return TwoDigits(ModeCount()); }));
        f.push_back(ViewField("Model Allows > ", 40, 6, 7, [] {
            return TwoDigits(codeplug::ModeCountMinimum(Memory())) + " - " +
                   TwoDigits(codeplug::ModeCountMaximum(Memory()));
        }));
        if (u.utility == kInsert || u.utility == kDelete || u.utility == kCopy)
            f.push_back(ModeNumberField(u.utility == kCopy ? "Copy Mode > " : "Mode > ", 2, 7, u.mode));
        if (u.utility == kCopy) f.push_back(ModeNumberField("To Mode > ", 2, 8, u.copyTo));
        if (u.utility == kExport || u.utility == kImport) {
            Field file;
            file.label = "CSV File > ";
            file.column = 2;
            file.row = 7;
            file.width = 64;
            file.kind = FieldKind::Typed;
            file.prompt = ui::prompt::kEnterPathName;
            file.help = topic::kCsv;
            file.show = [&u] { return u.file; };
            file.keepCursor = true;
            file.apply = [&u](std::string_view text) {
                while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
                while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
                if (text.empty()) return msg::kNotValidEntry;
                u.file = std::string(text);
                return -1;
            };
            f.push_back(file);
        }
        static constexpr std::string_view kWhat[kUtilityCount] = {
            "A copy of the last mode is added after it.",
            "A copy of the mode is put before it; the modes after it move up.",
            "The mode is taken out; the modes after it move down.",
            "The mode's settings are copied over the other mode.",
            "The modes are written to the CSV file.",
            "The modes are read from the CSV file; a bad row changes nothing.",
        };
        f.push_back(ViewField(std::string(kWhat[u.utility]), 2, 11, 1, [] { return std::string(); }));
        f.push_back(ViewField("Scan lists keep naming the same modes.  F8 Executes The Utility.", 2,
                              13, 1, [] { return std::string(); }));
    };
    s.keyName = [&u](uint8_t key) {
        return key == ui::key::F8 ? std::string(kUtilityNames[u.utility]) : std::string();
    };
    s.onKey = [&u](uint8_t key) {
        if (key != ui::key::F8) return false;
        Execute(u);
        return true;
    };
    RunFieldScreen(s, labelSet);
    mode = std::clamp(u.mode, 1, ModeCount());
}

}  // namespace editor
