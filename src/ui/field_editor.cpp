// The one-line editor and the field-list operations over 68-byte records.
#include "ui/field_editor.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace ui {

// Edits one line of text on the screen and, on top of that, draws, walks, erases and edits lists
// of labelled fields. EditSingleField calls EditField, which places the value with ValuePosition
// and hands it to EditLine; the key that ended the edit travels back through keyResult, so the
// caller decides where to go next. Record numbers are 1-based, and the range operations clip their
// limits first. The fieldEditor state carries the time-out switch and the last status number from
// call to call.
FieldEditorState fieldEditor;

namespace {

// Record number i (1-based) of the list, or nullptr outside it.
FieldRecord* Record(FieldList fields, int i) {
    // The test for i < 1 comes first, so a negative number is never converted to a huge unsigned
    // one.
    if (i < 1 || static_cast<std::size_t>(i) > fields.size()) return nullptr;
    return &fields[static_cast<std::size_t>(i - 1)];
}

// first..last clipped to the list.
void Clip(FieldList fields, int& first, int& last) {
    // With 12 records, 0..99 becomes 1..12. A range wholly outside the list ends with first above
    // last, so the callers' loops do not run, and inside them Record never gives nullptr.
    first = std::max(first, 1);
    last = std::min<int>(last, static_cast<int>(fields.size()));
}

// Redraws the whole field after each key. With show false it writes maxLength blanks instead of
// the text, so the typing stays hidden.
void DrawEditLine(const Str79& text, bool show, bool editable, int maxLength, int column,
                  int row, int position) {
    SetCursorShape(false);
    ReverseColour();
    GoTo(column, row);
    if (show)
        Write(text.view());
    else
        for (int i = 0; i < maxLength; ++i) WriteChar(' ');
    // Writing has moved the cursor, so it is put back last: column 20 and position 3 give screen
    // column 22.
    GoTo(column + position - 1, row);
    NormalColour();
    if (editable) SetCursorShape(true);
}

// Internal code of an extended key that ends the edit; -1 for keys that do
// not (they beep).  Left, Right, Ins and Del are handled by the editor.
int EndingExtendedKey(uint8_t scanCode) {
    using namespace platform::scan;
    switch (scanCode) {
        case Up: return key::Up;
        case Down: return key::Down;
        case Home: return key::Home;
        case PgUp: return key::PgUp;
        case PgDn: return key::PgDn;
        case ShiftTab: return key::ShiftTab;
        case ShiftF1: return key::ShiftF1;
        case 0x0D: return key::Enter;
        default: break;
    }
    // Relies on F1 to F10 being consecutive in both code sets: the scan code of F3 is two above
    // that of F1, so the result is key::F1 + 2.
    if (scanCode >= F1 && scanCode <= F10) return key::F1 + (scanCode - F1);
    return -1;
}

// Keeps the length unchanged, so the field keeps its width: index 1 of "ABCD" gives "ACD ". An
// index outside the text changes nothing.
void DeleteAt(Str79& text, int index) {  // 0-based; appends a blank
    int len = static_cast<int>(text.size());
    if (index < 0 || index >= len) return;
    for (int k = index; k < len - 1; ++k) text[k] = text[k + 1];
    text[len - 1] = ' ';
}

int LabelLength(const FieldRecord& f) { return static_cast<int>(f.label.size()); }
int ValueLength(const FieldRecord& f) { return static_cast<int>(f.value.size()); }

// Draws one record; drawValue false draws the label only.
void DrawRecord(const FieldRecord& f, bool valueOnly, bool drawValue) {
    const int labelLen = LabelLength(f);
    if (!valueOnly) {
        NormalColour();
        GoTo(f.column, f.row);
        Write(f.label.view());
        if (f.layout == fieldlayout::Underlined) {
            GoTo(f.column, f.row + 1);
            for (int k = 0; k < labelLen; ++k) WriteChar(0xC4);
        }
    }
    if (drawValue) {
        int col = 0, row = 0;
        // The position comes from ValuePosition, as in EditField, so the value is drawn exactly
        // where it is edited.
        ValuePosition(f, col, row);
        HighlightColour();
        GoTo(col, row);
        Write(f.value.view());
    }
    NormalColour();
}

// The screen rectangle a record occupies (work-area positions, 1-based);
// false for a layout without a defined area.
bool RecordArea(const FieldRecord& f, int& width, int& height) {
    const int labelLen = LabelLength(f);
    switch (f.layout) {
        case fieldlayout::SameRow:
            width = labelLen + ValueLength(f) + 1;
            height = 1;
            return true;
        case fieldlayout::RowBelow:
            width = labelLen + 1;
            height = 3;
            return true;
        case fieldlayout::Underlined:
            width = labelLen + 1;
            height = 4;
            return true;
        default:
            return false;
    }
}

void ClearRecordArea(const FieldRecord& f) {
    int width = 0, height = 0;
    if (RecordArea(f, width, height)) {
        const Window work = WindowRect(win::Work);
        // Work-area positions to 1-based screen positions, kept on the screen.
        int left = work.left + f.column;
        int top = work.top + f.row;
        // The right edge is inclusive, hence the - 1: left 11 and width 6 clear columns 11 to 16.
        int right = std::min(left + width - 1, platform::kScreenCols);
        int bottom = std::min(top + height - 1, platform::kScreenRows);
        left = std::max(left, 1);
        top = std::max(top, 1);
        if (left <= right && top <= bottom) {
            SetWindow(left, top, right, bottom);
            ClearWindow();
        }
    }
    // Runs on every path, because later drawing counts its positions from the work window and not
    // from the small one just cleared.
    SelectWindow(win::Work);
}

// An empty value counts as blank too.
bool AllBlank(const Str17& s) {
    for (std::size_t k = 0; k < s.size(); ++k)
        if (s[k] != ' ') return false;
    return true;
}

}  // namespace

