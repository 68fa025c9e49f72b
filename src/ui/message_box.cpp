#include "ui/message_box.h"

#include <array>

#include "ui/colours.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace ui {

namespace {

struct BoxKind {
    std::string_view keyRow;      // 38 characters
    std::string_view captionRow;  // 38 characters
    int prompt;                   // 0: the message line is emptied; -1: kept
};

constexpr std::array<BoxKind, 9> kBoxKinds{{
    {"      F2                    F10       ", "   CONTINUE                 QUIT      ", 3},
    {"                  F2                  ", "               CONTINUE               ", 3},
    {"      F2                    F10       ", "   CONTINUE                ABORT      ", 4},
    {"      F2                    F10       ", "     RETRY                 ABORT      ", 29},
    {"     F2          F3           F10     ", "    MAIN      AUXILIARY      ABORT    ", 0},
    {"                  F2                  ", "                 EXIT                 ", 0},
    // The HELP/CONTINUE captions come one blank longer than the row; the
    // trailing blank is left off so the row ends where the others do.
    {"      F1                    F2        ", "     HELP                CONTINUE     ", 0},
    {"      F2                    F10       ", " PROGRAM AGAIN             LEAVE      ", 29},
    // The caller's own message line stays: it says what the choice is.
    {"      F2                    F8        ", " KEEP RADIO'S        WRITE CODEPLUG'S ", -1},
}};

const BoxKind& Kind(int boxType) {
    // Types outside -1..6 are not valid; they get the plain CONTINUE box.
    if (boxType < -1 || boxType > boxtype::KeepOrWrite) boxType = boxtype::Continue;
    return kBoxKinds[static_cast<std::size_t>(boxType + 1)];
}

void WriteCentred(const Str41& line, int row) {
    // The interior is 40 columns wide: a 10-character line starts at 21 - 5 = 16 and ends at 25,
    // with 15 blanks on either side.
    GoTo(21 - static_cast<int>(line.size()) / 2, row);
    Write(line);
}

}  // namespace

bool MessageBoxAccepts(int boxType, uint8_t keyCode) {
    if (boxType < -1 || boxType > boxtype::KeepOrWrite) boxType = boxtype::Continue;
    switch (keyCode) {
        case key::F2: return true;
        case key::F3: return boxType == boxtype::MainAuxAbort;
        case key::F8: return boxType == boxtype::KeepOrWrite;
        case key::F10:
            return boxType != boxtype::Continue && boxType != boxtype::Exit &&
                   boxType != boxtype::KeepOrWrite;
        case key::F1: return boxType == boxtype::HelpContinue;
        default: return false;
    }
}

int MessageBoxInteriorRows(const Str41& line3, const Str41& line4) {
    if (!line4.empty()) return 7;
    return line3.empty() ? 5 : 6;
}

namespace {

void RunMessageBox(Str41 line1, Str41 line2, Str41 line3, Str41 line4, int boxType, int labelSet,
                   int32_t everyHundredths, const std::function<bool()>* retry) {
    const BoxKind& kind = Kind(boxType);
    const int n = MessageBoxInteriorRows(line3, line4);

    const TwoLines savedMessage = messageLines;
    ShowPrompt(kind.prompt);
    ShowStatus(0);
    // Has to come before OpenPopup: it ends by selecting the work window, which OpenPopup then
    // records as the window to return to.
    DrawKeyLabels(labelset::MessageBox);

    OpenPopup(19, 10, 61, n + 12);
    SetColour(colours.highlightColour, 4);
    ClearWindow();
    WriteCentred(line1, 2);
    WriteCentred(line2, 3);
    if (!line3.empty()) WriteCentred(line3, 4);
    if (!line4.empty()) WriteCentred(line4, 5);

    ReverseColour();
    // 38 characters from column 2 end at column 39, one short of the right edge, so neither row
    // wraps or scrolls. The caption row lies below the current window but inside the rectangle
    // OpenPopup saved, so ClosePopup removes it too.
    GoTo(2, n);
    Write(kind.keyRow);
    GoTo(2, n + 1);  // the frame's bottom edge
    Write(kind.captionRow);
    NormalColour();

    for (;;) {
        if (retry) {
            // Started again on every pass, so a refused key also begins a full new wait.
            StartKeyCountdown(everyHundredths);
            ReadKey(lastKeyCode, keymode::MenuTimed);
            if (lastKeyCode == key::TimeOut) {
                // The retry may use the status line; the box stays current.
                const Window box = screen.window;
                const uint8_t attribute = screen.attribute;
                const bool done = (*retry)();
                screen.window = box;
                screen.attribute = attribute;
                if (done) {
                    // Set again because the retry may have changed the shared code, which the
                    // caller and the status test below both rely on.
                    lastKeyCode = key::TimeOut;
                    break;
                }
                continue;
            }
        } else {
            ReadKey(lastKeyCode, keymode::Menu);
        }
        if (MessageBoxAccepts(boxType, lastKeyCode)) break;
        Beep();
        ShowStatus(status::kKeyNotDefined);
    }

    ClosePopup();
    messageLines = savedMessage;
    ShowPrompt(-1);
    if (!retry || lastKeyCode != key::TimeOut) ShowStatus(0);  // a retry that ended it may say so
    DrawKeyLabels(labelSet);
}

}  // namespace

void ShowMessageBox(Str41 line1, Str41 line2, Str41 line3, Str41 line4, int boxType,
                    int labelSet) {
    RunMessageBox(line1, line2, line3, line4, boxType, labelSet, 0, nullptr);
}

void ShowRetryingMessageBox(Str41 line1, Str41 line2, Str41 line3, Str41 line4, int boxType,
                            int labelSet, int32_t everyHundredths, const std::function<bool()>& retry) {
    RunMessageBox(line1, line2, line3, line4, boxType, labelSet, everyHundredths, &retry);
}

void ShowInsufficientMemoryBox(int labelSet) {
    ShowMessageBox("There Is Insufficient Memory", "To Use This Function.", "", "",
                   boxtype::Continue, labelSet);
}

}  // namespace ui
