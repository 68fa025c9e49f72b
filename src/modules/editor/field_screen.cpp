#include "modules/editor/field_screen.h"

#include <algorithm>

#include "codeplug/records.h"
#include "help_screens/help.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/history.h"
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

using ui::status::kKeyNotDefined;
// Field kind for a field that is shown but skipped.
constexpr uint8_t kShownOnly = 1;

// The result points into the caller's text, so it may be used only while that string lives. A text
// of nothing but spaces gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A field record holds 17 characters of value; a wider field (a path of
// up to 64) keeps the first 17 there and is drawn and edited whole here.
constexpr int kRecordWidth = 17;
constexpr int kWidest = 64;

std::string WideValue(const Field& f) {
    std::string v = f.show ? f.show() : std::string();
    const auto width = static_cast<std::size_t>(std::min(f.width, kWidest));
    // Cut first, then padded, so the result has the field's full width and a shorter value
    // overwrites all of a longer one drawn before it.
    if (v.size() > width) v.resize(width);
    v.resize(width, ' ');
    return v;
}

// The edit of a wide field, as EditField does it for a record.
std::string EditWide(const Field& f, const ui::FieldRecord& r, uint8_t& key) {
    // A prompt already on the message line is not drawn again. Code that writes something else
    // there must therefore reset lastShownFieldPrompt, as AskNumber does, or this test would leave
    // the wrong text standing.
    if (r.prompt == -1 || r.prompt != ui::context.lastShownFieldPrompt) {
        ui::ShowPrompt(r.prompt);
        ui::context.lastShownFieldPrompt = r.prompt;
    }
    int col = 0, row = 0;
    ui::ValuePosition(r, col, row);
    ui::Str79 text(WideValue(f));
    ui::EditLine(text, true, r.upperCase != 0, r.editable != 0,
                 std::min(f.width, kWidest), col, row, key);
    return text.str();
}

Str17 PaddedValue(const Field& f) {
    std::string v = f.show ? f.show() : std::string();
    // A width below 1 still gives one character, and a wide field gives its first 17. With width 3
    // the value "7" becomes "7" and two spaces.
    const int width = std::clamp(f.width, 1, kRecordWidth);
    if (static_cast<int>(v.size()) > width) v.resize(static_cast<std::size_t>(width));
    v.resize(static_cast<std::size_t>(width), ' ');
    return Str17(v);
}

// Rebuilds all records from nothing, so no value of an earlier pass survives. The order must stay
// that of fields, because the loop uses one index for both.
void FillRecords(const std::vector<Field>& fields, std::vector<ui::FieldRecord>& records) {
    records.assign(fields.size(), ui::FieldRecord{});
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field& f = fields[k];
        ui::FieldRecord& r = records[k];
        r.label = f.label;
        r.column = static_cast<int16_t>(f.column);
        r.row = static_cast<int16_t>(f.row);
        r.value = PaddedValue(f);
        // A choice is selectable but not editable: the cursor can rest on it, yet its value
        // changes only through step.
        r.kind = f.kind == FieldKind::View ? kShownOnly : ui::fieldkind::Selectable;
        r.upperCase = 1;
        r.editable = f.kind == FieldKind::Typed ? 1 : 0;
        r.layout = ui::fieldlayout::SameRow;
        r.prompt = static_cast<int16_t>(f.prompt);
        r.helpContext = static_cast<int16_t>(f.help);
    }
}

// The first selectable field at or after `current`, wrapping; `current`
// when none is.
int Selectable(const std::vector<ui::FieldRecord>& records, int current) {
    const int n = static_cast<int>(records.size());
    if (n == 0) return 1;
    current = std::clamp(current, 1, n);
    for (int k = 0; k < n; ++k) {
        // Turns the 1-based cursor into a 0-based offset and back. With 4 records and current 3
        // the order tried is 3, 4, 1, 2: for k = 2, (3 - 1 + 2) % 4 + 1 = 1.
        const int c = (current - 1 + k) % n + 1;
        if (records[static_cast<std::size_t>(c - 1)].kind == ui::fieldkind::Selectable) return c;
    }
    return current;
}

// The value of the field just left drawn as every other value, so that a
// screen key that asks for something (GOTO's number) shows one highlighted
// field only.
void DrawUnselected(std::vector<ui::FieldRecord>& records, int current) {
    if (current >= 1 && current <= static_cast<int>(records.size()))
        ui::DrawFields(records, current, current, true);
}