// Returns only when keyResult has a code other than Neutral. The text comes back padded with
// blanks to maxLength, and the edits stay in it whichever key ended the edit, Esc and the time-out
// included. With editable false the text cannot change, but the ending keys still work.
void EditLine(Str79& text, bool show, bool upperCase, bool editable, int maxLength, int column,
              int row, uint8_t& keyResult) {
    maxLength = std::clamp(maxLength, 0, static_cast<int>(Str79::capacity()));
    keyResult = key::Neutral;
    // Drops keys typed ahead, so they cannot replace the value before the field is seen.
    FlushKeys();
    // Pads short text so that every position up to maxLength exists. Longer text is not cut.
    if (static_cast<int>(text.size()) < maxLength) text.Resize(maxLength, ' ');
    int position = 1;
    // Until a key moves the cursor or edits in place, the field holds the
    // value it came with, and the first character typed replaces all of it:
    // typing "39" over "40.5000" stores 39, not 39.5000.
    bool untouched = true;
    DrawEditLine(text, show, editable, maxLength, column, row, position);

    while (keyResult == key::Neutral) {
        // Without the time-out flag the wait is given -1; with it, the wait lasts as long as the
        // countdown asks, and the loop then reaches StepKeyCountdown below even when no key came.
        if (WaitForKey(fieldEditor.timeOutFlag ? KeyCountdownWaitMs() : -1)) {
            uint8_t c = ReadCharacter();
            const int len = static_cast<int>(text.size());
            if (c == 0) {
                // An extended key arrives as a zero and a second byte. If no second byte is ready,
                // s stays 0 and does not match the editing keys.
                uint8_t s = KeyReady() ? ReadCharacter() : 0;
                using namespace platform::scan;
                // These keys count as touching the field even when they only beep, so the next
                // character then overwrites one position instead of the whole value.
                if (s == Left || s == Right || s == Ins || s == Del || s == End) untouched = false;
                if (s == Left) {
                    if (editable && position > 1)
                        --position;
                    else
                        Beep();
                } else if (s == Right) {
                    // The cursor may stand one past the end, at len + 1, where it also lands after
                    // the last character is typed.
                    if (editable && position <= len)
                        ++position;
                    else
                        Beep();
                } else if (s == Ins) {
                    if (editable && position < maxLength) {
                        // A full field loses its last character to make room. With maxLength 5 and
                        // position 2, "ABCDE" is cut to "ABCD", grows by a blank and shifts to "A
                        // BCD".
                        if (len >= maxLength) text.Resize(static_cast<std::size_t>(len - 1));
                        // Open a blank at the position.
                        const int n = static_cast<int>(text.size());
                        text.Resize(static_cast<std::size_t>(n + 1), ' ');
                        // Copies from the right end backwards, so no character is overwritten
                        // before it has moved.
                        for (int k = n; k > position - 1; --k) text[k] = text[k - 1];
                        text[position - 1] = ' ';
                    } else {
                        Beep();
                    }
                } else if (s == Del) {
                    if (editable && position <= len)
                        DeleteAt(text, position - 1);
                    else
                        Beep();
                } else if (s == End) {
                    // One past the last character that is not a blank.
                    if (editable) {
                        int last = len;
                        while (last > 0 && text[last - 1] == ' ') --last;
                        // "40.5" padded to 7 gives position 5. In a completely filled field the
                        // cursor stops on the last character, and in a blank one it goes to
                        // position 1.
                        position = std::min(last + 1, std::max(maxLength, 1));
                    } else {
                        Beep();
                    }
                } else {
                    int code = EndingExtendedKey(s);
                    if (code >= 0)
                        keyResult = static_cast<uint8_t>(code);
                    else
                        Beep();
                }
            } else {
                if (upperCase) c = UpperCase(c);
                // Backspace removes the character left of the cursor: at position 3, index 1 goes
                // and the cursor moves to 2.
                if (c == 8) {
                    untouched = false;
                    if (editable && position > 1) {
                        DeleteAt(text, position - 2);
                        --position;
                    } else {
                        Beep();
                    }
                } else if (!editable && c == '8') {
                    // In a field that cannot be edited, the digits 8 and 2 end the edit with codes
                    // of their own. In an editable one they are ordinary text.
                    keyResult = key::Eight;
                } else if (!editable && c == '2') {
                    keyResult = key::Two;
                } else if (c == 9) {
                    keyResult = key::Tab;
                } else if (c == 13) {
                    keyResult = key::Enter;
                } else if (c == 27) {
                    keyResult = key::Esc;
                } else if (c < 0x20 || c == 0x7F) {
                    // Control characters from the terminal are not text:
                    // they would land in paths and values unseen.
                    Beep();
                } else if (editable && position <= maxLength) {
                    // The cursor is still at position 1 here, since every key that could move it
                    // clears the flag. The text is emptied and refilled with blanks to keep the
                    // field's width.
                    if (untouched) {
                        text.Resize(0);
                        text.Resize(static_cast<std::size_t>(maxLength), ' ');
                        untouched = false;
                    }
                    if (position <= static_cast<int>(text.size()))
                        text[position - 1] = static_cast<char>(c);
                    else
                        text.Append(static_cast<char>(c));
                    ++position;
                } else {
                    Beep();
                }
            }
            DrawEditLine(text, show, editable, maxLength, column, row, position);
        }
        // A key that has already ended the edit wins over the countdown. When the time runs out
        // the flag is cleared, so a later edit waits without a limit until someone sets it again.
        if (keyResult == key::Neutral && fieldEditor.timeOutFlag && StepKeyCountdown()) {
            keyResult = key::TimeOut;
            fieldEditor.timeOutFlag = false;
        }
    }
    SetCursorShape(false);
    FlushKeys();
}

