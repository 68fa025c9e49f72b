// The computer configuration screen: the three default paths and the COM
// port of the interface box.  Paths go into the settings when the screen is
// left; the port changes at once; F8 writes QX71.CFG.
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "help_screens/help.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/uart.h"
#include "print/printer_output.h"
#include "serial/bus_protocol.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_services.h"
#include "setup/config_screens.h"
#include "setup/setup_screens.h"
#include "services/config_file.h"
#include "services/radio_port.h"
#include "settings/settings.h"
#include "ui/field_editor.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace setup {

namespace {

constexpr int kOwnLabelSet = 4;
using settings::kPathLength;
constexpr int kFieldCount = 4;
constexpr int kPortField = 4;

// This screen's own field records (wider values than the 68-byte ones).
struct PathField {
    int column;
    int row;
    Str65 value;
    int maxLength;
    bool editable;
    bool visited;
    int helpContext;
};

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view PortText(uint16_t port) { return port == 2 ? "COM 2" : "COM 1"; }

void FillFields(std::array<PathField, kFieldCount>& f) {
    const settings::Settings& s = settings::settings;
    f[0] = {13, 6, s.archivePath, kPathLength, true, true, help::topic::ArchivePathField};
    f[1] = {13, 7, s.backupPath, kPathLength, true, true, help::topic::BackupPathField};
    f[2] = {13, 8, s.psdbPath, kPathLength, true, true, help::topic::PsdbPathField};
    f[3] = {31, 11, PortText(s.radioPort), 4, false, true, help::topic::RadioPortField};
}

void DrawValue(const PathField& f) {
    ui::HighlightColour();
    ui::GoTo(f.column, f.row);
    Str65 shown = f.value;
    if (f.editable) shown.Resize(kPathLength, ' ');
    ui::Write(shown.view());
    ui::NormalColour();
}

void DrawScreen(const std::array<PathField, kFieldCount>& f) {
    ui::NormalColour();
    ui::GoTo(31, 2);
    ui::Write("CONFIGURE COMPUTER");
    ui::GoTo(31, 3);
    for (int k = 0; k < 18; ++k) ui::WriteChar(0xC4);
    ui::GoTo(4, 5);
    ui::Write("DEFAULT PATH NAMES");
    ui::GoTo(5, 6);
    ui::Write("Archive");
    ui::GoTo(5, 7);
    ui::Write("Backup");
    ui::GoTo(4, 10);
    ui::Write("SERIAL PORTS");
    ui::GoTo(5, 11);
    ui::Write("PXU.......................");
    for (const PathField& field : f) DrawValue(field);
}

// The settings keep paths as the editor leaves them, blank-padded to 64
// like the defaults (users of a path take the trailing blanks off).
Str65 Padded(const Str65& value) {
    Str65 p = value;
    if (p.size() < kPathLength) p.Resize(kPathLength, ' ');
    return p;
}

void StorePaths(const std::array<PathField, kFieldCount>& f) {
    settings::settings.archivePath = Padded(f[0].value);
    settings::settings.backupPath = Padded(f[1].value);
    settings::settings.psdbPath = Padded(f[2].value);
}

void ToggleRadioPort(PathField& portField) {
    settings::Settings& s = settings::settings;
    if (s.radioPort == 2) {
        s.radioPort = 1;
        s.secondPort = 2;
    } else {
        s.radioPort = 2;
        s.secondPort = 1;
    }
    portField.value = PortText(s.radioPort);
    DrawValue(portField);
}

// A radio port with no device behind it is said at once, naming the
// device, instead of after the bus has waited out its time-outs (it would
// end in "#7 - Invalid Opcode" 15 s later).  True when it was said.
bool SayPortMissing() {
    const services::RadioPortState port = services::CheckRadioPort();
    if (port.trouble == services::PortTrouble::None) return false;
    Str41 line1, line2;
    services::PortTroubleStatus(port, line1, line2);
    ui::ShowStatusText(line1, line2);
    ui::Beep();
    return true;
}

// Reads the radio's serial number over the selected port, shows it under
// "Radio Communications OK.", and ends the conversation again.
// Disconnecting clears the status line, so the outcome is shown
// afterwards rather than left blank.
void CommunicationsTest() {
    if (SayPortMissing()) return;
    PString<12> serialNumber;
    serial::ReadRadioSerial(serialNumber);
    serial::DisconnectBus();
    const uint16_t status = serial::services.busStatus;
    if (status == 0) {
        ui::ShowStatus(ui::status::kRadioOk);
        std::string shown(serialNumber.view());
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        ui::ShowStatusText(ui::statusLines.line1, Str41("Serial Number: " + shown));
    } else {
        serial::ShowBusStatus(status);
    }
}

}  // namespace

