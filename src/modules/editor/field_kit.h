// Small makers of the fields the CHANGE/VIEW screens share: view-only
// texts, ON/OFF toggles, numbers typed within a range.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/fields.h"
#include "codeplug/records.h"
#include "modules/editor/field_screen.h"
#include "ui/status_line.h"

namespace editor {

// The codeplug in memory: the session's, which the screens edit.
inline codeplug::Codeplug& Memory() { return codeplug::memory.codeplug; }

// Status messages and prompts the screens use.
namespace msg {
constexpr int kValueOutOfRange = ui::status::kValueOutOfRange;
constexpr int kNotValidEntry = ui::status::kNotValidEntry;
constexpr int kNotValidMode = ui::status::kNotValidMode;
constexpr int kEnterValue = ui::prompt::kEnterValue;
constexpr int kUpDownEnable = ui::prompt::kArrowsToEnable;
constexpr int kUpDownType = ui::prompt::kArrowsToSelectType;
constexpr int kUpDownSelect = ui::prompt::kArrowsToSelect;
constexpr int kViewOnly = ui::prompt::kViewOnly;
constexpr int kEnterMode = ui::prompt::kEnterMode;
constexpr int kAdjustList = ui::prompt::kArrowsToAdjustList;
}  // namespace msg

// The first status line of a refused CSV file: the row and the column that
// refused it, and `outcome` ("Nothing Changed"), in at most 38 characters
// ("Row 3, TX SQUELCH: Nothing Changed.", "CSV File Refused, Nothing
// Changed:" for the file as a whole).  A column name too long for the line
// is cut and the outcome left to the next line's reason.
std::string CsvRefusalLine(int row, std::string_view column, std::string_view outcome);

// A whole number typed as decimal digits (blanks around it allowed).
bool ParseNumber(std::string_view text, long& value);

Field ViewField(std::string label, int column, int row, int width, std::function<std::string()> show);

// An ON/OFF flag toggled with Up/Down; a flag the image decides by itself
// (editable false) is shown only.
Field ToggleField(std::string label, int column, int row, uint8_t& flag, bool editable, int help);

// The squelch type (Up/Down) and code (typed; F1 the squelch code help) of
// one direction, on `row`, with the KT code of a standard tone beside them.
// A type change gives the direction a code the new type can hold.
void SquelchFields(std::vector<Field>& out, std::string_view direction, int row, uint8_t& type,
                   codeplug::CodeText& code, bool receive);


// A field of the codeplug's field table (codeplug/fields.h) for entry
// `index` of the codeplug in memory: a number typed within its range, or a
// flag toggled; shown only where the image decides the value.
Field TableField(codeplug::FieldKey key, int index, int column, int row, int width, int help);

// A number of 0..max typed (16 for a value above max, 20 for no number).
// T is the record field's type.
template <typename T>
Field NumberField(std::string label, int column, int row, int width, T& value, long max,
                  int help, bool editable = true) {
    Field f;
    f.label = std::move(label);
    f.column = column;
    f.row = row;
    f.width = width;
    f.kind = editable ? FieldKind::Typed : FieldKind::View;
    f.prompt = msg::kEnterValue;
    f.help = help;
    T* p = &value;
    f.show = [p] { return std::to_string(static_cast<long>(*p)); };
    f.apply = [p, max](std::string_view text) {
        long v = 0;
        if (!ParseNumber(text, v)) return msg::kNotValidEntry;
        if (v < 0 || v > max) return msg::kValueOutOfRange;
        *p = static_cast<T>(v);
        return 0;
    };
    return f;
}

}  // namespace editor
