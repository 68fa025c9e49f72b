#include "services/modules.h"

#include <optional>
#include <string>

#include "codeplug/records.h"
#include "platform/dosfs.h"
#include "platform/loader.h"
#include "platform/machine.h"
#include "platform/program_files.h"
#include "serial/radio_services.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace services {

ModuleState modules;

namespace {

constexpr int kLoadingOverlay = ui::status::kLoadingOverlay;

// hostPath: the file the check found on the program's drive, or empty.
int Load(int module, const std::string& hostPath) {
    auto& loader = platform::Pc().loader;
    // No loader on this machine: the file cannot be reached at all.
    if (!loader) return overlayerr::NotFound;
    return loader->Load(module, hostPath);
}

// The host file that opened for the module's name: the current drive's copy
// (names match without regard to case), or the installed program folder's
// when the drive has none; empty when the name does not open.
std::string FoundModuleFile(const char* fileName) {
    if (!ui::FileExists(fileName)) return {};
    auto& fs = platform::Pc().fs;
    const std::optional<std::string> host = fs ? fs->FindProgramFile(fileName) : std::nullopt;
    return host.value_or(std::string());
}

// The module file as the technician finds it: "C:\QX71OVL1.OVL" for the
// drive's own copy, else the host path of the installed one (its end, when
// it is longer than the status line).
Str41 ShownModuleFile(int module, const char* fileName, const std::string& found) {
    constexpr std::size_t kWidth = 38;
    auto& fs = platform::Pc().fs;
    auto& loader = platform::Pc().loader;
    const std::optional<std::string> onDrive = fs ? fs->HostPath(fileName) : std::nullopt;
    const std::string host = !found.empty() ? found : loader ? loader->LoadedFrom(module) : "";
    std::string shown;
    if (host.empty() || (onDrive && *onDrive == host)) {
        shown = std::string(1, static_cast<char>('A' + ui::CurrentDrive())) + ":\\" + fileName;
    } else {
        shown = host;
        if (shown.size() > kWidth) shown = "..." + shown.substr(shown.size() - (kWidth - 3));
    }
    return Str41(shown);
}

const void* Entries(int module) {
    auto& loader = platform::Pc().loader;
    return loader ? loader->Entries(module) : nullptr;
}

std::string_view ErrorText(int code) {
    switch (code) {
        case overlayerr::NotFound: return "OVERLAY FILE NOT FOUND";
        case overlayerr::DiskError:
        case overlayerr::DiskErrorToo: return "DISK ERROR READING FILE";
        case overlayerr::PrematureEnd: return "PREMATURE END OF FILE";
        case overlayerr::FileHandle: return "FILE HANDLE ERROR";
        default: return {};
    }
}

bool Loaded(int module) {
    return module == kServiceModule ? modules.service != nullptr : modules.editor != nullptr;
}

}  // namespace

const char* ModuleFileName(int module) {
    return platform::kModuleFileNames[module == kEditorModule ? 1 : 0];
}

OverlayErrorLines OverlayErrorBox(int code, int module) {
    OverlayErrorLines box;
    const std::string_view text = ErrorText(code);
    if (!text.empty()) {
        box.line1 = "OVERLAY ERROR DETECTED";
        box.line2 = text;
    } else {
        box.line1 = "UNKNOWN ERROR DETECTED ON";
        box.line2 = "OVERLAY LOAD OPERATION";
    }
    box.line3 = "Function Will Not Be Executed";
    std::string line4 = "Error # ";
    line4 += ui::NumberText(code < 0 ? 0 : code, 2, ' ').view();
    line4 += "  OverLay # ";
    line4 += ui::NumberText(module, 2, ' ').view();
    box.line4 = line4;
    return box;
}

TableVerdict JudgeModuleTable(const void* table, int module) {
    if (!table) return TableVerdict::NotTheModule;
    const auto* h = static_cast<const ModuleTableHeader*>(table);
    const uint32_t want = module == kServiceModule ? sizeof(ServiceModuleEntries)
                                                   : sizeof(EditorModuleEntries);
    // Magic, version and module number stand first in every version of the
    // header, so a table of an older program is read no further than them.
    if (h->magic != kModuleTableMagic || h->module != module) return TableVerdict::NotTheModule;
    if (h->version != kModuleTableVersion) return TableVerdict::OtherBuild;
    if (h->size < want) return TableVerdict::NotTheModule;
    return h->stamp == kInterfaceStamp ? TableVerdict::Usable : TableVerdict::OtherBuild;
}

int OverlayCheck(int module, int labelSet) {
    ui::ShowPrompt(0);
    ui::ShowStatus(true, false, kLoadingOverlay);

    const char* fileName = ModuleFileName(module);
    std::string found = FoundModuleFile(fileName);
    if (found.empty() && ui::CurrentDrive() != 2) {
        // Started from a floppy: the module lives on the second program disk.
        Str41 drive = "Disk 2 into drive ";
        drive.Append(static_cast<char>('A' + ui::CurrentDrive()));
        drive.Append('.');
        ui::ShowMessageBox("Overlay File not Found.", "Please insert TALVEN QX71 Program", drive,
                           "", ui::boxtype::Continue, labelSet);
        ui::ShowStatus(true, false, kLoadingOverlay);
        found = FoundModuleFile(fileName);  // the disk may be in now
    }

    // The very file found is loaded; without one there, the installed
    // program folder's copy.
    int code = Load(module, found);
    TableVerdict verdict = TableVerdict::Usable;
    if (code == 0) {
        const void* table = Entries(module);
        // A file that loads but is not this module's, or was built for
        // another program (a stale copy left on the drive after an
        // upgrade), must never be called into.
        verdict = JudgeModuleTable(table, module);
        if (verdict != TableVerdict::Usable) {
            code = overlayerr::FileHandle;
        } else if (module == kServiceModule) {
            modules.service = static_cast<const ServiceModuleEntries*>(table);
        } else {
            modules.editor = static_cast<const EditorModuleEntries*>(table);
        }
    }
    if (code != 0) {
        if (module == kServiceModule) modules.service = nullptr;
        if (module == kEditorModule) modules.editor = nullptr;
        const OverlayErrorLines box = OverlayErrorBox(code, module);
        ui::ShowMessageBox(box.line1, box.line2, box.line3, box.line4, ui::boxtype::Continue,
                           labelSet);
        // Which file it was, so that the technician can remove the stale
        // copy: the box alone cannot say.
        if (verdict == TableVerdict::OtherBuild)
            ui::ShowStatusText("Module File Of Another Version:", ShownModuleFile(module, fileName, found));
    }
    ui::ShowPrompt(0);
    return code;
}

