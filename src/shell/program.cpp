// Start-up, the title screen and the exit sequence.  The order of start-up
// matters: the video state and the UART registers are taken before anything
// touches them, so the exit can put back exactly what DOS had.
#include "shell/program.h"

#include <string>
#include <vector>

#include "platform/machine.h"

#include "codeplug/records.h"
#include "codeplug_screens/transfer_progress.h"
#include "help_screens/help.h"
#include "serial/bus_driver.h"
#include "serial/bus_protocol.h"
#include "serial_screens/bus_screens.h"
#include "serial/radio_identity.h"
#include "serial/radio_services.h"
#include "setup/setup_screens.h"
#include "services/config_file.h"
#include "services/options_file.h"
#include "help_screens/identity.h"
#include "services/modules.h"
#include "settings/settings.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace shell {

ShellState shellState;

namespace {

// The maker's notice under the title.
constexpr std::string_view kNoticeLine = "Copyright (C) VORANTEK 1990.  All Rights Reserved.";

// n blanks then the text, from column 1 of the row: the title screen's
// centring rule puts 40 - (n + 1) / 2 blanks before a text of length n.
void WriteCentredRow(int row, std::string_view text) {
    ui::GoTo(1, row);
    const int blanks = 40 - (static_cast<int>(text.size()) + 1) / 2;
    for (int i = 0; i < blanks; ++i) ui::WriteChar(' ');
    ui::Write(text);
}

void ClearFullScreen() {
    ui::SelectWindow(ui::win::Full);
    ui::NormalColour();
    ui::ClearWindow();
}

// Words of `text` into lines of at most 40 characters, at most `count` of
// them; a text that does not fit ends in "...".
std::vector<Str41> WrapLines(std::string_view text, std::size_t count) {
    std::vector<Str41> lines(count);
    std::size_t line = 0;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t j = text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        std::string word(text.substr(i, j - i));
        i = j;
        if (word.empty()) break;
        if (word.size() > 40) word = word.substr(0, 40);
        if (!current.empty() && current.size() + 1 + word.size() > 40) {
            lines[line] = Str41(current);
            current.clear();
            if (++line == count) {
                std::string last = lines[count - 1].str();
                lines[count - 1] = Str41(last.substr(0, 37) + "...");
                return lines;
            }
        }
        current += (current.empty() ? "" : " ") + word;
    }
    if (!current.empty()) lines[line] = Str41(current);
    return lines;
}

// A port that cannot carry the bus, found before the screen came up: said
// here, where the technician reads it, not only before the screen took
// the terminal (and on stderr again at the exit).
void ShowPortWarnings() {
    const auto& warnings = platform::Pc().portWarnings;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (warnings[i].empty()) continue;
        const std::vector<Str41> why = WrapLines(warnings[i], 3);
        const std::string head = "COM" + std::to_string(i + 1) + " Cannot Carry The Radio Bus:";
        ui::ShowMessageBox(Str41(head), why[0], why[1], why[2], 0, ui::labelset::MainMenu);
    }
    // The printer file cannot be written here (a bench folder without
    // write access): every print job will end "Print Aborted.".
    const std::string& printer = platform::Pc().printerWarning;
    if (!printer.empty()) {
        const std::vector<Str41> why = WrapLines(printer, 2);
        ui::ShowMessageBox("Printing Will Fail:", why[0], why[1], "Print Jobs Will Be Aborted.", 0,
                           ui::labelset::MainMenu);
    }
}

// A QX71OPT.CFG the program cannot use: its settings keep their defaults.
void ShowOptionsProblem(const std::string& problem) {
    if (problem.empty()) return;
    ui::ShowMessageBox(Str41(std::string(services::kOptionsFileName) + " Cannot Be Used:"), Str41(problem),
                       "The Default Is Used Instead.",
                       settings::settings.verifyAfterProgram ? "Verify After PROGRAM Is ON." : "Verify After PROGRAM Is OFF.",
                       0, ui::labelset::MainMenu);
}

bool AllocateCodeplugRecords() {
    shellState.personalityBlock = ui::AllocateBlock(kPersonalityRecordBytes);
    shellState.radioWideBlock = ui::AllocateBlock(kRadioWideRecordBytes);
    if (shellState.personalityBlock && shellState.radioWideBlock &&
        codeplug::AllocateDecodedRecords() == 0)
        return true;
    ui::FreeBlock(shellState.personalityBlock);
    ui::FreeBlock(shellState.radioWideBlock);
    shellState.personalityBlock = shellState.radioWideBlock = nullptr;
    return false;
}

}  // namespace

