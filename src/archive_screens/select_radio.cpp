// Choosing a radio from the archive: the serial numbers of the index, 40 to
// a page in five columns of eight, the highlighted radio's details, paging,
// a serial number typed in or read from the radio.
#include <new>
#include <string>

#include "archive_screens/archive_list.h"
#include "archive_screens/archive_screens.h"
#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "codeplug_screens/radio_error_box.h"
#include "help_screens/help.h"
#include "serial/radio_services.h"
#include "settings/settings.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace archive {

namespace {

constexpr int kLabelSet = 4;
constexpr int kItemCount = 43;
constexpr int kFirstSlot = 4;
using ui::prompt::kEnterPathName;
using ui::prompt::kEnterSerial;
using ui::prompt::kSelectFunctionKey;
using ui::status::kArchiveFileNotFound;
using ui::status::kNotValidEntry;
using settings::kPathLength;
constexpr int kWorkWidth = 78;

struct Screen {
    PString<12>& fileName;
    PString<12> kept;
    PString<10>* serial;  // the chosen radio's serial number, when the caller wants it
    PString<16>* model = nullptr;  // and its record's model number
    std::string_view indexName;
    ui::FieldList items;
    IndexPage* page = nullptr;
    int32_t pageStart = 0;
    int32_t lastRecord = -1;
    int entriesOnPage = 0;
    int current = kFirstSlot;
};

void PathLine() {
    ui::NormalColour();
    ui::GoTo(1, 1);
    ui::Write("Archive Path: ");
    ui::HighlightColour();
    Str65 shown = settings::settings.archivePath;
    shown.Resize(kPathLength, ' ');
    ui::Write(shown.view());
    ui::NormalColour();
}

void SetUpItems(Screen& s) {
    static constexpr const char* kDetailLabels[3] = {"Model #:  ", "Customer:  ", "Date:  "};
    static constexpr int kDetailColumns[3] = {2, 30, 60};
    for (int i = 0; i < kItemCount; ++i) {
        ui::FieldRecord& f = s.items[static_cast<std::size_t>(i)];
        f = ui::FieldRecord{};
        if (i < 3) {
            f.label = kDetailLabels[i];
            f.column = static_cast<int16_t>(kDetailColumns[i]);
            f.row = 5;
            f.kind = 1;  // shown, never selected
        } else {
            const int k = i - 2;  // slot 1..40
            f.column = static_cast<int16_t>(4 + 15 * ((k - 1) / 8));
            f.row = static_cast<int16_t>(7 + (k - 1) % 8);
            f.value = "Temp S/N";
            f.kind = ui::fieldkind::Selectable;
            f.prompt = kSelectFunctionKey;
        }
    }
}

// Whole rows of the work area blanked; its last row too, whose last cell
// must not wrap the cursor and scroll the screen.
void BlankRows(int first, int last) {
    ui::NormalColour();
    const std::string blanks(kWorkWidth, ' ');
    for (int row = first; row <= last; ++row) {
        ui::GoTo(1, row);
        ui::WriteNoScroll(blanks);
    }
}

// The detail values and the serial-number area blanked.
void BlankPage() {
    BlankRows(5, 5);
    BlankRows(7, 15);
}

void ShowDetails(Screen& s) {
    const int index = s.current - kFirstSlot;
    const bool any = index >= 0 && index < s.entriesOnPage;
    // No radio in that slot: the details are blank.
    const IndexEntry entry = any ? s.page->Entry(index) : IndexEntry{};
    s.items[0].value = Str17(entry.model);
    s.items[1].value = Str17(entry.customer);
    s.items[2].value = Str17(entry.date);
    BlankRows(5, 5);
    ui::DrawFields(s.items, 1, 3, false);
}

void LoadPage(Screen& s) {
    s.entriesOnPage = ReadIndexPage(s.pageStart, *s.page);
    int page = s.pageStart / kPageEntries + 1;
    int pages = s.lastRecord / kPageEntries + 1;
    // A page that starts after record 0 but before record 40 leaves records
    // before it: it counts as a page of its own.
    if (s.pageStart >= 1 && s.pageStart <= 39) {
        ++page;
        ++pages;
    }
    if (pages > 1) {
        help::ShowPageIndicator(page, pages);
    } else {
        ui::ShowScreenPath();
        ui::SelectWindow(ui::win::Work);
    }
}

void DrawPage(Screen& s) {
    for (int k = 0; k < s.entriesOnPage; ++k) s.items[static_cast<std::size_t>(3 + k)].value = s.page->Serial(k);
    s.current = kFirstSlot;
    BlankRows(7, 15);
    ShowDetails(s);
    ui::DrawFields(s.items, kFirstSlot, s.entriesOnPage + 3, false);
}

void LoadAndDraw(Screen& s) {
    LoadPage(s);
    DrawPage(s);
}

// Opens the archive of the archive path, asking for another path until an
// index with records opens.  False when the user left (last key code 6).
bool OpenArchiveScreen(Screen& s, bool ask) {
    PathLine();
    for (;;) {
        if (ask) {
            ui::ShowPrompt(kEnterPathName);
            ui::Str79 text = settings::settings.archivePath;
            uint8_t key = ui::key::Neutral;
            ui::EditLine(text, true, true, true, kPathLength, 15, 1, key);
            settings::settings.archivePath = text.view().substr(0, kPathLength);
            ui::ShowPrompt(0);
            ui::lastKeyCode = key;
            if (key == ui::key::F1 || key == ui::key::ShiftF1) {
                help::ShowHelp(help::topic::SelectRadioPath, kLabelSet);
                continue;
            }
            if (key == ui::key::F10) {
                s.fileName = s.kept;
                ui::lastKeyCode = ui::key::Leave;
                return false;
            }
            if (key == ui::key::Esc) {
                s.fileName = s.kept;
                ui::LeaveScreen();
                return false;
            }
            if (key != ui::key::Enter) continue;
        }
        ui::ShowStatus(0);
        PString<80> indexPath;
        const int status = OpenArchive(settings::settings.archivePath, s.indexName, s.lastRecord, indexPath);
        if (status == indexstatus::kOpen) {
            // Listed as it stands, so the technician sees what is there.
            if (indexState.damaged) ShowDamaged(kLabelSet);
            s.pageStart = 0;
            LoadAndDraw(s);
            break;
        }
        if (status == indexstatus::kEmpty) {
            BlankPage();
            ui::ShowStatusText("Empty Archive File", "");
        }
        ui::Beep();
        ask = true;
    }
    PathLine();
    ui::ShowPrompt(kSelectFunctionKey);
    return true;
}

// Looks the serial number up and, when the index has it, starts the page
// at that radio.  A number read from the radio (`fromRadio`) is named
// under "Archive File Not Found.": the technician has not seen it.
void ShowSerial(Screen& s, std::string_view serialNumber, bool fromRadio = false) {
    int32_t record = 0;
    PString<12> name;
    if (FindSerial(serialNumber, record, name) == 0) {
        s.fileName = name;
        if (s.serial) *s.serial = serialNumber.substr(0, 10);
        s.pageStart = record;
        LoadAndDraw(s);
    } else {
        ui::ShowStatus(kArchiveFileNotFound);
        if (fromRadio) {
            std::string shown(serialNumber);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            ui::ShowStatusText(ui::statusLines.line1, Str41("Radio Serial Number: " + shown));
        }
        ui::Delay(250);
    }
}

void HandleKey(Screen& s, uint8_t key, bool fromSerialEntry);

void EnterSerial(Screen& s) {
    for (;;) {
        ui::ShowPrompt(kEnterSerial);
        ui::Str79 text;
        uint8_t key = ui::key::Neutral;
        ui::EditLine(text, true, true, true, 10, 34, 15, key);
        ui::lastKeyCode = key;
        if (key == ui::key::F1 || key == ui::key::ShiftF1) {
            help::ShowHelp(help::topic::SelectRadioSerial, kLabelSet);
            continue;
        }
        if (key == ui::key::Enter) {
            PString<10> typed(text.view());
            typed.Resize(10, ' ');
            ShowSerial(s, typed.view());
        } else {
            HandleKey(s, key, true);
        }
        break;
    }
    ui::NormalColour();
    ui::GoTo(34, 15);
    for (int k = 0; k < 10; ++k) ui::WriteChar(' ');
    if (ui::lastKeyCode != ui::key::Leave) ui::ShowPrompt(kSelectFunctionKey);
}

void ReadSerialFromRadio(Screen& s) {
    PString<12> serialNumber;
    serial::ReadRadioSerial(serialNumber);
    const uint16_t status = serial::services.busStatus;
    // The radio goes back to normal operation; it is not to be left in
    // service mode by a look-up.
    serial::DisconnectBus();
    if (status != 0) {
        // A radio that did not answer is a bus failure, shown as READ
        // shows one (the bus status by its number), never as a radio the
        // archive lacks: no serial number was read to look for.
        codeplug::ReportRadioError(status, kLabelSet);
        ui::ShowPrompt(kSelectFunctionKey);
        return;
    }
    ShowSerial(s, serialNumber.view(), true);
}

void HandleKey(Screen& s, uint8_t key, bool fromSerialEntry) {
    const int lastSlot = s.entriesOnPage + 3;
    switch (key) {
        case ui::key::Enter:
        case ui::key::Tab:
            s.current = s.current >= lastSlot ? kFirstSlot : s.current + 1;
            ShowDetails(s);
            break;
        case ui::key::ShiftTab:
            s.current = s.current <= kFirstSlot ? std::max(kFirstSlot, lastSlot) : s.current - 1;
            ShowDetails(s);
            break;
        case ui::key::Home:
            s.current = kFirstSlot;
            ShowDetails(s);
            break;
        case ui::key::PgUp:
            if (s.pageStart + kPageEntries <= s.lastRecord) {
                s.pageStart += kPageEntries;
                LoadAndDraw(s);
            } else {
                ui::Beep();
            }
            break;
        case ui::key::PgDn:
            if (s.pageStart == 0) {
                ui::Beep();
            } else {
                s.pageStart = std::max(0, s.pageStart - kPageEntries);
                LoadAndDraw(s);
            }
            break;
        case ui::key::F1:
        case ui::key::ShiftF1:
            help::ShowHelp(help::topic::SelectRadio, kLabelSet);
            break;
        case ui::key::F2:
            BlankPage();
            CloseIndex();
            if (OpenArchiveScreen(s, true)) ui::ShowPrompt(kSelectFunctionKey);
            break;
        case ui::key::F5:
            PrintArchiveList(kLabelSet, s.lastRecord);
            break;
        case ui::key::F6:
            EnterSerial(s);
            break;
        case ui::key::F7:
            ReadSerialFromRadio(s);
            break;
        case ui::key::F8:
            if (fromSerialEntry) {
                ui::ShowStatus(kNotValidEntry);
                ui::Beep();
                break;
            }
            if (s.current - kFirstSlot < s.entriesOnPage &&
                ReadRecordFileName(s.pageStart + (s.current - kFirstSlot), s.fileName) == 0) {
                if (s.serial) *s.serial = s.page->Serial(s.current - kFirstSlot);
                if (s.model) *s.model = s.page->Entry(s.current - kFirstSlot).model;
                ui::lastKeyCode = ui::key::Leave;
            } else
                ui::Beep();
            break;
        case ui::key::F10:
        case ui::key::Esc:
            s.fileName = s.kept;
            ui::lastKeyCode = key;
            ui::LeaveScreen();
            break;
        case ui::key::Up:
        case ui::key::Down:
            ui::Beep();
            break;
        default:
            ui::ShowStatus(kNotValidEntry);
            ui::Beep();
            break;
    }
}

}  // namespace