int CallService(int labelSet) {
    const int code = OverlayCheck(kServiceModule, labelSet);
    if (code == 0 && modules.service->service) modules.service->service(labelSet);
    return code;
}

int CallChangeView(int labelSet, int mode) {
    const int code = OverlayCheck(kEditorModule, labelSet);
    if (code == 0 && modules.editor->changeView) modules.editor->changeView(labelSet, mode);
    return code;
}

int CallClonePreparation(uint16_t* errorCode, uint8_t* stopFlag, int labelSet,
                         uint8_t* reportedFlag) {
    const int code = OverlayCheck(kServiceModule, labelSet);
    if (code == 0 && modules.service->clonePreparation) {
        modules.service->clonePreparation(errorCode, stopFlag, labelSet, reportedFlag);
        return 0;
    }
    // The overlay box has told the user; the clone must not go on.
    if (errorCode) *errorCode = 0;
    if (stopFlag) *stopFlag = 1;
    if (reportedFlag) *reportedFlag = 1;
    return code;
}

int CallProgramAlignment(const uint8_t* image, uint16_t* errorCode, uint8_t* takenFromRadio,
                         int labelSet) {
    *errorCode = 0;
    *takenFromRadio = 0;
    const int code = OverlayCheck(kServiceModule, labelSet);
    if (code != 0) return code;
    if (!modules.service->programAlignment) return 1;
    modules.service->programAlignment(image, errorCode, takenFromRadio, labelSet);
    return 0;
}

void CallTestFrequency(int contextValue, Str17& text) {
    text.Clear();
    // Normally asked from inside SERVICE, with module 1 already in; the
    // check (and its status line) is only needed when it is not.
    if (!Loaded(kServiceModule) && OverlayCheck(kServiceModule, ui::context.labelSet) != 0) return;
    if (modules.service->testFrequency) modules.service->testFrequency(contextValue, text);
}

void KeyTransmitter(int state, int row, int contextValue) {
    Str17 text;
    CallTestFrequency(contextValue, text);
    serial::SetTransmitterKey(state);
    // Nothing is said about a transmitter whose state the radio did not
    // confirm: the bus error stands on the status line.
    if (serial::services.busStatus != 0) return;
    DrawTransmitterState(state, row, text.view());
}

void DrawTransmitterState(int state, int row, std::string_view testFrequency) {
    const std::string_view frequency = testFrequency.substr(0, 12);
    if (state == 1) {
        ui::SetColour(31, ui::colours.backgroundColour);
        if (row == 15) {
            ui::GoTo(20, row);
            ui::Write("TRANSMITTER ON Test Frequency ");
        } else {
            ui::GoTo(27, row);
            ui::Write("TRANSMITTER ON  ");
        }
        ui::Write(frequency);
        ui::NormalColour();
        if (row != 15) {
            ui::GoTo(27, row + 1);
            ui::Write("   (Note: Test Frequency)");
        }
    } else {
        ui::GoTo(20, row);
        ui::Write(std::string(13, ' ') + "TRANSMITTER OFF" + std::string(15, ' '));
        ui::NormalColour();
        if (row != 15) {
            ui::GoTo(27, row + 1);
            ui::Write(std::string(27, ' '));
        }
    }
}

int CallAlignmentData() {
    const int code = OverlayCheck(kServiceModule, ui::context.labelSet);
    if (code == 0 && modules.service->alignmentData) modules.service->alignmentData();
    return code;
}

bool CallReviewChanges(int operation, int labelSet) {
    if (codeplug::memory.codeplugState != codeplug::state::kModified) return true;
    if (!Loaded(kEditorModule) || !modules.editor->reviewChanges) return true;
    uint8_t goOn = 1;
    modules.editor->reviewChanges(operation, labelSet, &goOn);
    return goOn != 0;
}

int CallCompareWithRadio(const codeplug::Codeplug* radio, int labelSet) {
    // The overlay check's box says why when the module cannot be loaded.
    if (OverlayCheck(kEditorModule, labelSet) != 0 || !modules.editor->compareWithRadio) return -1;
    int differences = 0;
    modules.editor->compareWithRadio(radio, labelSet, &differences);
    return differences;
}

int CallBandLimits(uint16_t* lowerLimit, uint16_t* upperLimit, uint8_t rangeIndex) {
    if (lowerLimit) *lowerLimit = 0;
    if (upperLimit) *upperLimit = 0;
    int code = 0;
    if (!Loaded(kEditorModule)) code = OverlayCheck(kEditorModule, ui::context.labelSet);
    if (code == 0 && modules.editor->bandLimits)
        modules.editor->bandLimits(lowerLimit, upperLimit, rangeIndex);
    return code;
}

}  // namespace services
