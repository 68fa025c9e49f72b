// Saving to the archive and its backup: the index of the target folder made
// ready (created on request, room on the disk checked, the radio looked
// up), an optional customer ID, and the radio's record updated or added.
// The SAVE flow writes the data file itself afterwards.
#include <cctype>
#include <string>

#include "archive/archive_screens.h"
#include "archive/data_file.h"
#include "archive/dbf_index.h"
#include "codeplug/records.h"
#include "help/help.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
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

PString<15> customerId;

namespace {

constexpr int kSaveLabelSet = 7;
constexpr int kBackupLabelSet = 8;
constexpr int kSelectFunctionKey = 1;
constexpr int kEnterPathName = 13;
constexpr int kEnterCustomer = 57;
constexpr int kNotAValidEntry = 20;
constexpr int kArchiveFileNotFound = 28;
constexpr int kSerialNotInArchive = 29;
constexpr int kSerialInArchive = 30;
constexpr int kArchiveUpdated = 31;
constexpr int kArchiveNotUpdated = 32;
using shell::kPathLength;
constexpr int kSpaceMargin = 60;  // bytes beyond the image the index may need

struct SaveScreen {
    int pass = kSavePass;
    uint16_t imageSize = 0;
    PString<12>& fileName;
    PString<12> kept;
    std::string_view indexName;
    Str65 working;
    PString<10> serialNumber;
    PString<16> modelNumber;
    bool ready = false;
    int32_t record = -1;
    // The codeplug image to keep, or null when the caller writes the data
    // file itself.
    const uint8_t* image = nullptr;
};

void PathLine(const SaveScreen& s) {
    ui::NormalColour();
    ui::GoTo(1, 1);
    ui::Write(s.pass == kSavePass ? "Archive Path: " : "Backup  Path: ");
    ui::HighlightColour();
    Str65 shown = s.working;
    shown.Resize(kPathLength, ' ');
    ui::Write(shown.view());
    ui::NormalColour();
}

void WriteAt(int col, int row, std::string_view text) {
    ui::GoTo(col, row);
    ui::Write(text);
}

void Rule(int col, int row, int length) {
    ui::GoTo(col, row);
    for (int k = 0; k < length; ++k) ui::WriteChar(0xC4);
}

bool EnoughSpace(const SaveScreen& s) {
    uint32_t free = 0;
    if (FreeDiskSpace(DriveOfPath(s.working.view()), free) != 0) {
        ui::ShowStatusText("Drive Not Ready:", "  Enter New Path OR Insert New Disk");
        return false;
    }
    if (free < static_cast<uint32_t>(s.imageSize) + kSpaceMargin) {
        ui::ShowStatusText("Insufficient Disk Space:", "  Enter New Path OR Insert New Disk");
        return false;
    }
    return true;
}

// True when the user agreed to create the missing index.
bool AskToCreate(int labelSet) {
    ui::ShowMessageBox("Archive File Does NOT exist", "Continue to Create New File", "Exit to Abort", "",
                       ui::boxtype::ContinueAbort, labelSet);
    return ui::lastKeyCode == ui::key::F2;
}

int OwnLabelSet(const SaveScreen& s) { return s.pass == kSavePass ? kSaveLabelSet : kBackupLabelSet; }

// Opens the index of the working folder; s.ready tells whether it is open,
// has room and has been searched for the radio.  The whole screen ends
// (last key code 6) when the path entry is left with F10 or Esc.
void OpenIndexForSave(SaveScreen& s, bool ask) {
    s.ready = false;
    PathLine(s);
    for (;;) {
        const Str65 keptPath = s.working;
        if (ask) {
            ui::ShowPrompt(kEnterPathName);
            ui::Str79 text = s.working;
            uint8_t key = ui::key::Neutral;
            ui::EditLine(text, true, true, true, kPathLength, 15, 1, key);
            s.working = text.view().substr(0, kPathLength);
            ui::ShowPrompt(0);
            if (key == ui::key::F1 || key == ui::key::ShiftF1) {
                help::ShowHelp(s.pass == kSavePass ? 3701 : 3711, OwnLabelSet(s));
                continue;
            }
            if (key == ui::key::F10 || key == ui::key::Esc) {
                s.fileName = s.kept;
                ui::lastKeyCode = key;
                ui::LeaveScreen();
                return;
            }
            if (key != ui::key::Enter) continue;
        }
        ui::ShowStatus(0);
        int32_t last = -1;
        PString<80> indexPath;
        const int status = OpenArchive(PString<64>(s.working.view()), s.indexName, last, indexPath);
        if (status == indexstatus::kNotOpened) {
            if (!AskToCreate(OwnLabelSet(s))) {
                s.working = keptPath;
                PathLine(s);
                ask = true;
                continue;
            }
            if (CreateIndex(indexPath.view()) != 0) {
                ui::statusLines.line2 = "Error occurred in creation";
                ui::ShowStatus(true, true, -1);
            }
            ask = false;
            continue;
        }
        if (status == indexstatus::kBadPath || status == indexstatus::kInvalid) {
            ui::Beep();
            ask = true;
            continue;
        }
        if (!EnoughSpace(s)) {
            CloseIndex();
            ui::Beep();
            ask = true;
            continue;
        }
        break;
    }
    PathLine(s);
    s.ready = true;
    // The backup record carries the customer ID of the save just made, not
    // whatever the backup disk held for the radio before.
    const bool takeCustomer = s.pass == kSavePass;
    PString<12> name;
    if (FindSerial(s.serialNumber.view(), s.record, name) == 0) {
        s.fileName = name;
        ui::ShowStatus(kSerialInArchive);
        ui::Delay(500);
        if (takeCustomer && ReadRecordCustomer(s.record, customerId) != 0) customerId.Clear();
    } else {
        s.record = -1;
        ui::ShowStatus(kSerialNotInArchive);
        ui::Delay(500);
        if (takeCustomer) customerId.Clear();
    }
}

// The data file goes to disk before the index record that names it, so a
// save cut short anywhere (a crash, a full disk, a pulled drive) never
// leaves a record whose file is not there: at worst a complete file that no
// new record names yet.  False when the file could not be written; the
// index is then left alone.
bool WriteTheDataFile(SaveScreen& s) {
    if (!s.image) return true;
    int32_t record = -1;
    PString<12> name;
    if (FindSerial(s.serialNumber.view(), record, name) != 0) name = DataFileName(s.serialNumber.view());
    if (!IsPlainDosName(name.view())) {
        ShowBadFileName(name, OwnLabelSet(s));
        return false;
    }
    const PathText path = DataFilePath(s.working.view(), name.view());
    const int result = WriteDataFile(s.image, path, s.imageSize, s.pass == kSavePass);
    if (result != writeresult::kWritten) {
        ShowNotWritten(name, result, OwnLabelSet(s));
        return false;
    }
    return true;
}

void RecordTheSave(SaveScreen& s) {
    if (!WriteTheDataFile(s)) {
        s.fileName = s.kept;
        return;
    }
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ui::GetDateAndTime(year, month, day, hour, minute, second);
    const std::string yyyy = ui::NumberText(1900 + year, 4, '0').str();
    const std::string mm = ui::NumberText(month, 2, '0').str();
    const std::string dd = ui::NumberText(day, 2, '0').str();
    PString<15> customer = customerId;
    customer.Resize(15, ' ');

    // Held from the look-up to the new count, so that two benches saving
    // into one folder at the same moment both land, each once.
    const bool locked = LockIndex() == 0;
    int32_t record = -1;
    PString<12> name;
    if (FindSerial(s.serialNumber.view(), record, name) == 0) {
        ui::ShowStatusText(ui::statusLines.line1, "File already exists");
        ui::Delay(500);
        if (UpdateRecord(record, s.modelNumber.view(), yyyy + mm + dd, customer.view()) == 0)
            ui::ShowStatus(kArchiveUpdated);
        else
            ui::ShowStatus(true, true, kArchiveNotUpdated);
        ui::Delay(500);
        s.fileName = name;
    } else {
        ui::ShowStatus(kArchiveFileNotFound);
        ui::Delay(500);
        IndexEntry entry;
        entry.serial = s.serialNumber;
        entry.model = s.modelNumber;
        entry.fileName = s.fileName;
        entry.date = mm + "-" + dd + "-" + yyyy;
        entry.customer = customer;
        if (AppendRecord(entry) == 0) {
            ui::ShowStatus(kArchiveUpdated);
            ui::Delay(500);
            s.fileName = entry.fileName;
        } else {
            ui::ShowStatus(true, false, kArchiveNotUpdated);
            ui::Delay(500);
        }
    }
    if (locked) UnlockIndex();
}

}  // namespace

