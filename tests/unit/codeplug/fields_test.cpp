// The field table: every field's text comes back through its parse; every
// number's range is what its place in the image holds (limits and places
// written out here from the radio's layout, not taken from the table), so
// a value the editor takes survives programming and one above it does not;
// each option sits in its bit of the option bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codeplug/factory_image.h"
#include "codeplug/fields.h"
#include "codeplug/mode_rules.h"
#include "codeplug_fixture.h"

using namespace codeplug;

namespace {

using K = FieldKey;

// A codeplug of its own, decoded from a factory image of the model code.
std::unique_ptr<Codeplug> Factory(uint8_t modelCode) {
    fixture::Image img = fixture::Erased();
    EXPECT_EQ(BuildFactoryImage(modelCode, "7761234567", img.data()), 0);
    auto cp = std::make_unique<Codeplug>();
    WarningList findings;
    EXPECT_EQ(DecodeImage(*cp, img.data(), findings), 0);
    return cp;
}

// Encoded and decoded again, as PROGRAM and READ would.
std::unique_ptr<Codeplug> ThroughTheImage(const Codeplug& cp, uint16_t& error) {
    Codeplug copy = cp;
    fixture::Image img = fixture::Erased();
    EncodeCodeplug(copy, img.data(), error);
    auto back = std::make_unique<Codeplug>();
    WarningList findings;
    if (error == 0) error = DecodeImage(*back, img.data(), findings);
    return back;
}

// The value itself, as the record holds it (the bytes past a code's
// length are no part of it).
bool SameValue(const Codeplug& a, const Codeplug& b, FieldKey key, int i) {
    const FieldInfo& f = FieldOf(key);
    const auto& ma = a.personality.modes[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
    const auto& mb = b.personality.modes[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
    const auto& pa = a.personality.squelchPairs[static_cast<std::size_t>(i > 0 ? (i - 1) % 8 : 0)];
    const auto& pb = b.personality.squelchPairs[static_cast<std::size_t>(i > 0 ? (i - 1) % 8 : 0)];
    switch (key) {
        case K::RxFrequency: return ma.rxFrequency == mb.rxFrequency;
        case K::TxFrequency: return ma.txFrequency == mb.txFrequency;
        case K::RxSquelch: return ma.rxSquelchType == mb.rxSquelchType && ma.rxCode.view() == mb.rxCode.view();
        case K::TxSquelch: return ma.txSquelchType == mb.txSquelchType && ma.txCode.view() == mb.txCode.view();
        case K::PairRxSquelch: return pa.rxType == pb.rxType && pa.rxCode.view() == pb.rxCode.view();
        case K::PairTxSquelch: return pa.txType == pb.txType && pa.txCode.view() == pb.txCode.view();
        default: return f.get(a, i) == f.get(b, i);
    }
}

int IndexFor(const FieldInfo& f) { return f.scope == FieldScope::Radio ? 0 : 2; }

// The largest value each number and flag can have, from the layout: one
// byte, one bit, two ASCII digits, scan lists 0-32, three choices in two
// bits.
struct Limit {
    FieldKey key;
    long max;
};
constexpr Limit kLimits[] = {
    {K::ScanList, 32},    {K::ModeFlag97, 1},  {K::ModeFlag96, 1},  {K::ModeFlag90, 1},  {K::ModeValue11, 255},
    {K::ModeValue12, 255}, {K::ModeValue13, 255}, {K::PairFlag, 1},  {K::ChangeNumber, 99}, {K::Byte31, 255},
    {K::Byte531, 255},    {K::Byte532, 255},   {K::Byte533, 255},   {K::ScanValueA, 255}, {K::ScanValueB, 255},
    {K::Opt32b2, 1},      {K::Opt32b3, 1},     {K::Opt32b4, 1},     {K::Opt32b5, 1},      {K::Opt32b6, 1},
    {K::Opt32b7, 1},      {K::Opt33b0, 1},     {K::Opt33b1, 1},     {K::Opt33b2, 1},      {K::Opt33b3, 1},
    {K::Opt33b6, 1},      {K::Opt33b7, 1},     {K::Opt34b0, 1},     {K::Opt34b1, 1},      {K::Opt34b2, 1},
    {K::Opt34b3, 1},      {K::Opt34b7, 1},     {K::Opt33b54, 2},
};

const Limit* LimitOf(FieldKey key) {
    for (const Limit& l : kLimits)
        if (l.key == key) return &l;
    return nullptr;
}

// The codeplug a value is tried in: signalling type 1, so that the options
// kept only with it are written too.
std::unique_ptr<Codeplug> WithSignallingType1() {
    auto cp = Factory(91);
    cp->signallingType = 1;
    return cp;
}

// The image sets these by the model code byte whatever the record holds.
bool DecidedByTheModel(FieldKey key) { return key == K::Opt32b2 || key == K::Opt32b4 || key == K::Opt32b5; }

TEST(FieldTable, EveryNumberHasTheRangeItsPlaceInTheImageHolds) {
    for (const FieldInfo& f : kFields) {
        if (f.kind != FieldKind::Number && f.kind != FieldKind::Flag) continue;
        SCOPED_TRACE(std::string(f.name));
        const Limit* limit = LimitOf(f.key);
        ASSERT_NE(limit, nullptr) << "a number of the table without a limit here";
        EXPECT_EQ(f.max, limit->max);
        const int i = IndexFor(f);
        auto cp = WithSignallingType1();
        // The largest value is taken and comes back from the image.
        ASSERT_EQ(ParseField(*cp, f.key, i, std::to_string(limit->max)), EditError::None);
        uint16_t error = 0;
        auto back = ThroughTheImage(*cp, error);
        ASSERT_EQ(error, 0);
        if (!DecidedByTheModel(f.key)) {
            EXPECT_EQ(f.get(*back, i), limit->max);
        }
        // One more is refused by the editor, and would not survive.
        if (f.kind == FieldKind::Number) {
            Codeplug refused = *cp;
            EXPECT_EQ(ParseField(refused, f.key, i, std::to_string(limit->max + 1)), EditError::OutOfRange);
            EXPECT_TRUE(SameBytes(refused, *cp)) << "a refused value changed the codeplug";
        }
        f.set(*cp, i, limit->max + 1);
        back = ThroughTheImage(*cp, error);
        ASSERT_EQ(error, 0);
        EXPECT_NE(f.get(*back, i), limit->max + 1);
    }
}

TEST(FieldTable, EveryTextComesBackThroughItsParse) {
    // The factory modes: 157.0000 CSQ, 160.0250 TKT 100.0, 165.5000 DKT
    // 023, 173.0000 receive only (VHF); a UHF radio for the 6.25 kHz raster.
    for (uint8_t code : {uint8_t{91}, uint8_t{140}}) {
        auto cp = Factory(code);
        ASSERT_EQ(ParseField(*cp, K::PairTxSquelch, 3, "INV.DKT 754"), EditError::None);
        cp->radioWide.modeExtras[1].extra13 = 7;
        cp->radioWide.opt33b54 = 2;
        for (const FieldInfo& f : kFields) {
            const int last = f.scope == FieldScope::Radio ? 0 : f.scope == FieldScope::Pair ? 8 : 4;
            for (int i = f.scope == FieldScope::Radio ? 0 : 1; i <= last; ++i) {
                SCOPED_TRACE(std::string(f.scope == FieldScope::Pair ? "pair " : "") + std::string(f.name) + " " +
                             std::to_string(i));
                const std::string text = FieldText(*cp, f.key, i);
                Codeplug again = *cp;
                // Parsing into a codeplug that holds something else first.
                if (f.kind == FieldKind::Number || f.kind == FieldKind::Flag) f.set(again, i, 0);
                ASSERT_EQ(ParseField(again, f.key, i, text), EditError::None) << "\"" << text << "\"";
                EXPECT_EQ(FieldText(again, f.key, i), text);
                EXPECT_TRUE(SameValue(again, *cp, f.key, i)) << "the value parsed is not the one shown";
            }
        }
    }
}

TEST(FieldTable, TextsAsTheTechnicianReadsThem) {
    auto cp = Factory(91);
    cp->radioWide.modeExtras[0].slotFlag9b6 = 1;
    const struct {
        FieldKey key;
        int index;
        const char* text;
    } cases[] = {
        {K::RxFrequency, 2, "160.0250"}, {K::TxFrequency, 4, ""},     {K::RxSquelch, 2, "TKT 100.0"},
        {K::TxSquelch, 3, "DKT 023"},    {K::RxSquelch, 1, "CSQ"},     {K::ModeFlag96, 1, "ON"},
        {K::ModeFlag97, 1, "OFF"},       {K::ModeValue12, 1, "255"},   {K::PairRxSquelch, 8, "CSQ"},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldText(*cp, c.key, c.index), c.text) << FieldOf(c.key).name;
}

TEST(FieldTable, RefusalsNameTheStatusAndChangeNothing) {
    auto cp = Factory(91);  // VHF range 2: 150.8 - 174.0 MHz
    const struct {
        FieldKey key;
        int index;
        const char* text;
        EditError status;
    } cases[] = {
        {K::ScanList, 1, "33", EditError::OutOfRange},
        {K::ScanList, 1, "3a", EditError::NotValidEntry},
        {K::ScanList, 1, "", EditError::NotValidEntry},
        {K::ChangeNumber, 0, "100", EditError::OutOfRange},
        {K::Opt33b54, 0, "3", EditError::OutOfRange},
        {K::ModeFlag97, 2, "MAYBE", EditError::NotValidEntry},
        {K::RxFrequency, 1, "", EditError::BlankReceive},
        {K::RxFrequency, 1, "450.0000", EditError::OutsideBand},
        {K::TxFrequency, 1, "160.0013", EditError::NotValidEntry},
        {K::RxSquelch, 1, "XYZ 100.0", EditError::NotValidEntry},
        {K::TxSquelch, 1, "DKT 999", EditError::NotValidCode},
        {K::PairRxSquelch, 1, "CSQ 023", EditError::NotValidCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FieldOf(c.key).name) + " \"" + c.text + "\"");
        Codeplug tried = *cp;
        EXPECT_EQ(ParseField(tried, c.key, c.index, c.text), c.status);
        EXPECT_TRUE(SameBytes(tried, *cp));
    }
}

// Each one-bit option alone, and where the image holds it: byte 32, 33 or
// 34 (0x20-0x22) and its bit; option 33 bit 3 is held inverted.
TEST(FieldTable, EachOptionInItsBit) {
    const struct {
        FieldKey key;
        int byte;
        int bit;
        bool inverted;
    } cases[] = {
        {K::Opt32b3, 32, 3, false}, {K::Opt32b6, 32, 6, false}, {K::Opt32b7, 32, 7, false},
        {K::Opt33b0, 33, 0, false}, {K::Opt33b1, 33, 1, false}, {K::Opt33b2, 33, 2, false},
        {K::Opt33b3, 33, 3, true},  {K::Opt33b6, 33, 6, false}, {K::Opt33b7, 33, 7, false},
        {K::Opt34b0, 34, 0, false}, {K::Opt34b1, 34, 1, false}, {K::Opt34b2, 34, 2, false},
        {K::Opt34b3, 34, 3, false}, {K::Opt34b7, 34, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FieldOf(c.key).name));
        auto cp = WithSignallingType1();
        // Every option bit of the image 0 (33.3 is 0 when the option is
        // on), then the one under test 1.
        for (const FieldInfo& f : kFields)
            if (IsOptionBit(f)) f.set(*cp, 0, 0);
        FieldOf(K::Opt33b3).set(*cp, 0, 1);
        FieldOf(c.key).set(*cp, 0, c.inverted ? 0 : 1);
        fixture::Image img = fixture::Erased();
        uint16_t error = 0;
        EncodeCodeplug(*cp, img.data(), error);
        ASSERT_EQ(error, 0);
        const uint8_t expected = static_cast<uint8_t>(1u << c.bit);
        const uint8_t held = img[static_cast<std::size_t>(c.byte)];
        EXPECT_EQ(held & expected, expected) << "bit " << c.bit << " of byte " << c.byte;
        // The other option bits of that byte stay 0.
        const uint8_t others = c.byte == 32 ? 0xFC : c.byte == 33 ? 0xCF : 0x8F;
        EXPECT_EQ(held & others & ~expected, 0);
    }
}

// The pick list of a squelch code: the standard tones in order, round at
// the ends; the valid DKT codes in octal order, round at 777.
TEST(FieldTable, SquelchCodePickList) {
    const struct {
        uint8_t type;
        const char* from;
        bool up;
        const char* to;  // "" for no list
    } cases[] = {
        {squelch::kTkt, "100.0", true, "103.5"},  {squelch::kTkt, "100.0", false, "97.4"},
        {squelch::kTkt, "98.8", true, "100.0"},   {squelch::kTkt, "98.8", false, "97.4"},
        {squelch::kTkt, "250.3", true, "67.0"},   {squelch::kTkt, "67.0", false, "250.3"},
        {squelch::kDkt, "023", true, "025"},      {squelch::kDkt, "023", false, "754"},
        {squelch::kInvDkt, "245", true, "251"},   {squelch::kDkt, "754", true, "023"},
        {squelch::kCsq, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SquelchName(c.type)) + " " + c.from + (c.up ? " up" : " down"));
        CodeText from, next;
        ASSERT_EQ(ParseSquelchCode(c.type, c.from, true, from), EditError::None);
        const bool listed = NextSquelchCode(c.type, from, true, c.up, next);
        EXPECT_EQ(listed, *c.to != '\0');
        if (listed) {
            EXPECT_EQ(SquelchCodeText(c.type, next), c.to);
        }
    }
}

}  // namespace
