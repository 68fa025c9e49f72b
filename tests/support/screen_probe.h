// Helpers for tests that look at the virtual PC's screen and drive its
// keyboard: a fresh test machine with the toolkit state reset, screen rows as
// CP437 bytes or as UTF-8 (as a session snap prints them), cell attributes,
// and keys pushed by name.  Rows and columns count from 1, as on screen.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "settings/settings.h"
#include "support/test_machine.h"
#include "ui/colours.h"
#include "ui/ui_state.h"

namespace probe {

// CP437 as a session snap prints it (the platform's one table).
inline std::string Cp437ToUtf8(std::string_view cp437) { return platform::Cp437ToUtf8(cp437); }

inline platform::QueueKeyboard& Keys() {
    auto* kb = dynamic_cast<platform::QueueKeyboard*>(platform::Pc().keyboard.get());
    if (!kb) throw std::logic_error("the machine has no scripted keyboard");
    return *kb;
}

// A key wait that finds the queue empty this many times in a row (10 ms of
// virtual time each) throws, so a test that forgot a key fails instead of
// hanging.  The default is 1,000 s of program time.
inline void FailWhenStarved(int emptyPolls = 100000) {
    auto count = std::make_shared<int>(0);
    Keys().SetStarvedHook([count, emptyPolls] {
        if (++*count >= emptyPolls) {
            *count = 0;
            throw std::runtime_error("waited for a key that the test never pushed");
        }
    });
}

// A fresh test machine, default settings and every toolkit state reset.
inline void ResetMachine() {
    platform::InstallMachine(platform::MakeTestMachine());
    settings::settings = settings::Settings{};
    ui::colours = ui::kColourDefaults;
    ui::ResetUi();
    FailWhenStarved();
}

// CP437 bytes of `length` cells from (col, row); to the row's end by default.
inline std::string Cp437At(int col, int row, int length = -1) {
    if (length < 0) length = platform::kScreenCols - col + 1;
    std::string s;
    for (int i = 0; i < length; ++i)
        s += static_cast<char>(platform::Pc().video.Read(col - 1 + i, row - 1).ch);
    return s;
}
inline std::string Cp437Row(int row) { return Cp437At(1, row); }
// The same as UTF-8, as a session snap prints it.
inline std::string TextAt(int col, int row, int length = -1) {
    return Cp437ToUtf8(Cp437At(col, row, length));
}
inline std::string RowText(int row) { return TextAt(1, row); }

inline uint8_t AttrAt(int col, int row) {
    return platform::Pc().video.Read(col - 1, row - 1).attr;
}
inline uint8_t CharAt(int col, int row) {
    return platform::Pc().video.Read(col - 1, row - 1).ch;
}

// The work area (window 9) counts from its own top left cell, screen column
// 2, row 7: work column 1, row 1.
inline std::string WorkCp437At(int col, int row, int length) { return Cp437At(col + 1, row + 6, length); }
inline uint8_t WorkAttrAt(int col, int row) { return AttrAt(col + 1, row + 6); }
inline uint8_t WorkCharAt(int col, int row) { return CharAt(col + 1, row + 6); }

// The whole screen as CP437 text, one string per row.
inline std::vector<std::string> Cp437Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= platform::kScreenRows; ++row) rows.push_back(Cp437Row(row));
    return rows;
}
// The same as one text, rows ended by line feeds (for a failure message).
inline std::string Cp437Screen() {
    std::string screen;
    for (const std::string& row : Cp437Rows()) screen += row + "\n";
    return screen;
}
// Whether the text (CP437) stands anywhere on the screen now.
inline bool ScreenHasCp437(std::string_view text) {
    for (const std::string& row : Cp437Rows())
        if (row.find(text) != std::string::npos) return true;
    return false;
}
// The status line's first row (screen row 4 from column 42), without the
// blanks after it.
inline std::string StatusLine() {
    std::string s = Cp437At(42, 4, 38);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The whole screen, cell for cell (to check that something put it back).
inline std::array<platform::Cell, platform::kScreenCols * platform::kScreenRows> Snapshot() {
    return platform::Pc().video.Cells();
}

// Push one key by its session name: F1..F10 S-F1 Enter Esc Tab S-Tab Up Down
// Left Right Home PgUp PgDn Ins Del Bksp, or a single character.
inline void PushKey(std::string_view name) {
    auto& kb = Keys();
    namespace sc = platform::scan;
    if (name.size() == 1) {
        kb.PushChar(static_cast<uint8_t>(name[0]));
        return;
    }
    if (name.size() >= 2 && name[0] == 'F' && name.substr(1).find_first_not_of("0123456789") ==
                                                   std::string_view::npos) {
        int n = std::stoi(std::string(name.substr(1)));
        if (n >= 1 && n <= 10) {
            kb.PushExtended(static_cast<uint8_t>(sc::F1 + n - 1));
            return;
        }
    }
    struct Named {
        std::string_view name;
        bool extended;
        uint8_t code;
    };
    static constexpr Named kNamed[] = {
        {"S-F1", true, sc::ShiftF1}, {"Enter", false, 13}, {"Esc", false, 27},
        {"Tab", false, 9},           {"S-Tab", true, sc::ShiftTab}, {"Up", true, sc::Up},
        {"Down", true, sc::Down},    {"Left", true, sc::Left},     {"Right", true, sc::Right},
        {"Home", true, sc::Home},    {"PgUp", true, sc::PgUp},     {"PgDn", true, sc::PgDn},
        {"Ins", true, sc::Ins},      {"Del", true, sc::Del},       {"Bksp", false, 8},
    };
    for (const Named& k : kNamed) {
        if (k.name == name) {
            if (k.extended)
                kb.PushExtended(k.code);
            else
                kb.PushChar(k.code);
            return;
        }
    }
    throw std::invalid_argument("unknown key name: " + std::string(name));
}

inline void PushKeys(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) PushKey(n);
}

inline void TypeText(std::string_view text) {
    for (char c : text) Keys().PushChar(static_cast<uint8_t>(c));
}

inline uint64_t Beeps() { return platform::Pc().speaker.Count(); }

}  // namespace probe
