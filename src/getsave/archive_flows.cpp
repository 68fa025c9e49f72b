// GET and SAVE: codeplugs between memory and the archive on disk.  The
// archive screens choose the radio or make its index record ready; the
// flows read or write the data file and decode or encode the codeplug.
#include <string>

#include "archive_screens/archive_screens.h"
#include "archive_screens/data_file_screen.h"
#include "archive/data_file.h"
#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug_screens/radio_error_box.h"
#include "codeplug/records.h"
#include "getsave/flows.h"
#include "getsave/getsave_state.h"
#include "serial/radio_identity.h"
#include "serial/radio_memory.h"
#include "settings/settings.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace getsave {

namespace {

constexpr int kGetLabelSet = 4;
constexpr int kSaveLabelSet = 7;

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The data file path from the archive (or backup) path and the file-name
// variable, and "Current File: " with the name on the status line.
void ShowFile(bool backup) {
    GetSaveState& st = getSaveState;
    const Str65& folder = backup ? settings::settings.backupPath : settings::settings.archivePath;
    st.dataFilePath = archive::DataFilePath(folder.view(), st.fileName.view());
    std::string text = "Current File: ";
    text += st.fileName.view();
    ui::statusLines.line1 = text;
    ui::ShowStatus(-1);
}

bool StillPlaceholder() { return getSaveState.fileName == kPlaceholderFileName; }

bool HasCodeplug() {
    return codeplug::memory.codeplugState == codeplug::state::kLoaded ||
           codeplug::memory.codeplugState == codeplug::state::kModified;
}

bool ConfirmUnsavedChanges(int labelSet) {
    if (codeplug::memory.codeplugState != codeplug::state::kModified) return true;
    ui::ShowMessageBox("!!!   WARNING   !!!", "Codeplug Modifications Have NOT Been",
                       "PROGRAMMED or SAVED and Will Be Lost", "", 1, labelSet);
    return ui::lastKeyCode != ui::key::F10;
}

Str41 FileLine(std::string_view what) {
    std::string line = "File ";
    line += TrimRight(getSaveState.fileName.view());
    line += what;
    return Str41(line);
}

// A data file of another size than the image: a shorter one is no
// codeplug and is refused before anything in memory changes; a longer one
// was read as far as the image goes, which the box says.
bool AcceptFileSize(long size) {
    if (size < codeplug::kImageSize) {
        ui::ShowMessageBox(FileLine(" is too short"), Str41("To Be A Codeplug (" + std::to_string(size) + " Bytes)."),
                           ui::kOperationWasAborted, "", ui::boxtype::Continue, kGetLabelSet);
        return false;
    }
    if (size > codeplug::kImageSize) {
        ui::ShowMessageBox(FileLine(" is longer"), "Than A Codeplug: Only Its First",
                           "2560 Bytes Were Read.", "", ui::boxtype::Continue, kGetLabelSet);
    }
    return true;
}

// A data file that another radio's record names (a damaged or edited
// index) holds another codeplug: it is refused before anything in memory
// changes, with both serial numbers.
bool HoldsSerial(const uint8_t* image, const PString<10>& recordSerial) {
    const std::string_view inFile(reinterpret_cast<const char*>(image) + codeplug::off::kSerial,
                                  codeplug::off::kSerialLength);
    if (archive::SameFileName(inFile, recordSerial.view())) return true;
    std::string shown;
    for (char c : TrimRight(inFile)) shown += (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) >= 0x7F) ? '.' : c;
    ui::ShowMessageBox(FileLine(" holds S/N " + shown), Str41("Not " + std::string(TrimRight(recordSerial.view())) + " As Its Record Says."),
                       "Operation Was Aborted", "Consult Manual.", ui::boxtype::Continue, kGetLabelSet);
    return false;
}

// A data file of another model than its record names (another radio's
// image given this serial, or a record typed wrong): said, with both model
// numbers, and loaded only when the technician goes on.
bool AcceptModel(const uint8_t* image, const PString<16>& recordModel) {
    Str17 model;
    uint8_t band = 0;
    // An unknown model code is refused by the decode, with its own message.
    if (!serial::LookUpModelCode(image[codeplug::off::kModelCode], model, band)) return true;
    const std::string_view inFile = TrimRight(model.view());
    const std::string_view named = TrimRight(recordModel.view());
    if (named.empty() || inFile == named) return true;
    ui::ShowMessageBox(FileLine(" holds model"), Str41(std::string(inFile) + ", Not " + std::string(named)),
                       "As Its Record Says: Continue to Load It", "Exit to Abort", ui::boxtype::ContinueAbort,
                       kGetLabelSet);
    return ui::lastKeyCode == ui::key::F2;
}

}  // namespace