void SaveConfiguration() {
    if (services::WriteConfiguration() == 0) return;
    // Said, not swallowed: otherwise the next start forces setup again
    // while the technician believes the settings were saved.
    ui::ShowStatusText("Configuration NOT Saved.", "QX71.CFG Cannot Be Written Here.");
    ui::Beep();
}

int ValidatePath(Str65& path) {
    path = Trimmed(path.view());
    const std::size_t len = path.size();
    for (std::size_t k = 0; k < len; ++k) {
        if (path[k] == '/') {
            ui::ShowStatusText("Invalid Path.", "");
            return kPathInvalid;
        }
    }
    if (len == 2 && path[1] == ':') path.Append('\\');
    if (path.size() >= 2 && path[path.size() - 1] == '\\' && path[path.size() - 2] != ':')
        path = path.view().substr(0, path.size() - 1);
    if (path.empty() || path == "\\") return kPathValid;
    auto& fs = platform::Pc().fs;
    if (!fs || !fs->DirectoryExists(path.view())) {
        ui::ShowStatus(ui::status::kPathDoesNotExist);
        return kPathInvalid;
    }
    return kPathValid;
}

void ComputerConfiguration(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":COMPUTER", kOwnLabelSet);
    std::array<PathField, kFieldCount> fields;
    FillFields(fields);
    DrawScreen(fields);
    int current = 1;

    while (ui::lastKeyCode != ui::key::Leave) {
        PathField& field = fields[static_cast<std::size_t>(current - 1)];
        ui::Str79 text = field.value;
        uint8_t key = ui::key::Neutral;
        ui::EditLine(text, true, true, field.editable, field.maxLength, field.column, field.row,
                     key);
        ui::lastKeyCode = key;
        ui::ShowStatus(0);
        if (current != kPortField) field.value = text.view();
        if (current == 1 && ValidatePath(field.value) != kPathValid &&
            ui::lastKeyCode != ui::key::F1)
            ui::lastKeyCode = ui::key::Neutral;

        switch (ui::lastKeyCode) {
            case ui::key::Up:
            case ui::key::Down:
                if (current == kPortField)
                    ToggleRadioPort(field);
                else
                    ui::Beep();
                break;
            case ui::key::Enter:
            case ui::key::Tab:
                DrawValue(field);
                current = current == kFieldCount ? 1 : current + 1;
                break;
            case ui::key::ShiftTab:
                DrawValue(field);
                current = current == 1 ? kFieldCount : current - 1;
                break;
            case ui::key::Home:
                DrawValue(field);
                current = 1;
                break;
            case ui::key::F1:
            case ui::key::ShiftF1:
                help::ShowHelp(field.helpContext, kOwnLabelSet);
                break;
            case ui::key::F3:
                CommunicationsTest();
                break;
            case ui::key::F5:
                print::PrintScreen(false, true, true, 1, 1, kOwnLabelSet);
                break;
            case ui::key::F8:
                StorePaths(fields);
                SaveConfiguration();
                DrawValue(field);
                current = 1;
                break;
            case ui::key::F9:
                services::ResetSettings(services::reset::PathsAndPorts);
                FillFields(fields);
                for (const PathField& f : fields) DrawValue(f);
                current = 1;
                break;
            case ui::key::F10:
            case ui::key::Esc:
                ui::LeaveScreen();
                break;
            case ui::key::Neutral:
                ui::Beep();
                break;
            default:
                ui::ShowStatus(ui::status::kNotValidEntry);
                ui::Beep();
                break;
        }
    }
    StorePaths(fields);
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace setup
