// Saving to the archive and its backup: the index of the target folder made
// ready (created on request, room on the disk checked, the radio looked
// up), an optional customer ID, and the radio's record updated or added.
// The SAVE flow writes the data file itself afterwards.
#include <cctype>
#include <string>

#include "archive_screens/archive_screens.h"
#include "archive_screens/data_file_screen.h"
#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "codeplug/records.h"
#include "help_screens/help.h"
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
using ui::prompt::kEnterCustomer;
using ui::prompt::kEnterPathName;
using ui::prompt::kSelectFunctionKey;
using ui::status::kArchiveFileNotFound;
using ui::status::kArchiveNotUpdated;
using ui::status::kArchiveUpdated;
using ui::status::kNotValidEntry;
using ui::status::kSerialInArchive;
using ui::status::kSerialNotInArchive;
using settings::kPathLength;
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
    int result = saveresult::kNothing;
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

// DOS wrote the index's failure lines on the console at the cursor, over
// whatever the screen showed; the virtual PC's console does the same.
void ConsoleLine(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    platform::Pc().video.ConsoleWrite(line);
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

// The status line while another bench holds the archive folder's lock;
// what it said before comes back when the wait ends.
void ShowArchiveBusy(bool waiting) {
    static ui::TwoLines before;
    if (waiting) {
        before = ui::statusLines;
        ui::ShowStatusText("Archive In Use By Another PC.", "Waiting For It.  Please Wait.");
    } else {
        ui::ShowStatusText(before.line1, before.line2);
    }
}

// An index that is there but cannot be opened (a share that fails, a disk
// error): it is never offered for creation, which would replace it.
void ShowCannotOpen(const SaveScreen& s) {
    ui::ShowMessageBox("Archive File Cannot Be Opened:", indexState.reason,
                       "It Is Left As It Is.", "Enter Another Path.", ui::boxtype::Continue, OwnLabelSet(s));
}

void ShowCannotCreate(const SaveScreen& s, int dosError) {
    ui::statusLines.line1.Clear();
    ui::statusLines.line2 = "Error occurred in creation";
    ui::ShowStatus(true, true, -1);
    ui::ShowMessageBox("Archive File Not Created:", DosErrorText(dosError), "Enter Another Path.", "",
                       ui::boxtype::Continue, OwnLabelSet(s));
}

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
                help::ShowHelp(s.pass == kSavePass ? help::topic::SaveArchivePath : help::topic::SaveBackupPath, OwnLabelSet(s));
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
        if (status == indexstatus::kNotOpened && indexState.openError != platform::doserr::FileNotFound) {
            ShowCannotOpen(s);
            PathLine(s);
            ask = true;
            continue;
        }
        if (status == indexstatus::kNotOpened) {
            if (!AskToCreate(OwnLabelSet(s))) {
                s.working = keptPath;
                PathLine(s);
                ask = true;
                continue;
            }
            int dosError = 0;
            if (CreateIndex(indexPath.view(), &dosError) != 0 && dosError != platform::doserr::FileExists) {
                // Once, in a box; then another path.
                ShowCannotCreate(s, dosError);
                PathLine(s);
                ask = true;
                continue;
            }
            ask = false;
            continue;
        }
        if (status == indexstatus::kBadPath || status == indexstatus::kInvalid) {
            ui::Beep();
            ask = true;
            continue;
        }
        if (indexState.damaged) {
            CloseIndex();
            ShowDamaged(OwnLabelSet(s));
            PathLine(s);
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
// new record names yet, which the next locked write adopts.  The file is
// always the one the radio's own serial number names: a record that names
// another radio's file is refused before anything is written.  False when
// nothing was written; the index is then left alone.
bool WriteTheDataFile(SaveScreen& s) {
    if (!s.image) return true;
    const PString<12> own = DataFileName(s.serialNumber.view());
    int32_t record = -1;
    PString<12> named;
    if (FindSerial(s.serialNumber.view(), record, named) == 0 && !SameFileName(named.view(), own.view())) {
        ShowNamesAnotherFile(s.serialNumber, named, own, OwnLabelSet(s));
        s.result = saveresult::kNotWritten;
        return false;
    }
    const PathText path = DataFilePath(s.working.view(), own.view());
    platform::DosFs* fs = platform::Pc().fs.get();
    const bool hadCopy = fs && fs->FileExists(path.view());
    // The file's name stands on the status line while it is written.
    ui::statusLines.line1 = "Current File: " + own.str();
    ui::statusLines.line2.Clear();
    ui::ShowStatus(-1);
    std::string keptAside;
    const int result = WriteDataFile(s.image, path, s.imageSize, s.pass == kSavePass, ShowArchiveBusy, &keptAside);
    if (result != writeresult::kWritten) {
        ShowNotWritten(own, result, hadCopy, OwnLabelSet(s));
        s.result = saveresult::kNotWritten;
        return false;
    }
    if (!keptAside.empty()) ShowKeptAside(own, keptAside, OwnLabelSet(s));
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

    // The lock is held from the look-up to the new count, so that two
    // benches saving into one folder at the same moment both land, each
    // once; and only while the index changes: the screen's words and
    // pauses come after.
    int32_t record = -1;
    PString<12> name;
    bool found = false;
    int rc = 1;
    IndexEntry entry;
    std::string_view failure;
    if (LockIndex(ShowArchiveBusy) == 0) {
        found = FindSerial(s.serialNumber.view(), record, name) == 0;
        if (found) {
            rc = UpdateRecord(record, s.modelNumber.view(), yyyy + mm + dd, customer.view(), &failure);
        } else {
            entry.serial = s.serialNumber;
            entry.model = s.modelNumber;
            entry.fileName = s.fileName;
            entry.date = mm + "-" + dd + "-" + yyyy;
            entry.customer = customer;
            rc = AppendRecord(entry, &failure);
        }
        if (!failure.empty()) ConsoleLine(failure);
        UnlockIndex();
    } else {
        found = FindSerial(s.serialNumber.view(), record, name) == 0;
    }
    if (found) {
        ui::ShowStatusText(ui::statusLines.line1, "File already exists");
        ui::Delay(500);
        if (rc == 0)
            ui::ShowStatus(kArchiveUpdated);
        else
            ui::ShowStatus(true, true, kArchiveNotUpdated);
        ui::Delay(500);
        s.fileName = name;
    } else {
        ui::ShowStatus(kArchiveFileNotFound);
        ui::Delay(500);
        if (rc == 0) {
            ui::ShowStatus(kArchiveUpdated);
            ui::Delay(500);
            s.fileName = entry.fileName;
        } else {
            ui::ShowStatus(true, false, kArchiveNotUpdated);
            ui::Delay(500);
        }
    }
    s.result = saveresult::kSaved;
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

void ShowDamaged(int labelSet) {
    ui::ShowMessageBox("Archive File Is Damaged: Its Header", "Does Not Match Its Records.",
                       "Nothing Will Be Written To It.", "Consult User's Manual", ui::boxtype::Continue, labelSet);
}

void ShowBadFileName(const PString<12>& fileName, int labelSet) {
    ui::ShowMessageBox("Archive Record Names A Bad File:", fileName.view(), ui::kOperationWasAborted,
                       "Consult Manual.", ui::boxtype::Continue, labelSet);
}

void ShowNotWritten(const PString<12>& fileName, int result, bool hadCopy, int labelSet) {
    std::string_view name = fileName.view();
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string line = "File ";
    line += name;
    line += " was not saved.";
    if (result == writeresult::kIsLink) {
        // Nothing is read or written through a link a user of the shared
        // folder may have put there.
        ui::ShowMessageBox(Str41(line), Str41(std::string(name) + " Is A Link, Not A File:"),
                           "Links Are Not Followed.", "Remove The Link Or Enter Another Path.",
                           ui::boxtype::Continue, labelSet);
        return;
    }
    const char* why = result == writeresult::kBusy ? "Archive In Use By Another PC."
                      : result == writeresult::kNotCreated ? "File Could Not Be Created."
                                                           : "Disk Write Failed.";
    ui::ShowMessageBox(Str41(line), why,
                       hadCopy ? "The Archive Keeps Its Old Copy." : "The Archive Has No Copy Of It.", "",
                       ui::boxtype::Continue, labelSet);
}

void ShowKeptAside(const PString<12>& fileName, std::string_view keptAside, int labelSet) {
    std::string name(fileName.view());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::string previous = name;
    if (!previous.empty()) previous[0] = 'B';
    // The damaged copy is named on the screen: the technician finds it
    // beside the new file, and the older whole one is still the "B" file.
    ui::ShowMessageBox(Str41("File " + name + " Is Not A Whole"), "Codeplug Of This Radio: Kept Aside As",
                       Str41(std::string(keptAside) + "; " + previous + " Kept."), "The New Codeplug Was Saved.",
                       ui::boxtype::Continue, labelSet);
}

bool SameFileName(std::string_view a, std::string_view b) {
    auto trim = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

void ShowNamesAnotherFile(const PString<10>& serial, const PString<12>& named, const PString<12>& own,
                          int labelSet) {
    std::string_view sn = serial.view();
    while (!sn.empty() && sn.back() == ' ') sn.remove_suffix(1);
    ui::ShowMessageBox(Str41("Archive Record Of S/N " + std::string(sn)), Str41("Names File " + named.str()),
                       Str41("Not Its Own " + own.str() + "."), "Archive NOT Updated.", ui::boxtype::Continue,
                       labelSet);
}

int SaveToArchive(int pass, uint16_t imageSize, PString<12>& fileName, std::string_view indexName,
                  const uint8_t* image) {
    SaveScreen s{pass, imageSize, fileName, fileName, indexName, {}, {}, {}, false, -1, image};
    s.serialNumber = codeplug::memory.codeplug.personality.serial.view();
    s.serialNumber.Resize(10, ' ');
    s.modelNumber = codeplug::memory.codeplug.personality.model.view();
    s.modelNumber.Resize(16, ' ');
    Str41 savedPath;

    if (pass == kSavePass) {
        customerId = "               ";
        s.working = settings::settings.archivePath;
        ui::NormalColour();
        WriteAt(22, 3, "SAVE CODEPLUG DATA TO ARCHIVE FILE");
        Rule(22, 4, 34);
        WriteAt(25, 6, std::string("Model #:      ") + s.modelNumber.str());
        WriteAt(25, 7, std::string("Serial #:     ") + s.serialNumber.str());
        OpenIndexForSave(s, false);
        ui::NormalColour();
        WriteAt(25, 8, "Customer ID:  ");
    } else {
        s.working = settings::settings.backupPath;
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
                help::ShowHelp(pass == kSavePass ? help::topic::SaveArchive : help::topic::SaveBackup, OwnLabelSet(s));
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
                ui::ShowStatus(kNotValidEntry);
                ui::Beep();
                break;
        }
    }

    CloseIndex();
    Str65 stored = s.working;
    stored.Resize(kPathLength, ' ');
    if (pass == kSavePass)
        settings::settings.archivePath = stored;
    else
        settings::settings.backupPath = stored;
    if (pass == kBackupPass) ui::LeaveScreenContext(savedPath, kSaveLabelSet);
    return s.result;
}

}  // namespace archive