// Centres the value under its label for the two lower layouts. Underlined, a label of 10 at column
// 5 with a value of 4 gives column 5 + 5 - 2 = 8, two rows down because the rule lies between. A
// layout it does not know is treated like SameRow.
void ValuePosition(const FieldRecord& f, int& column, int& row) {
    const int labelLen = LabelLength(f);
    switch (f.layout) {
        case fieldlayout::RowBelow:
            column = f.column + labelLen / 2;
            row = f.row + 1;
            break;
        case fieldlayout::Underlined:
            column = f.column + labelLen / 2 - std::max(1, ValueLength(f) / 2);
            row = f.row + 2;
            break;
        default:
            column = f.column + labelLen;
            row = f.row;
            break;
    }
}

void DrawFields(FieldList fields, int first, int last, bool valueOnly) {
    Clip(fields, first, last);
    for (int i = first; i <= last; ++i) {
        const FieldRecord& f = *Record(fields, i);
        // A LabelOnly record is drawn without its value, so a pass for values only has nothing to
        // do for it.
        const bool labelOnly = f.kind == fieldkind::LabelOnly;
        if (valueOnly && labelOnly) continue;
        DrawRecord(f, valueOnly, !labelOnly);
    }
}

// Dots only the leading blanks, and only on the screen: "   12" shows as "...12" while the record
// keeps its blanks. It has to run after the value is drawn, or the drawing would cover the dots.
void DotFill(FieldList fields, int first, int last) {
    Clip(fields, first, last);
    for (int i = first; i <= last; ++i) {
        const FieldRecord& f = *Record(fields, i);
        if (f.layout != fieldlayout::SameRow || f.kind == fieldkind::LabelOnly) continue;
        int blanks = 0;
        while (blanks < ValueLength(f) && f.value[static_cast<std::size_t>(blanks)] == ' ')
            ++blanks;
        if (blanks == 0) continue;
        int col = 0, row = 0;
        ValuePosition(f, col, row);
        HighlightColour();
        GoTo(col, row);
        for (int k = 0; k < blanks; ++k) WriteChar('.');
        NormalColour();
    }
}

