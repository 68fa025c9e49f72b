// Every editable field of a codeplug, described once: its key, the label
// the field screens give it, its name in the list of changes, its CSV
// column, its JSON path, its range, its text form and parse, and its place
// in the image.  The field screens, the channel grid, the list of changes,
// the CSV and JSON files, the tool's diff and the encoder and decoder of
// the option bytes all read this table; a new editable field is one row
// here plus its place in the image.
//
// A field is one value of a mode (index 1..99), of a squelch pair (1..8) or
// of the radio as a whole (the index is not used).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "codeplug/image.h"
#include "codeplug/mode_rules.h"
#include "codeplug/records.h"

namespace codeplug {

enum class FieldKey : uint8_t {
    // One per mode.
    RxFrequency, TxFrequency, RxSquelch, TxSquelch, ScanList, ModeFlag97, ModeFlag96, ModeFlag90,
    ModeValue11, ModeValue12, ModeValue13,
    // One per squelch pair.
    PairRxSquelch, PairTxSquelch, PairFlag,
    // Once.
    ChangeNumber, Byte31, Byte531, Byte532, Byte533, ScanValueA, ScanValueB,
    Opt32b2, Opt32b3, Opt32b4, Opt32b5, Opt32b6, Opt32b7, Opt33b0, Opt33b1, Opt33b2, Opt33b3,
    Opt33b6, Opt33b7, Opt34b0, Opt34b1, Opt34b2, Opt34b3, Opt34b7, Opt33b54,
};

enum class FieldScope : uint8_t { Mode, Pair, Radio };

enum class FieldKind : uint8_t {
    Number,     // a whole number 0..max
    Flag,       // 0 or 1, shown ON / OFF
    Frequency,  // kHz, typed in MHz on the band's raster; 0 is blank
    Squelch,    // a squelch type and its code, "TKT 100.0"
};

// When the encoder writes an option bit; the decoder always reads it.
enum class OptionRule : uint8_t {
    Always,
    ControlHeadClass0,  // only for a radio of control head class 0
    SignallingType1,    // only with signalling type 1
};

// When the field screens let the technician change the field: the image
// decides some values by itself.
enum class EditRule : uint8_t {
    Always,
    Never,             // opt32b2 follows the model code byte
    NotClass0,         // opt32b4 and opt32b5 follow it on control head class 0
    SignallingType1,   // kept by the image only with signalling type 1
    NotBlankBoard,     // a blank board's encoding takes mode flag bit 0 from opt32b2
    WithSignalling,    // without signalling every mode's value 12 is written as 255
};

// Where the image keeps the field: `offset` is within the mode slot for a
// mode field, within the squelch pair record for a pair field, and in the
// image for a radio field; `bit` is the bit of that byte (-1: the whole
// byte, or bytes, as `width` says).
struct ImagePlace {
    int offset;
    int8_t bit;
    uint8_t width;     // bytes (when bit is -1)
    bool inverted;     // the image holds the flag's opposite
    OptionRule rule;
};

struct FieldInfo {
    FieldKey key;
    FieldScope scope;
    FieldKind kind;
    std::string_view label;       // "Mode Flag 9 Bit 7 > ": the field screens
    std::string_view name;        // "FLAG 9 BIT 7": the list of changes
    std::string_view csvColumn;   // "FLAG 9.7" ("" when the CSV file leaves it out)
    std::string_view csvCode;     // a squelch field's code column: "RX CODE"
    std::string_view jsonPath;    // "byte9.bit7", within the mode, pair or codeplug
    long max;                     // Number and Flag: 0..max
    EditRule edit;
    ImagePlace place;
    // Number and Flag: the value, and the value stored (already checked).
    long (*get)(const Codeplug&, int index);
    void (*set)(Codeplug&, int index, long value);
};

namespace field_access {
template <typename T>
using Plain = std::remove_cvref_t<T>;
template <auto Member>
constexpr long (*ModeGet)(const Codeplug&, int) = [](const Codeplug& cp, int i) -> long {
    return cp.personality.modes[static_cast<std::size_t>(i - 1)].*Member;
};
template <auto Member>
constexpr void (*ModeSet)(Codeplug&, int, long) = [](Codeplug& cp, int i, long v) {
    auto& f = cp.personality.modes[static_cast<std::size_t>(i - 1)].*Member;
    f = static_cast<Plain<decltype(f)>>(v);
};
template <auto Member>
constexpr long (*ExtraGet)(const Codeplug&, int) = [](const Codeplug& cp, int i) -> long {
    return cp.radioWide.modeExtras[static_cast<std::size_t>(i - 1)].*Member;
};
template <auto Member>
constexpr void (*ExtraSet)(Codeplug&, int, long) = [](Codeplug& cp, int i, long v) {
    auto& f = cp.radioWide.modeExtras[static_cast<std::size_t>(i - 1)].*Member;
    f = static_cast<Plain<decltype(f)>>(v);
};
template <auto Member>
constexpr long (*RadioGet)(const Codeplug&, int) = [](const Codeplug& cp, int) -> long {
    return cp.radioWide.*Member;
};
template <auto Member>
constexpr void (*RadioSet)(Codeplug&, int, long) = [](Codeplug& cp, int, long v) {
    auto& f = cp.radioWide.*Member;
    f = static_cast<Plain<decltype(f)>>(v);
};
inline constexpr long (*PairFlagGet)(const Codeplug&, int) = [](const Codeplug& cp, int i) -> long {
    return cp.radioWide.pairFlags[static_cast<std::size_t>(i - 1)];
};
inline constexpr void (*PairFlagSet)(Codeplug&, int, long) = [](Codeplug& cp, int i, long v) {
    cp.radioWide.pairFlags[static_cast<std::size_t>(i - 1)] = static_cast<uint8_t>(v);
};
inline constexpr long (*ChangeNumberGet)(const Codeplug&, int) = [](const Codeplug& cp, int) -> long {
    return cp.personality.changeNumber;
};
inline constexpr void (*ChangeNumberSet)(Codeplug&, int, long) = [](Codeplug& cp, int, long v) {
    cp.personality.changeNumber = static_cast<int16_t>(v);
};
}  // namespace field_access

namespace field_rows {
using K = FieldKey;
using S = FieldScope;
using T = FieldKind;
using E = EditRule;
using O = OptionRule;
using R = RadioWideRecord;
using M = ModeEntry;
using X = ModeExtra;
using namespace field_access;

constexpr ImagePlace Bytes(int offset, int width) { return {offset, -1, static_cast<uint8_t>(width), false, O::Always}; }
constexpr ImagePlace Bit(int offset, int bit, O rule = O::Always, bool inverted = false) {
    return {offset, static_cast<int8_t>(bit), 1, inverted, rule};
}

template <auto Member>
constexpr FieldInfo Option(K key, std::string_view label, std::string_view name, std::string_view json,
                           E edit, ImagePlace place) {
    return {key, S::Radio, T::Flag, label, name, "", "", json, 1, edit, place, RadioGet<Member>, RadioSet<Member>};
}
template <auto Member>
constexpr FieldInfo Value(K key, std::string_view label, std::string_view name, std::string_view json, int offset) {
    return {key, S::Radio, T::Number, label, name, "", "", json, 255, E::Always, Bytes(offset, 1),
            RadioGet<Member>, RadioSet<Member>};
}
}  // namespace field_rows

// In the order the list of changes names them.
inline constexpr auto kFields = [] {
    using namespace field_rows;
    return std::array<FieldInfo, 39>{{
        {K::RxFrequency, S::Mode, T::Frequency, "Receive Frequency (MHz)  > ", "RX MHZ", "RX MHZ", "",
         "rx.frequencyMHz", 0, E::Always, Bytes(slot::kRxFrequency, 2), nullptr, nullptr},
        {K::TxFrequency, S::Mode, T::Frequency, "Transmit Frequency (MHz) > ", "TX MHZ", "TX MHZ", "",
         "tx.frequencyMHz", 0, E::Always, Bytes(slot::kTxFrequency, 2), nullptr, nullptr},
        {K::RxSquelch, S::Mode, T::Squelch, "Receive ", "RX SQUELCH", "RX SQUELCH", "RX CODE", "rx", 0,
         E::Always, Bytes(slot::kRxSquelch, 2), nullptr, nullptr},
        {K::TxSquelch, S::Mode, T::Squelch, "Transmit", "TX SQUELCH", "TX SQUELCH", "TX CODE", "tx", 0,
         E::Always, Bytes(slot::kTxSquelch, 2), nullptr, nullptr},
        // Slot byte 10 names scan list 0..32; anything else decodes as 0.
        {K::ScanList, S::Mode, T::Number, "Scan List Number > ", "SCAN LIST", "SCAN LIST", "", "scanList", 32,
         E::Always, Bytes(slot::kScanListRef, 1), ExtraGet<&X::scanListRef>, ExtraSet<&X::scanListRef>},
        {K::ModeFlag97, S::Mode, T::Flag, "Mode Flag 9 Bit 7 > ", "FLAG 9 BIT 7", "FLAG 9.7", "", "byte9.bit7", 1,
         E::Always, Bit(slot::kModeFlags, 7), ModeGet<&M::slotFlag9b7>, ModeSet<&M::slotFlag9b7>},
        {K::ModeFlag96, S::Mode, T::Flag, "Mode Flag 9 Bit 6 > ", "FLAG 9 BIT 6", "FLAG 9.6", "", "byte9.bit6", 1,
         E::Always, Bit(slot::kModeFlags, 6), ExtraGet<&X::slotFlag9b6>, ExtraSet<&X::slotFlag9b6>},
        {K::ModeFlag90, S::Mode, T::Flag, "Mode Flag 9 Bit 0 > ", "FLAG 9 BIT 0", "FLAG 9.0", "", "byte9.bit0", 1,
         E::NotBlankBoard, Bit(slot::kModeFlags, 0), ModeGet<&M::slotFlag9b0>, ModeSet<&M::slotFlag9b0>},
        {K::ModeValue11, S::Mode, T::Number, "Mode Value 11 > ", "VALUE 11", "VALUE 11", "", "byte11", 255,
         E::Always, Bytes(slot::kExtra11, 1), ExtraGet<&X::extra11>, ExtraSet<&X::extra11>},
        {K::ModeValue12, S::Mode, T::Number, "Mode Value 12 > ", "VALUE 12", "VALUE 12", "", "byte12", 255,
         E::WithSignalling, Bytes(slot::kExtra12, 1), ExtraGet<&X::extra12>, ExtraSet<&X::extra12>},
        {K::ModeValue13, S::Mode, T::Number, "Mode Value 13 > ", "VALUE 13", "VALUE 13", "", "byte13", 255,
         E::Always, Bytes(slot::kExtra13, 1), ExtraGet<&X::extra13>, ExtraSet<&X::extra13>},

        {K::PairRxSquelch, S::Pair, T::Squelch, "Receive ", "RX SQUELCH", "RX SQUELCH", "RX CODE", "rx", 0,
         E::Always, Bytes(pair::kRxSquelch, 2), nullptr, nullptr},
        {K::PairTxSquelch, S::Pair, T::Squelch, "Transmit", "TX SQUELCH", "TX SQUELCH", "TX CODE", "tx", 0,
         E::Always, Bytes(pair::kTxSquelch, 2), nullptr, nullptr},
        {K::PairFlag, S::Pair, T::Flag, "Pair Flag (Byte 4 Bit 7) > ", "FLAG", "FLAG", "", "flag", 1, E::Always, Bit(pair::kFlags, 7),
         PairFlagGet, PairFlagSet},

        // Two ASCII decimal digits.
        {K::ChangeNumber, S::Radio, T::Number, "Change Number > ", "CHANGE NUMBER", "", "", "changeNumber", 99,
         E::Always, Bytes(off::kChangeNumber, 2), ChangeNumberGet, ChangeNumberSet},
        Value<&R::value31>(K::Byte31, "Byte 31 Value > ", "BYTE 31", "values.byte31", off::kValue31),
        Value<&R::value531>(K::Byte531, "Byte 531 Value > ", "BYTE 531", "values.byte531", off::kValue531),
        Value<&R::value532>(K::Byte532, "Byte 532 Value > ", "BYTE 532", "values.byte532", off::kValue532),
        Value<&R::value533>(K::Byte533, "Byte 533 Value > ", "BYTE 533", "values.byte533", off::kValue533),
        Value<&R::scanValueA>(K::ScanValueA, "Scan Value 2427 > ", "SCAN VALUE 2427", "scanValues.a",
                              off::kScanValueA),
        Value<&R::scanValueB>(K::ScanValueB, "Scan Value 2428 > ", "SCAN VALUE 2428", "scanValues.b",
                              off::kScanValueB),

        // The one-bit options of the three option bytes.
        Option<&R::opt32b2>(K::Opt32b2, "Option 32 Bit 2 > ", "OPTION 32 BIT 2", "options.32.2", E::Never,
                            Bit(off::kOptionA, 2, O::ControlHeadClass0)),
        Option<&R::opt32b3>(K::Opt32b3, "Option 32 Bit 3 > ", "OPTION 32 BIT 3", "options.32.3", E::Always,
                            Bit(off::kOptionA, 3)),
        Option<&R::opt32b4>(K::Opt32b4, "Option 32 Bit 4 > ", "OPTION 32 BIT 4", "options.32.4", E::NotClass0,
                            Bit(off::kOptionA, 4)),
        Option<&R::opt32b5>(K::Opt32b5, "Option 32 Bit 5 > ", "OPTION 32 BIT 5", "options.32.5", E::NotClass0,
                            Bit(off::kOptionA, 5)),
        Option<&R::opt32b6>(K::Opt32b6, "Option 32 Bit 6 > ", "OPTION 32 BIT 6", "options.32.6", E::Always,
                            Bit(off::kOptionA, 6)),
        Option<&R::opt32b7>(K::Opt32b7, "Option 32 Bit 7 > ", "OPTION 32 BIT 7", "options.32.7", E::Always,
                            Bit(off::kOptionA, 7)),
        Option<&R::opt33b0>(K::Opt33b0, "Option 33 Bit 0 > ", "OPTION 33 BIT 0", "options.33.0", E::Always,
                            Bit(off::kOptionB, 0)),
        Option<&R::opt33b1>(K::Opt33b1, "Option 33 Bit 1 > ", "OPTION 33 BIT 1", "options.33.1",
                            E::SignallingType1, Bit(off::kOptionB, 1, O::SignallingType1)),
        Option<&R::opt33b2>(K::Opt33b2, "Option 33 Bit 2 > ", "OPTION 33 BIT 2", "options.33.2",
                            E::SignallingType1, Bit(off::kOptionB, 2, O::SignallingType1)),
        Option<&R::opt33b3>(K::Opt33b3, "Option 33 Bit 3 > ", "OPTION 33 BIT 3", "options.33.3", E::Always,
                            Bit(off::kOptionB, 3, O::Always, true)),
        Option<&R::opt33b6>(K::Opt33b6, "Option 33 Bit 6 > ", "OPTION 33 BIT 6", "options.33.6", E::Always,
                            Bit(off::kOptionB, 6)),
        Option<&R::opt33b7>(K::Opt33b7, "Option 33 Bit 7 > ", "OPTION 33 BIT 7", "options.33.7",
                            E::SignallingType1, Bit(off::kOptionB, 7, O::SignallingType1)),
        Option<&R::opt34b0>(K::Opt34b0, "Option 34 Bit 0 > ", "OPTION 34 BIT 0", "options.34.0", E::Always,
                            Bit(off::kOptionC, 0)),
        Option<&R::opt34b1>(K::Opt34b1, "Option 34 Bit 1 > ", "OPTION 34 BIT 1", "options.34.1", E::Always,
                            Bit(off::kOptionC, 1)),
        Option<&R::opt34b2>(K::Opt34b2, "Option 34 Bit 2 > ", "OPTION 34 BIT 2", "options.34.2", E::Always,
                            Bit(off::kOptionC, 2)),
        Option<&R::opt34b3>(K::Opt34b3, "Option 34 Bit 3 > ", "OPTION 34 BIT 3", "options.34.3", E::Always,
                            Bit(off::kOptionC, 3)),
        Option<&R::opt34b7>(K::Opt34b7, "Option 34 Bit 7 > ", "OPTION 34 BIT 7", "options.34.7", E::Always,
                            Bit(off::kOptionC, 7)),
        // Bits 5-4 of the second option byte: 00 is 0, 10 is 1, 11 is 2.
        {K::Opt33b54, S::Radio, T::Number, "Option 33 Bits 5-4 > ", "OPTION 33 BITS 5-4", "", "", "options.33.4-5",
         2, E::Always, ImagePlace{off::kOptionB, 4, 1, false, O::Always}, RadioGet<&R::opt33b54>,
         RadioSet<&R::opt33b54>},
    }};
}();

// The row of a key.
constexpr const FieldInfo& FieldOf(FieldKey key) {
    for (const FieldInfo& f : kFields)
        if (f.key == key) return f;
    return kFields[0];  // every key has a row (checked below)
}
static_assert([] {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (static_cast<std::size_t>(kFields[i].key) != i) return false;
    return true;
}(), "the rows follow the keys");

// A one-bit option of the option bytes (the rows the encoder and decoder
// of those bytes walk).
constexpr bool IsOptionBit(const FieldInfo& f) {
    return f.scope == FieldScope::Radio && f.kind == FieldKind::Flag && f.place.bit >= 0;
}

// The field's text as the screens and the list of changes show it ("ON",
// "160.0250", "TKT 100.0", "255"; "" for a blank frequency).
std::string FieldText(const Codeplug& cp, FieldKey key, int index);
// The text into the field, checked as the editor checks it: None, or why
// it is refused (and then nothing is changed).
EditError ParseField(Codeplug& cp, FieldKey key, int index, std::string_view text);
// Whether the field screens let the field be changed.
bool FieldEditable(const Codeplug& cp, FieldKey key);

// The pick list of a squelch code: the code Up (or Down) gives after
// `code`: the next standard tone of the KT code table that the radio can
// hold for TKT, the next valid DKT code for DKT and INV.DKT, wrapping round.
// False for CSQ.
bool NextSquelchCode(uint8_t type, const CodeText& code, bool receive, bool up, CodeText& next);

}  // namespace codeplug
