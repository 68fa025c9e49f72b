// The archive file list on the printer, and the small screen on which the
// print menu lets the archive folder be chosen first.
#include "archive_screens/archive_list.h"

#include <new>
#include <string>

#include "archive_screens/archive_screens.h"
#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "print/printer_output.h"
#include "settings/settings.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace archive {

namespace {

constexpr int kOwnLabelSet = 6;
using ui::prompt::kEnterPathName;
using ui::status::kNotValidEntry;
using settings::kPathLength;
constexpr int kPathRow = 8;

void PathLine(const Str65& path) {
    ui::NormalColour();
    ui::GoTo(1, kPathRow);
    ui::Write("Archive Path: ");
    ui::HighlightColour();
    Str65 shown = path;
    shown.Resize(kPathLength, ' ');
    ui::Write(shown.view());
    ui::NormalColour();
}

// Opens the index of the working path, asking for another path until one
// opens.  False when the path entry was left with F10 or Esc.
bool OpenForList(Str65& path, bool ask, int& lastRecord) {
    PathLine(path);
    for (;;) {
        if (ask) {
            ui::ShowPrompt(kEnterPathName);
            ui::Str79 text = path;
            uint8_t key = ui::key::Neutral;
            ui::EditLine(text, true, true, true, kPathLength, 15, kPathRow, key);
            path = text.view().substr(0, kPathLength);
            ui::ShowPrompt(0);
            if (key == ui::key::F10 || key == ui::key::Esc) {
                ui::lastKeyCode = ui::key::Leave;
                return false;
            }
            if (key != ui::key::Enter) continue;
        }
        ui::ShowStatus(0);
        int32_t last = -1;
        PString<80> indexPath;
        const int status = OpenArchive(PString<64>(path.view()), kIndexFileName, last, indexPath);
        if (status == indexstatus::kOpen || status == indexstatus::kEmpty) {
            lastRecord = last;
            break;
        }
        ui::Beep();
        ask = true;
    }
    PathLine(path);
    return true;
}

// A field as the printer gets it: control characters (a damaged index can
// hold any byte) would move the paper, so they print as ".".
std::string Printable(std::string_view field) {
    std::string s(field);
    for (char& c : s) {
        const auto b = static_cast<uint8_t>(c);
        c = static_cast<char>(b < 0x20 || b == 0x7F ? '.' : print::PrinterChar(b));
    }
    return s;
}

void PrintList(const Str65& path, int lastRecord, IndexPage& page, int labelSet) {
    using namespace print;
    if (BeginPrint()) {
        const int pages = lastRecord / kPageEntries + 1;
        int32_t pageStart = 0;
        for (int number = 1; number <= pages; ++number, pageStart += kPageEntries) {
            const int entries = printState.printResult == kPrintOk ? ReadIndexPage(pageStart, page) : 0;
            PrintPageHeader(false, "", "ARCHIVE FILE LIST");
            std::string pathLine = "Archive Path: ";
            pathLine += Printable(path.view());
            PrintText(pathLine);
            PrintNewLines(2);
            PrintText("SERIAL #");
            PrintTab(22);
            PrintText("MODEL #");
            PrintTab(42);
            PrintText("CUSTOMER");
            PrintTab(62);
            PrintText("DATE");
            PrintNewLines(1);
            PrintRepeat(8, '-');
            PrintTab(22);
            PrintRepeat(7, '-');
            PrintTab(42);
            PrintRepeat(8, '-');
            PrintTab(62);
            PrintRepeat(4, '-');
            PrintNewLines(1);
            for (int k = 0; k < entries && printState.printResult == kPrintOk; ++k) {
                const IndexEntry entry = page.Entry(k);
                PrintText(Printable(entry.serial.view()));
                PrintTab(22);
                PrintText(Printable(entry.model.view()));
                PrintTab(42);
                PrintText(Printable(entry.customer.view()));
                PrintTab(62);
                PrintText(Printable(entry.date.view()));
                PrintNewLines(1);
            }
            PrintPageFooter(number, pages);
        }
    }
    EndPrint(labelSet);
}

}  // namespace

void PrintArchiveList(int labelSet, int lastRecord) {
    uint8_t* block = ui::AllocateBlock(kPageBufferBytes);
    if (!block) {
        ShowNoMemory(labelSet);
        return;
    }
    IndexPage* page = new (block) IndexPage;
    Str65 path = settings::settings.archivePath;  // changes here stay on this screen
    bool printFlag = true;
    const bool choose = lastRecord < 0;
    Str41 savedPath;

    if (choose) {
        ui::EnterScreenContext(savedPath, ":ARCHIVE FILE", kOwnLabelSet);
        if (!OpenForList(path, false, lastRecord)) printFlag = false;
        while (ui::lastKeyCode != ui::key::Leave) {
            uint8_t key = ui::key::Neutral;
            ui::ReadKey(key, ui::keymode::Menu);
            ui::lastKeyCode = key;
            switch (key) {
                case ui::key::F2:
                    CloseIndex();
                    if (!OpenForList(path, true, lastRecord)) printFlag = false;
                    break;
                case ui::key::F5:
                    ui::lastKeyCode = ui::key::Leave;
                    break;
                case ui::key::F10:
                case ui::key::Esc:
                    printFlag = false;
                    ui::LeaveScreen();
                    break;
                default:
                    ui::ShowStatus(kNotValidEntry);
                    ui::Beep();
                    break;
            }
        }
    }

    if (printFlag) PrintList(path, lastRecord, *page, labelSet);

    if (choose) {
        CloseIndex();
        ui::LeaveScreenContext(savedPath, labelSet);
        // Leaving the screen emptied the status line: the job's outcome
        // is shown again for the print menu.
        if (printFlag) print::ShowPrintOutcome();
    }
    if (!ui::FreeBlock(block)) ui::Beep();
}

}  // namespace archive