void GetFlow(int labelSet) {
    GetSaveState& st = getSaveState;
    Str41 saved;
    ui::EnterScreenContext(saved, ":GET FILE", kGetLabelSet);
    st.errorWord = 0;
    if (ConfirmUnsavedChanges(kGetLabelSet)) {
        st.fileName = kPlaceholderFileName;
        PString<10> recordSerial;
        PString<16> recordModel;
        archive::SelectRadioFromArchive(st.fileName, st.indexFileName.view(), &recordSerial, &recordModel);
        if (!StillPlaceholder()) {
            ShowFile(false);
            if (!archive::IsPlainDosName(st.fileName.view())) {
                archive::ShowBadFileName(st.fileName, kGetLabelSet);
            } else {
                // Nothing of an earlier image may stand in for bytes the
                // file does not have.
                FillImage(st.image);
                long size = 0;
                const int read = archive::ReadDataFile(st.dataFilePath, st.image, size);
                if (read == archive::readresult::kIsLink) {
                    ui::ShowMessageBox(FileLine(" is a link, not a file:"), "Links Are Not Followed.",
                                       ui::kOperationWasAborted, "Consult Manual.", ui::boxtype::Continue,
                                       kGetLabelSet);
                } else if (read != archive::readresult::kRead) {
                    ui::ShowMessageBox(FileLine(" was not found."), ui::kOperationWasAborted,
                                       "Consult Manual.", "", ui::boxtype::Continue, kGetLabelSet);
                } else if (AcceptFileSize(size) && HoldsSerial(st.image, recordSerial) &&
                           AcceptModel(st.image, recordModel)) {
                    ui::ShowStatus(true, false, ui::status::kDecoding);
                    serial::identity.radioSoftware.Clear();
                    AcceptCodeplug(st.image, st.errorWord);
                    if (st.errorWord != 0) codeplug::ReportRadioError(st.errorWord, kGetLabelSet);
                }
            }
        }
    }
    ui::LeaveScreenContext(saved, labelSet);
}

void SaveFlow(uint8_t* image, int labelSet) {
    GetSaveState& st = getSaveState;
    st.errorWord = 0;
    FillImage(image);
    Str41 saved;
    ui::EnterScreenContext(saved, ":SAVE FILE", kSaveLabelSet);
    if (!HasCodeplug()) {
        ui::ShowMessageBox("No Codeplug Data To Save", ui::kOperationWasAborted, "", "", 0, kSaveLabelSet);
    } else {
        ui::ShowStatus(true, false, ui::status::kDecoding);
        codeplug::EncodeCodeplug(codeplug::memory.codeplug, image, st.errorWord, 0);
        ui::ShowStatus(true, false, 0);
        if (st.errorWord != 0) {
            codeplug::ReportRadioError(st.errorWord, kSaveLabelSet);
        } else {
            bool backup = false;
            for (int pass = 0; pass < 2; ++pass) {
                st.fileName = kPlaceholderFileName;
                // The save writes the data file (the archive pass keeping
                // the previous generation) before the record that names it.
                const int result =
                    archive::SaveToArchive(pass, st.imageSize, st.fileName, st.indexFileName.view(), image);
                if (StillPlaceholder()) {
                    // A data file that could not be written on the archive
                    // pass is when the backup matters most: it still follows
                    // on a fixed disk.
                    const bool failedWrite = result == archive::saveresult::kNotWritten;
                    if (!(pass == 0 && failedWrite) ||
                        !archive::IsFixedDisk(archive::DriveOfPath(settings::settings.archivePath.view())))
                        pass = 2;
                } else {
                    ShowFile(backup);
                    ui::ShowStatus(0);
                    codeplug::memory.codeplugState = codeplug::state::kLoaded;
                    ui::DrawKeyLabels(kSaveLabelSet);
                    if (pass == 0 && !archive::IsFixedDisk(archive::DriveOfPath(settings::settings.archivePath.view())))
                        pass = 2;
                }
                backup = true;
            }
        }
    }
    ui::LeaveScreenContext(saved, labelSet);
}

}  // namespace getsave
