// The list of changes: every field that differs from the codeplug as it
// was read or got, with its old and its new value, mode by mode, scrolled
// like the channel grid; F5 prints the whole list.
#include <algorithm>
#include <cstdio>
#include <string>

#include "codeplug/changes.h"
#include "help_screens/help.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "modules/editor/field_screen.h"
#include "modules/editor/history.h"
#include "modules/editor/scrolling_list.h"
#include "print/printer_output.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace editor {

namespace {

using codeplug::FieldChange;

constexpr int kHeadingRow = 4;
constexpr int kFirstRow = 5;
// The rows on the screen, window rows 5 to 14, and also the step of PgUp and PgDn.
constexpr int kRows = 10;

constexpr std::string_view kHeading =
    "WHERE         FIELD               WAS                  NOW";
constexpr std::string_view kNoChanges = "No Changes Since The Codeplug Was Read Or Got.";

// The widths 13, 19 and 20, each with a blank after it, put the texts under the words of kHeading.
// They pad but do not cut, so a long old value pushes the new one to the right. Change the widths
// and the heading together.
std::string Line(const FieldChange& c) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-13s %-19s %-20s %s", c.where.c_str(), c.what.c_str(),
                  c.before.empty() ? "-" : c.before.c_str(), c.after.empty() ? "-" : c.after.c_str());
    return buf;
}

// What one list of changes is about: its title (the count after it), the
// heading of its columns, the line when it is empty and the title of its
// printout.
struct ListKind {
    std::string title;
    std::string_view heading;
    std::string_view empty;
    std::string_view printTitle;
};

void Print(const std::vector<FieldChange>& changes, const ListKind& kind) {
    std::vector<std::string> lines;
    for (const FieldChange& c : changes) lines.push_back(Line(c));
    print::PrintListing(kind.printTitle, kind.heading, lines, kind.empty, labels::kChanges);
}

// What differs from the codeplug as it was read or got (nothing before the
// editor has seen one).
std::vector<FieldChange> ChangesSinceStart() {
    const codeplug::Codeplug* start = history().Start();
    return start ? codeplug::ListChanges(*start, Memory()) : std::vector<FieldChange>{};
}

// The list, scrolled like the channel grid; F5 prints it whole.
void ShowChangeList(const std::vector<FieldChange>& changes, const ListKind& kind, int labelSet) {
    const int n = static_cast<int>(changes.size());
    int top = 1;
    ScrollingList list(top, n, kRows);
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":CHANGES", labels::kChanges);
    bool statusShown = false;
    while (ui::lastKeyCode != ui::key::Leave) {
        list.KeepInView();
        ui::SelectWindow(ui::win::Work);
        ui::NormalColour();
        ui::ClearWindow();
        DrawTitle(kind.title + std::to_string(n));
        ui::GoTo(2, kHeadingRow);
        ui::Write(kind.heading);
        if (n == 0) {
            ui::GoTo(2, kFirstRow);
            ui::Write(kind.empty);
        }
        for (int r = 0; r < kRows && top + r <= n; ++r) {
            std::string text = Line(changes[static_cast<std::size_t>(top + r - 1)]);
            text.resize(76, ' ');
            ui::GoTo(2, kFirstRow + r);
            ui::Write(text);
        }
        ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
        uint8_t key = ui::key::Neutral;
        ui::ReadKey(key, ui::keymode::Menu);
        ui::lastKeyCode = key;
        if (!statusShown) ui::ShowStatus(0);
        statusShown = false;
        if (list.Move(key)) continue;
        switch (key) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(topic::kChanges, labels::kChanges); break;
            case ui::key::F5:
                Print(changes, kind);
                statusShown = true;
                break;
            case ui::key::F10:
            case ui::key::Esc: ui::LeaveScreen(); break;
            default:
                ui::ShowStatus(ui::status::kKeyNotDefined);
                ui::Beep();
                statusShown = true;
                break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace

void ChangesScreen(int labelSet) {
    history().Follow();
    static const ListKind kSinceRead{"CHANGES SINCE READ OR GET:  ", kHeading, kNoChanges, "CODEPLUG CHANGES"};
    ShowChangeList(ChangesSinceStart(), kSinceRead, labelSet);
}

void CompareWithRadio(const codeplug::Codeplug* radio, int labelSet, int* differences) {
    // The radio's value where the list says what was, the one in memory
    // where it says what is now: PROGRAM would turn the one into the other.
    const std::vector<FieldChange> changes = codeplug::ListChanges(*radio, Memory());
    if (differences) *differences = static_cast<int>(changes.size());
    if (changes.empty()) return;
    static constexpr std::string_view kAgainstHeading =
        "WHERE         FIELD               RADIO                MEMORY";
    // Both serial numbers, so that a radio of another serial number shows
    // as such.
    const ListKind kind{"RADIO " + std::string(radio->personality.serial.view()) + " AGAINST MEMORY " +
                            std::string(Memory().personality.serial.view()) + ":  ",
                        kAgainstHeading, "Radio Matches The Codeplug.", "RADIO AGAINST CODEPLUG IN MEMORY"};
    const int activity = ui::context.activity;
    ui::SetActivity(ui::activity::ChangeView);
    ShowChangeList(changes, kind, labelSet);
    ui::SetActivity(activity);
}

void ReviewChanges(int operation, int labelSet, uint8_t* goOn) {
    if (goOn) *goOn = 1;
    history().Follow();
    const std::size_t n = ChangesSinceStart().size();
    if (n == 0) return;
    const std::string what = operation == 0 ? "PROGRAM" : "SAVE";
    const std::string count = n == 1 ? "1 Field Differs" : std::to_string(n) + " Fields Differ";
    ui::ShowMessageBox(Str41(count + " From The Codeplug"), "As It Was Read Or Got.",
                       Str41("F2 Lists Them Before The " + what + "."), "",
                       ui::boxtype::ContinueAbort, labelSet);
    if (ui::lastKeyCode != ui::key::F2) {
        if (goOn) *goOn = 0;
        return;
    }
    // The list's key captions are CHANGE/VIEW's.
    const int activity = ui::context.activity;
    ui::SetActivity(ui::activity::ChangeView);
    ChangesScreen(labelSet);
    ui::SetActivity(activity);
    ui::ShowMessageBox(operation == 0 ? "Press F2 To PROGRAM The Radio" : "Press F2 To SAVE The Codeplug",
                       "With These Changes.", "", "", ui::boxtype::ContinueAbort, labelSet);
    if (ui::lastKeyCode != ui::key::F2 && goOn) *goOn = 0;
}

}  // namespace editor