int DriveOfPath(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        return std::toupper(static_cast<unsigned char>(path[0])) - 'A' + 1;
    return 0;
}

int FreeDiskSpace(int drive, uint32_t& freeBytes) {
    freeBytes = 0;
    auto& fs = platform::Pc().fs;
    if (!fs) return 1;
    const auto bytes = fs->FreeBytes(drive);
    if (!bytes) return 1;
    freeBytes = *bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(*bytes);
    return 0;
}

bool IsFixedDisk(int drive) {
    auto& fs = platform::Pc().fs;
    if (!fs) return false;
    const auto media = fs->MediaDescriptor(drive);
    return media && *media == 0xF8;
}

void ShowBadFileName(const PString<12>& fileName, int labelSet) {
    ui::ShowMessageBox("Archive Record Names A Bad File:", fileName.view(), ui::kOperationWasAborted,
                       "Consult Manual.", ui::boxtype::Continue, labelSet);
}

void ShowNotWritten(const PString<12>& fileName, int result, int labelSet) {
    std::string_view name = fileName.view();
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string line = "File ";
    line += name;
    line += " was not saved.";
    const char* why = result == writeresult::kBusy ? "Archive In Use By Another PC."
                      : result == writeresult::kNotCreated ? "File Could Not Be Created."
                                                           : "Disk Write Failed.";
    ui::ShowMessageBox(Str41(line), why, "The Archive Keeps Its Old Copy.", "", ui::boxtype::Continue,
                       labelSet);
}