bool OnScreenKey(FieldScreen& screen, std::vector<ui::FieldRecord>& records, uint8_t key) {
    DrawUnselected(records, screen.current);
    // The title is taken before the handler runs, because the handler may move the screen to
    // another record and the history entry should name the place where the key was pressed.
    const std::string where = screen.title();
    history().Begin();
    const bool taken = screen.onKey(key);
    std::string what = screen.keyName ? screen.keyName(key) : std::string();
    if (what.empty()) what = CaptionOf(key);
    // Only a Commit that returns true marks the codeplug modified, so onKey itself need not report
    // whether it changed something; its own result says only whether it knew the key.
    if (history().Commit(what, where)) MarkModified();
    return taken;
}

// A field's label without its " > " ("Receive Frequency (MHz)").
std::string FieldName(const Field& f) {
    std::string_view v = f.label;
    while (!v.empty() && (v.back() == ' ' || v.back() == '>')) v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    return std::string(v);
}

// Both lines cut to the status line's width.
void ShowTwoLines(const std::string& line1, const std::string& line2) {
    ui::ShowStatusText(Str41(std::string_view(line1).substr(0, 41)),
                       Str41(std::string_view(line2).substr(0, 41)));
}

void Refuse(int status) {
    ui::ShowStatus(status);
    ui::Beep();
}

}  // namespace

void MarkModified() { codeplug::memory.codeplugState = codeplug::state::kModified; }