void ProgramSelectedPort() {
    serial::SetSerialLine(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
}

void ShowTitleScreen() {
    ui::GoTo(30, 8);
    ui::Write("RADIO SERVICE SOFTWARE");
    ui::GoTo(37, 9);
    ui::Write("for the");
    WriteCentredRow(10, help::identification.productName.view());
    ui::GoTo(1, 12);
    for (int i = 0; i < 15; ++i) ui::WriteChar(' ');
    ui::Write("VERSION ");
    ui::Write(help::identification.versionText.view());
    for (int i = 0; i < 32 - static_cast<int>(help::identification.versionText.size()); ++i)
        ui::WriteChar(' ');
    ui::Write(help::identification.releaseDate.view());
    WriteCentredRow(14, "Press Any Key To Continue");
    WriteCentredRow(16, kNoticeLine);
    for (int i = 0; i < 4; ++i) ui::WriteLine("");

    // Any key will do; an extended key brings its second byte with it.
    ui::FlushKeys();
    while (!ui::WaitForKey()) {
    }
    if (ui::ReadCharacter() == 0 && ui::KeyReady()) ui::ReadCharacter();
    ui::ClearWindow();
}

// A QX71.CFG that is there but cannot be taken is not a first start: the
// technician is told before SETUP opens, with the defaults in use, and the
// file stays as it is until the settings are saved (a missing one says
// nothing: SETUP is how a first start begins).
static void ShowConfigurationProblem(const services::ConfigProblem& problem) {
    std::string why;
    switch (problem.kind) {
        case services::ConfigProblem::Kind::Unreadable:
            why = "Cannot Be Read (DOS Error " + std::to_string(problem.dosError) + ").";
            break;
        case services::ConfigProblem::Kind::Short:
            why = problem.size == 0 ? "Is Empty."
                                    : "Holds " + std::to_string(problem.size) + " Of Its " +
                                          std::to_string(services::cfg::Size) + " Bytes.";
            break;
        default: return;
    }
    ui::ShowMessageBox(Str41(std::string("Configuration File ") + services::kConfigFileName), Str41(why),
                       "Defaults Are Used; The File Is Kept", "Until The settings::Settings Are Saved.",
                       ui::boxtype::Continue, ui::labelset::MainMenu);
}

bool StartUp() {
    help::SetIdentificationTexts();
    ui::SaveVideoState();
    // The bus flags start from the machine options (--slow-bus, --bus-trace).
    serial::ResetBusState();
    // The bus draws nothing itself: the screens show what it tells.
    codeplug::InstallTransferScreen();
    serial::CalibrateBusDelay();
    settings::settings.radioPort = 1;
    serial::ClearCurrentRadio();
    serial::SaveSerialPorts(serial::kIdleLine.baud, serial::kIdleLine.lineControl);
    ui::SetActivity(ui::activity::MainMenu);
    ui::SetCursorShape(false);

    services::ConfigProblem problem;
    shellState.setupForced = services::ReadConfiguration(&problem) != 0;
    if (shellState.setupForced) {
        services::ResetSettings(services::reset::All);
        ClearFullScreen();
        ui::SetBorder();
        ui::DrawScreenFrame();
        serial::DrawModelLine();
        ShowConfigurationProblem(problem);
        setup::SetupMenu(ui::labelset::MainMenu);
    }
    ProgramSelectedPort();
    const std::string optionsProblem = services::ReadOptionsFile();

    ClearFullScreen();
    ui::SetBorder();
    ShowTitleScreen();

    ui::statusLines = ui::TwoLines{};
    ui::messageLines = ui::TwoLines{};
    codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;

    ClearFullScreen();
    ui::DrawScreenFrame();
    ShowPortWarnings();
    ShowOptionsProblem(optionsProblem);

    if (!AllocateCodeplugRecords()) {
        ui::ShowInsufficientMemoryBox(ui::labelset::MainMenu);
        ExitSequence(2);
        return false;
    }
    ui::EnterScreenContext(shellState.mainSavedPath, "", ui::labelset::MainMenu);
    return true;
}

void ExitSequence(int fromStep) {
    if (fromStep <= 1) ui::LeaveScreenContext(shellState.mainSavedPath, ui::labelset::MainMenu);
    ClearFullScreen();
    serial::RestoreSerialPorts();
    ui::SetCursorShape(true);
    ui::RestoreVideoState();
    // DOS takes back all memory at exit; the pool does the same here.
    ui::FreeBlock(shellState.personalityBlock);
    ui::FreeBlock(shellState.radioWideBlock);
    shellState.personalityBlock = shellState.radioWideBlock = nullptr;
}

int RunProgram() {
    shellState.Reset();
    if (!StartUp()) return 0;
    MainLoop();
    ExitSequence(1);
    return 0;
}

}  // namespace shell