void ShowNoMemory(int labelSet) {
    ui::ShowMessageBox("You Do Not Have Enough Memory", "To Run This Application", "", "", 0, labelSet);
}

void SelectRadioFromArchive(PString<12>& fileName, std::string_view indexName, PString<10>* serial,
                            PString<16>* model) {
    Screen s{fileName, fileName, serial, model, indexName, {}};
    ui::NormalColour();
    ui::GoTo(30, 3);
    ui::Write("RADIO SERIAL NUMBERS");
    ui::GoTo(30, 4);
    for (int k = 0; k < 20; ++k) ui::WriteChar(0xC4);

    uint8_t* itemBlock = ui::AllocateBlock(kItemCount * sizeof(ui::FieldRecord));
    uint8_t* pageBlock = itemBlock ? ui::AllocateBlock(kPageBufferBytes) : nullptr;
    if (!itemBlock || !pageBlock) {
        if (itemBlock && !ui::FreeBlock(itemBlock)) ui::Beep();
        ShowNoMemory(kLabelSet);
        return;
    }
    auto* items = new (itemBlock) ui::FieldRecord[kItemCount];
    s.items = ui::FieldList(items, kItemCount);
    s.page = new (pageBlock) IndexPage;
    SetUpItems(s);

    if (OpenArchiveScreen(s, false)) {
        while (ui::lastKeyCode != ui::key::Leave) {
            Str17 copy;
            uint8_t key = ui::key::Neutral;
            ui::EditField(s.items, s.current, key, copy);
            ui::lastKeyCode = key;
            ui::DrawFields(s.items, s.current, s.current, false);
            ui::ShowStatus(0);
            HandleKey(s, key, false);
        }
    }

    CloseIndex();
    if (!ui::FreeBlock(pageBlock)) ui::Beep();
    if (!ui::FreeBlock(itemBlock)) ui::Beep();
}

}  // namespace archive