void SaveToArchive(int pass, uint16_t imageSize, PString<12>& fileName, std::string_view indexName,
                   const uint8_t* image) {
    SaveScreen s{pass, imageSize, fileName, fileName, indexName, {}, {}, {}, false, -1, image};
    s.serialNumber = codeplug::personality.serial.view();
    s.serialNumber.Resize(10, ' ');
    s.modelNumber = codeplug::personality.model.view();
    s.modelNumber.Resize(16, ' ');
    Str41 savedPath;

    if (pass == kSavePass) {
        customerId = "               ";
        s.working = shell::settings.archivePath;
        ui::NormalColour();
        WriteAt(22, 3, "SAVE CODEPLUG DATA TO ARCHIVE FILE");
        Rule(22, 4, 34);
        WriteAt(25, 6, std::string("Model #:      ") + s.modelNumber.str());
        WriteAt(25, 7, std::string("Serial #:     ") + s.serialNumber.str());
        OpenIndexForSave(s, false);
        ui::NormalColour();
        WriteAt(25, 8, "Customer ID:  ");
    } else {
        s.working = shell::settings.backupPath;
        ui::EnterScreenContext(savedPath, ":BACKUP", kBackupLabelSet);
        ui::ShowPrompt(kSelectFunctionKey);
        ui::NormalColour();
        WriteAt(30, 3, "FILE BACKUP PROCEDURE");
        Rule(30, 4, 21);
        WriteAt(4, 5, "STEP");
        Rule(4, 6, 4);
        PathLine(s);
        WriteAt(5, 7, "1   Install BACKUP Diskette In Disk Drive");
        WriteAt(5, 8, "2   Press F8 to BACKUP File (or F10 To Abort BACKUP Procedure)");
    }

    while (ui::lastKeyCode != ui::key::Leave) {
        uint8_t key = ui::key::Neutral;
        if (pass == kSavePass) {
            ui::ShowPrompt(kEnterCustomer);
            ui::Str79 text = customerId;
            ui::EditLine(text, true, true, true, 15, 39, 8, key);
            customerId = text.view().substr(0, 15);
            ui::ShowPrompt(0);
            ui::NormalColour();
            WriteAt(30, 11, "                     ");
        } else {
            ui::ReadKey(key, ui::keymode::Menu);
        }
        ui::lastKeyCode = key;
        switch (key) {
            case ui::key::Enter:
                ui::NormalColour();
                WriteAt(30, 11, "Press F8 to SAVE File");
                break;
            case ui::key::F1:
            case ui::key::ShiftF1:
                help::ShowHelp(pass == kSavePass ? 3700 : 3710, OwnLabelSet(s));
                break;
            case ui::key::F2:
                CloseIndex();
                OpenIndexForSave(s, true);
                break;
            case ui::key::F8:
                if (pass == kBackupPass) OpenIndexForSave(s, false);
                if (s.ready) {
                    RecordTheSave(s);
                    ui::lastKeyCode = ui::key::Leave;
                }
                break;
            case ui::key::F10:
                s.fileName = s.kept;
                ui::LeaveScreen();
                break;
            case ui::key::Esc:
                s.fileName = s.kept;
                ui::LeaveScreen();
                break;
            default:
                ui::ShowStatus(kNotAValidEntry);
                ui::Beep();
                break;
        }
    }

    CloseIndex();
    Str65 stored = s.working;
    stored.Resize(kPathLength, ' ');
    if (pass == kSavePass)
        shell::settings.archivePath = stored;
    else
        shell::settings.backupPath = stored;
    if (pass == kBackupPass) ui::LeaveScreenContext(savedPath, kSaveLabelSet);
}

}  // namespace archive