std::string CaptionOf(uint8_t key) {
    // The subtraction in the loop below counts key names from F1, so a key outside F1 to F10 has
    // no place in the row and gets an empty caption.
    if (key < ui::key::F1 || key > ui::key::F10) return {};
    const ui::CaptionLines lines = ui::KeyCaptions(ui::context.activity, ui::context.labelSet);
    // A caption stands under its key's name, from three columns before it
    // to three columns before the next key's name.
    const std::string_view names = ui::kKeyNameRow;
    std::size_t at = 0;
    // Each search starts one past the last hit, so for F3 the loop runs three times and stops at
    // the third 'F' of the name row.
    for (int n = 0; n <= key - ui::key::F1; ++n) at = names.find('F', n == 0 ? 0 : at + 1);
    const std::size_t next = names.find('F', at + 1);
    const std::size_t from = at >= 3 ? at - 3 : 0;
    // With a name at column 10 and the next at column 18 the caption is cut from columns 7 to 14.
    // The last name has no neighbour, so its caption may run past the end of the name row.
    const std::size_t to = next == std::string_view::npos ? names.size() + 2 : next - 3;
    std::string out;
    for (std::string_view line : {lines.line1, lines.line2}) {
        std::string_view part = from < line.size() ? line.substr(from, to - from) : std::string_view();
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        // A caption may fill one line or both; skipping the empty part keeps a stray space out of
        // the joined text.
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

bool AskFirst(const std::string& line1, const std::string& line2) {
    // The box hands its answer back in ui::lastKeyCode, the variable that also steers the screen
    // loops. It is saved here and put back once the answer has been read, so a key pressed in the
    // box is not taken for one of the screen's.
    const uint8_t kept = ui::lastKeyCode;
    ui::ShowMessageBox(Str41(std::string_view(line1).substr(0, 40)),
                       Str41(std::string_view(line2).substr(0, 40)), "", "",
                       ui::boxtype::ContinueAbort, ui::context.labelSet);
    const bool yes = ui::lastKeyCode == ui::key::F2;
    ui::lastKeyCode = kept;
    return yes;
}

bool UndoLastChange() {
    std::string what, where;
    if (!history().Undo(what, where)) {
        ShowTwoLines("Nothing To Undo.", "");
        ui::Beep();
        return false;
    }
    // An undo alters the codeplug in memory like any edit, so the state is modified afterwards
    // even when the undo brings back exactly what was there at first.
    MarkModified();
    ShowTwoLines("Undone: " + what, where);
    return true;
}

bool RedoLastChange() {
    std::string what, where;
    if (!history().Redo(what, where)) {
        ShowTwoLines("Nothing To Redo.", "");
        ui::Beep();
        return false;
    }
    MarkModified();
    ShowTwoLines("Redone: " + what, where);
    return true;
}

void DrawTitle(std::string_view title) {
    // Half the length goes left of column 40: a title of 21 characters starts at 40 - 10 = 30. The
    // underline reuses this column and has the same length.
    const int col = 40 - static_cast<int>(title.size()) / 2;
    ui::NormalColour();
    ui::GoTo(col, 2);
    ui::Write(title);
    ui::GoTo(col, 3);
    for (std::size_t k = 0; k < title.size(); ++k) ui::WriteChar(0xC4);
}

namespace {

// One pass of the screen's fields: built afresh from the codeplug, drawn
// with the title, the values wider than a field record and the notes.
void DrawScreen(FieldScreen& screen, std::vector<Field>& fields, std::vector<ui::FieldRecord>& records) {
    fields.clear();
    screen.build(fields);
    FillRecords(fields, records);
    ui::SelectWindow(ui::win::Work);
    ui::NormalColour();
    ui::ClearWindow();
    DrawTitle(screen.title());
    ui::DrawFields(records, 1, static_cast<int>(records.size()), false);
    // Values wider than a field record holds (paths).
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (fields[k].width <= kRecordWidth) continue;
        int col = 0, row = 0;
        ui::ValuePosition(records[k], col, row);
        ui::HighlightColour();
        ui::GoTo(col, row);
        ui::Write(WideValue(fields[k]));
        ui::NormalColour();
    }
    // Texts longer than a field label (the notes under a screen's fields).
    for (const Field& f : fields) {
        if (f.label.size() <= ui::Str31::capacity()) continue;
        ui::NormalColour();
        ui::GoTo(f.column, f.row);
        ui::Write(f.label);
    }
}

// A change the field makes (its apply or its step), kept in the history
// under the field's name: 0 done, above 0 the status that refuses it
// (shown), below 0 nothing done.
int ChangeByField(const FieldScreen& screen, const Field& field, const std::function<int()>& change,
                  bool& statusShown) {
    history().Begin();
    const int status = change();
    history().Commit(FieldName(field), screen.title());
    if (status > 0) {
        Refuse(status);
        statusShown = true;
    } else if (status == 0) {
        MarkModified();
    }
    return status;
}

// The current field edited until a key leaves it (left in lastKeyCode); a
// typed value is applied.  False when the value was refused: the field
// keeps what the codeplug holds and the cursor stays.  A message the last
// key left (a refused value) stands while the field is edited again:
// `standing` says so to the key's own handling, and a value taken clears
// it.
bool EditCurrentField(FieldScreen& screen, const std::vector<Field>& fields,
                      std::vector<ui::FieldRecord>& records, bool& statusShown, bool& standing) {
    screen.current = Selectable(records, screen.current);
    const Field& field = fields[static_cast<std::size_t>(screen.current - 1)];
    std::string before, copy;
    uint8_t key = ui::key::Neutral;
    if (field.width > kRecordWidth) {
        before = WideValue(field);
        copy = EditWide(field, records[static_cast<std::size_t>(screen.current - 1)], key);
    } else {
        before = records[static_cast<std::size_t>(screen.current - 1)].value.str();
        Str17 edited;
        ui::EditField(records, screen.current, key, edited);
        copy = edited.str();
    }
    ui::lastKeyCode = key;
    standing = statusShown;
    if (!statusShown) ui::ShowStatus(0);
    statusShown = false;

    if (field.kind == FieldKind::Typed && Trim(copy) != Trim(before) && key != ui::key::Esc &&
        key != ui::key::F1 && key != ui::key::ShiftF1) {
        if (standing) ui::ShowStatus(0);
        standing = false;
        const auto apply = [&] { return field.apply ? field.apply(copy) : 20; };
        if (ChangeByField(screen, field, apply, statusShown) > 0) return false;
    }
    return true;
}

// Up / Down (and 8 / 2): a choice steps, as does a typed field with a list
// of its own (squelch codes) on Up / Down; otherwise Up / Down move.
void UpDown(FieldScreen& screen, const Field* field, std::vector<ui::FieldRecord>& records, uint8_t key,
            bool& statusShown, bool standing) {
    const bool up = key == ui::key::Up || key == ui::key::Eight;
    const bool steps = field && field->step &&
                       (field->kind == FieldKind::Choice ||
                        (field->kind == FieldKind::Typed && (key == ui::key::Up || key == ui::key::Down)));
    const int count = static_cast<int>(records.size());
    if (steps) {
        if (standing) ui::ShowStatus(0);  // a refusal goes with the step taken
        ChangeByField(screen, *field, [&] { return field->step(up); }, statusShown);
    } else if (field && (key == ui::key::Up || key == ui::key::Down)) {
        if (up)
            ui::PreviousField(records, screen.current, count);
        else
            ui::NextField(records, screen.current, count);
    }
}

// A key the screens share, or the screen's own.
void HandleKey(FieldScreen& screen, const Field* field, std::vector<ui::FieldRecord>& records, uint8_t key,
               bool& statusShown, bool standing) {
    const int count = static_cast<int>(records.size());
    switch (key) {
        case ui::key::Up:
        case ui::key::Down:
        case ui::key::Eight:
        case ui::key::Two: UpDown(screen, field, records, key, statusShown, standing); break;
        case ui::key::Enter:
            if (field && field->keepCursor) break;
            ui::NextField(records, screen.current, count);
            break;
        case ui::key::Tab: ui::NextField(records, screen.current, count); break;
        case ui::key::ShiftTab: ui::PreviousField(records, screen.current, count); break;
        case ui::key::Home: screen.current = 1; break;
        case ui::key::F1:
        case ui::key::ShiftF1: help::ShowHelp(field ? field->help : topic::kIndex, screen.labelSet); break;
        case ui::key::F10:
        case ui::key::Esc: ui::LeaveScreen(); break;
        case ui::key::Neutral:
        case ui::key::TimeOut:
        case ui::key::Leave: break;
        default:
            if (key == ui::key::F9) {
                UndoLastChange();
                statusShown = true;
            } else if (key == ui::key::F5 && screen.printable) {
                print::PrintScreen(true, true, true, 1, 1, screen.labelSet);
                statusShown = true;  // "Print Complete." stays up
            } else if (screen.onKey && OnScreenKey(screen, records, key)) {
                statusShown = ui::lastShownStatus > 0;
            } else {
                Refuse(kKeyNotDefined);
                statusShown = true;
            }
            break;
    }
}

}  // namespace

void RunFieldScreen(FieldScreen& screen, int callerLabelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, screen.suffix, screen.labelSet);
    std::vector<Field> fields;
    std::vector<ui::FieldRecord> records;
    bool statusShown = false;

    while (ui::lastKeyCode != ui::key::Leave) {
        DrawScreen(screen, fields, records);
        bool standing = false;
        if (records.empty()) {
            // A screen without fields still reads its keys.
            ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
            ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        } else if (!EditCurrentField(screen, fields, records, statusShown, standing)) {
            continue;
        }
        const Field* field = records.empty() ? nullptr : &fields[static_cast<std::size_t>(screen.current - 1)];
        HandleKey(screen, field, records, ui::lastKeyCode, statusShown, standing);
    }
    ui::LeaveScreenContext(savedPath, callerLabelSet);
}

