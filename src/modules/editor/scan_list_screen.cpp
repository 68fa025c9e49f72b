// The scan lists: 34 lists of eight members, each member empty or one of
// the codeplug's modes.  The screen starts at the list of the mode it was
// called for; GOTO / PREVIOUS / NEXT MODE go to the list of another mode.
#include <algorithm>
#include <string>

#include "codeplug/mode_edits.h"
#include "codeplug/records.h"
#include "modules/editor/editor_screens.h"
#include "modules/editor/field_kit.h"
#include "modules/editor/field_screen.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/status_line.h"

namespace editor {

namespace {


int ModeCount() { return std::clamp<int>(Memory().personality.modeCount, 1, codeplug::kMaxModes); }

int ListOfMode(int m, int otherwise) {
    if (m < 1 || m > ModeCount()) return otherwise;
    const int ref = Memory().radioWide.modeExtras[static_cast<std::size_t>(m - 1)].scanListRef;
    return ref >= 1 && ref <= codeplug::kScanLists ? ref : otherwise;
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void ScanListScreen(int labelSet, int mode, int startList) {
    int m = mode >= 1 && mode <= ModeCount() ? mode : 1;
    int list = startList >= 1 && startList <= codeplug::kScanLists ? startList : ListOfMode(mode, 1);
    FieldScreen s;
    s.suffix = ":SCAN LIST";
    s.labelSet = labels::kScanList;
    s.printable = true;
    s.title = [&list] { return "SCAN LIST CONFIGURATION:  LIST " + TwoDigits(list); };
    s.build = [&list, &m](std::vector<Field>& f) {
        Field which;
        which.label = "Scan List > ";
        which.column = 2;
        which.row = 4;
        which.width = 2;
        which.kind = FieldKind::Typed;
        which.prompt = msg::kEnterValue;
        which.help = topic::kScanList;
        which.show = [&list] { return TwoDigits(list); };
        which.apply = [&list](std::string_view text) {
            long v = 0;
            if (!ParseNumber(text, v)) return msg::kNotValidEntry;
            if (v < 1 || v > codeplug::kScanLists) return msg::kValueOutOfRange;
            list = static_cast<int>(v);
            return -1;  // another list is shown; nothing changed
        };
        f.push_back(which);
        m = std::clamp(m, 1, ModeCount());
        f.push_back(ViewField("Mode > ", 30, 4, 2, [&m] { return TwoDigits(m); }));
        f.push_back(ViewField("Mode Scan List Number > ", 44, 4, 2, [&m] {
            return TwoDigits(Memory().radioWide.modeExtras[static_cast<std::size_t>(m - 1)].scanListRef);
        }));
        for (int k = 1; k <= codeplug::kScanMembers; ++k) {
            Field member;
            member.label = "Member " + std::to_string(k) + " > ";
            member.column = 2 + (k - 1) / 4 * 28;
            member.row = 6 + (k - 1) % 4;
            member.width = 2;
            member.kind = FieldKind::Choice;
            member.prompt = msg::kAdjustList;
            member.help = topic::kScanList;
            member.show = [&list, k] {
                const int v = Memory().radioWide.scanLists[static_cast<std::size_t>(list - 1)]
                                                 [static_cast<std::size_t>(k - 1)];
                return v == 0 ? std::string("--") : TwoDigits(v);
            };
            member.step = [&list, k](bool up) {
                const int next = codeplug::StepScanMember(Memory(), list, k, up);
                return codeplug::EditStatus(codeplug::SetScanMember(Memory(), list, k, next));
            };
            f.push_back(member);
        }
        Field add;
        add.label = "Add Mode To List > ";
        add.column = 2;
        add.row = 11;
        add.width = 2;
        add.kind = FieldKind::Typed;
        add.prompt = msg::kEnterMode;
        add.help = topic::kScanList;
        add.show = [] { return std::string(); };
        add.keepCursor = true;
        add.apply = [&list](std::string_view text) {
            long v = 0;
            if (!ParseNumber(text, v)) return msg::kNotValidEntry;
            return codeplug::EditStatus(
                codeplug::AddScanMember(Memory(), list, static_cast<int>(std::min<long>(v, 999))));
        };
        f.push_back(add);
        f.push_back(ViewField("-- Is An Empty Member.  F7 Empties The Whole List.", 2, 13, 1,
                              [] { return std::string(); }));
    };
    s.onKey = [&list, &m](uint8_t key) {
        switch (key) {
            case ui::key::F2:
                GoToNumber("Go To Mode > ", msg::kEnterMode, ModeCount(), msg::kNotValidMode, m);
                list = ListOfMode(m, list);
                return true;
            case ui::key::F3:
                m = m > 1 ? m - 1 : ModeCount();
                list = ListOfMode(m, list);
                return true;
            case ui::key::F4:
                m = m < ModeCount() ? m + 1 : 1;
                list = ListOfMode(m, list);
                return true;
            case ui::key::F7: {
                bool any = false;
                for (uint16_t v : Memory().radioWide.scanLists[static_cast<std::size_t>(list - 1)])
                    any = any || v != 0;
                if (any && !AskFirst("Empty SCAN LIST " + TwoDigits(list) + "?",
                                     "All Its Members Are Taken Out."))
                    return true;
                codeplug::EraseScanList(Memory(), list);
                if (any) MarkModified();
                return true;
            }
            default: return false;
        }
    };
    RunFieldScreen(s, labelSet);
}

}  // namespace editor