// Both valueCopy and the record hold the edited value on return. A number outside the list gives
// Neutral and leaves valueCopy as it was.
void EditField(FieldList fields, int i, uint8_t& keyResult, Str17& valueCopy) {
    FieldRecord* f = Record(fields, i);
    if (!f) {
        keyResult = key::Neutral;
        return;
    }
    valueCopy = f->value;
    // The prompt is not shown again while it stays the same from field to field; -1 is passed on
    // each time.
    if (f->prompt == -1 || f->prompt != context.lastShownFieldPrompt) {
        ShowPrompt(f->prompt);
        context.lastShownFieldPrompt = f->prompt;
    }
    int col = 0, row = 0;
    ValuePosition(*f, col, row);
    Str79 text = valueCopy;
    // The present length of the value is the width of the field, so values must be padded to their
    // full width beforehand. An empty value leaves no room to type.
    EditLine(text, true, f->upperCase != 0, f->editable != 0, static_cast<int>(valueCopy.size()),
             col, row, keyResult);
    valueCopy = text.view();
    f->value = valueCopy;
}

// Steps forward past records that are not Selectable, wrapping from count to 1. It takes at most
// count steps, so it comes back to the starting record if that is the only choice, and leaves
// current alone if there is none.
void NextField(FieldList fields, int& current, int count) {
    count = std::min<int>(count, static_cast<int>(fields.size()));
    if (count < 1) return;
    int c = current;
    for (int step = 0; step < count; ++step) {
        c = c + 1 > count ? 1 : c + 1;
        if (Record(fields, c)->kind == fieldkind::Selectable) {
            current = c;
            return;
        }
    }
}

void PreviousField(FieldList fields, int& current, int count) {
    count = std::min<int>(count, static_cast<int>(fields.size()));
    if (count < 1) return;
    int c = current;
    for (int step = 0; step < count; ++step) {
        c = c - 1 < 1 ? count : c - 1;
        if (Record(fields, c)->kind == fieldkind::Selectable) {
            current = c;
            return;
        }
    }
}

// Skips a message whose number was the last one shown through here, so repeated calls do not
// redraw it. The number -1 always goes through and is remembered, after which the earlier message
// can appear again.
void ShowStatusOnce(bool blink, bool timed, int number) {
    if (number != -1 && number == fieldEditor.lastStatusOnce) return;
    ShowStatus(blink, timed, number);
    fieldEditor.lastStatusOnce = static_cast<int16_t>(number);
}

void EraseFields(FieldList fields, int first, int last) {
    Clip(fields, first, last);
    for (int i = first; i <= last; ++i) {
        FieldRecord& f = *Record(fields, i);
        ClearRecordArea(f);
        // As LabelOnly, an erased record is passed over by NextField, PreviousField and DotFill
        // until its kind is set again.
        f.kind = fieldkind::LabelOnly;
    }
}

// Unlike DrawFields, this draws the value of a LabelOnly record as well, after clearing its area
// so that no longer, older text remains.
void RedrawLabelFields(FieldList fields, int first, int last) {
    Clip(fields, first, last);
    for (int i = first; i <= last; ++i) {
        const FieldRecord& f = *Record(fields, i);
        if (f.kind != fieldkind::LabelOnly) continue;
        ClearRecordArea(f);
        DrawRecord(f, false, true);
    }
}

// Repeats the edit until the value is acceptable or the user leaves by another key. With
// allowEmpty false, a blank entry never replaces the previous value.
void EditSingleField(FieldList fields, int i, bool allowEmpty, uint8_t& keyResult) {
    FieldRecord* f = Record(fields, i);
    if (!f) {
        keyResult = key::Neutral;
        return;
    }
    const Str17 previous = f->value;
    for (;;) {
        Str17 copy;
        EditField(fields, i, keyResult, copy);
        if (allowEmpty || !AllBlank(f->value)) break;
        // The old value goes back before the key is looked at, so leaving with Esc, a function key
        // or the time-out keeps it as well.
        f->value = previous;
        const bool accepts = keyResult == key::Enter || keyResult == key::Tab ||
                             keyResult == key::ShiftTab || keyResult == key::Up ||
                             keyResult == key::Down;
        if (!accepts) break;
        Beep();
        ShowStatus(status::kNotValidEntry);
        DrawRecord(*f, true, true);
    }
    // Replaces the editor's reverse colours with the normal look. The dots follow, because this
    // drawing writes the leading blanks again.
    DrawRecord(*f, false, true);
    if (f->layout == fieldlayout::SameRow) DotFill(fields, i, i);
}

}  // namespace ui