Asked AskNumber(std::string_view label, int column, int row, int prompt, int width, int& value) {
    ui::NormalColour();
    ui::GoTo(column, row);
    ui::Write(label);
    ui::ShowPrompt(prompt);
    ui::Str79 text;
    uint8_t key = ui::key::Neutral;
    ui::EditLine(text, true, true, true, width, column + static_cast<int>(label.size()), row, key);
    // The field prompt shown before is gone from the message line.
    ui::context.lastShownFieldPrompt = ui::kNothingShown;
    if (key != ui::key::Enter && key != ui::key::Tab) return Asked::kCancelled;
    const std::string_view t = Trim(text.view());
    // At most four digits are accepted, so v cannot pass 9999 and the sum below cannot overflow.
    // "12" is built as 1, then 1 * 10 + 2 = 12. The caller's value is written only on success.
    if (t.empty() || t.size() > 4) return Asked::kNotANumber;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return Asked::kNotANumber;
        v = v * 10 + (c - '0');
    }
    value = v;
    return Asked::kAsked;
}

void GoToNumber(std::string_view label, int prompt, int count, int refusal, int& current) {
    int v = 0;
    const Asked a = AskNumber(label, 2, 15, prompt, 2, v);
    if (a == Asked::kCancelled) return;
    // Cancelling has returned above without a sound; an empty text, a non-number, 0 or a number
    // above count all end in the refusal, with current unchanged.
    if (a == Asked::kAsked && v >= 1 && v <= count) {
        current = v;
        return;
    }
    Refuse(refusal);
}

}  // namespace editor
