/*
 * Builds the fields that a screen's build callback puts in its list, and holds two text helpers,
 * one for typed numbers and one for CSV refusals. A maker fills in position, kind and prompt once,
 * while its closures read and write the codeplug each time the screen loop calls them. The
 * pointers they hold must therefore stay valid as long as the field does. A step or apply closure
 * returns 0 when it stored something, a positive status to show as a refusal, or a negative number
 * for nothing done.
 */
#include "modules/editor/field_kit.h"

#include <algorithm>
#include <cstdio>

#include "codeplug/conversions.h"
#include "codeplug/mode_rules.h"
#include "modules/editor/editor_screens.h"

namespace editor {

std::string CsvRefusalLine(int row, std::string_view column, std::string_view outcome) {
    constexpr std::size_t kWidth = 38;
    if (row <= 0) return "CSV File Refused, " + std::string(outcome) + ":";
    const std::string where = "Row " + std::to_string(row);
    if (column.empty()) return "CSV " + where + " Refused, " + std::string(outcome) + ":";
    std::string line = where + ", " + std::string(column) + ": " + std::string(outcome) + ".";
    // Only this row-and-column form is measured: "Row 3, TX SQUELCH: Nothing Changed." has 35
    // characters and is returned whole.
    if (line.size() <= kWidth) return line;
    const std::string_view tail = ": Refused.";
    // "Row 12" takes 6 characters, the comma and blank 2 and the tail 10, which leaves 20 for the
    // column name. The inner min keeps the unsigned subtraction from wrapping when the fixed parts
    // alone exceed the width.
    const std::size_t room = kWidth - std::min(kWidth, where.size() + 2 + tail.size());
    std::string_view cut = column.substr(0, room);
    while (!cut.empty() && cut.back() == ' ') cut.remove_suffix(1);
    return where + ", " + std::string(cut) + std::string(tail);
}

bool ParseNumber(std::string_view text, long& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Six digits at most, leading zeros included, keep the sum below at 999999 or less, so it
    // cannot overflow a long.
    if (text.empty() || text.size() > 6) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Written only on success; a refused text leaves the caller's value as it was.
    value = v;
    return true;
}

Field ViewField(std::string label, int column, int row, int width,
                std::function<std::string()> show) {
    Field f;
    f.label = std::move(label);
    f.column = column;
    f.row = row;
    f.width = width;
    f.kind = FieldKind::View;
    f.show = std::move(show);
    return f;
}

Field ToggleField(std::string label, int column, int row, uint8_t& flag, bool editable,
                  int help) {
    Field f;
    f.label = std::move(label);
    f.column = column;
    f.row = row;
    f.width = 3;
    f.kind = editable ? FieldKind::Choice : FieldKind::View;
    f.prompt = msg::kUpDownEnable;
    f.help = help;
    uint8_t* p = &flag;
    f.show = [p] { return std::string(*p ? "ON" : "OFF"); };
    // The direction is ignored because Up and Down both flip the flag; any nonzero value counts as
    // ON and goes to 0.
    f.step = [p](bool) {
        *p = *p ? 0 : 1;
        return 0;
    };
    return f;
}

Field TableField(codeplug::FieldKey key, int index, int column, int row, int width, int help) {
    const codeplug::FieldInfo& info = codeplug::FieldOf(key);
    const bool editable = codeplug::FieldEditable(Memory(), key);
    Field f;
    f.label = std::string(info.label);
    f.column = column;
    f.row = row;
    f.width = width;
    f.help = help;
    // Captures the key and index rather than a value, so each call reads the codeplug as it then
    // stands.
    f.show = [key, index] { return codeplug::FieldText(Memory(), key, index); };
    if (info.kind == codeplug::FieldKind::Flag) {
        f.kind = editable ? FieldKind::Choice : FieldKind::View;
        f.prompt = msg::kUpDownEnable;
        // info is captured by reference, so the table entry it names must outlive the field.
        f.step = [&info, index](bool) {
            info.set(Memory(), index, info.get(Memory(), index) ? 0 : 1);
            return 0;
        };
    } else {
        f.kind = editable ? FieldKind::Typed : FieldKind::View;
        f.prompt = msg::kEnterValue;
        f.apply = [key, index](std::string_view text) {
            return codeplug::EditStatus(codeplug::ParseField(Memory(), key, index, text));
        };
    }
    return f;
}

void SquelchFields(std::vector<Field>& out, std::string_view direction, int row, uint8_t& type,
                   codeplug::CodeText& code, bool receive) {
    // Pointers are taken so that the closures can copy them; capturing the parameters by reference
    // would tie them to this call.
    uint8_t* t = &type;
    codeplug::CodeText* c = &code;
    Field typeField;
    typeField.label = std::string(direction) + " Squelch Type  > ";
    typeField.column = 2;
    typeField.row = row;
    typeField.width = 7;
    typeField.kind = FieldKind::Choice;
    typeField.prompt = msg::kUpDownType;
    typeField.help = topic::kMode;
    typeField.show = [t] { return std::string(codeplug::SquelchName(*t)); };
    typeField.step = [t, c](bool up) {
        // Kept aside until the end, since the tests below still need the old type in *t.
        const uint8_t next = codeplug::StepSquelchType(*t, up);
        const bool dkt = *t == codeplug::squelch::kDkt || *t == codeplug::squelch::kInvDkt;
        const bool nextDkt =
            next == codeplug::squelch::kDkt || next == codeplug::squelch::kInvDkt;
        // DKT and INV.DKT share their codes; any other change of type
        // starts from a code the new type can hold.
        if (!(dkt && nextDkt)) *c = codeplug::DefaultSquelchCode(next);
        *t = next;
        return 0;
    };
    out.push_back(typeField);

    Field codeField;
    codeField.label = std::string(direction) + " Squelch Code  > ";
    codeField.column = 38;
    codeField.row = row;
    codeField.width = 6;
    // Fixed when the field is built; the screen loop builds its fields anew before each key, so a
    // type change takes effect here on the next pass.
    const bool csq = *t == codeplug::squelch::kCsq;
    codeField.kind = csq ? FieldKind::View : FieldKind::Typed;
    codeField.prompt = *t == codeplug::squelch::kTkt ? 25 : 26;
    codeField.help = topic::kSquelchCodes;
    codeField.show = [t, c] { return codeplug::SquelchCodeText(*t, *c); };
    codeField.apply = [t, c, receive](std::string_view text) {
        codeplug::CodeText v;
        // Parsed into a scratch value under the type current at the call, so a refused text leaves
        // the stored code alone.
        const codeplug::EditError status = codeplug::ParseSquelchCode(*t, text, receive, v);
        if (status == codeplug::EditError::None) *c = v;
        return codeplug::EditStatus(status);
    };
    // Up / Down: the next standard tone, or the next valid DKT code.
    codeField.step = [t, c, receive](bool up) {
        codeplug::CodeText v;
        // With no next code, -1 makes the screen loop neither show a refusal nor mark the codeplug
        // modified.
        if (!codeplug::NextSquelchCode(*t, *c, receive, up, v)) return -1;
        *c = v;
        return 0;
    };
    out.push_back(codeField);

    // The KT code of a standard tone beside it.
    out.push_back(ViewField("", 69, row, 4, [t, c]() -> std::string {
        if (*t != codeplug::squelch::kTkt) return "";
        // The decimal point is skipped, so the code "100.0" becomes 1000 tenths.
        int tenths = 0;
        for (char ch : c->view())
            if (ch >= '0' && ch <= '9') tenths = tenths * 10 + (ch - '0');
        PString<2> kt;
        // A tone without a KT code shows blank; otherwise two characters and the brackets fill the
        // width of 4.
        if (!codeplug::ToneToKtCode(tenths, kt)) return "";
        return "(" + kt.str() + ")";
    }));
}

}  // namespace editor
