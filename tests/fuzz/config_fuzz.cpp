// Any bytes as QX71.CFG, through the real reader on a test machine's C:
// drive, then drawn with and written back.
//
// Properties:
// - a file shorter than one record is refused and changes no setting;
// - a whole record is taken as stored: colours and ports byte for byte, each
//   path's length byte (at most 65) and all 65 positions;
// - writing it back gives exactly one record whose bytes 2-211 are the
//   file's, except a path length byte above 65, which comes back as 65; the
//   reserved word comes back 0 (positions past a path's length are kept);
// - drawing the frame, a message box and both setup screens with those
//   settings leaves the frame where it belongs, puts back what the box
//   covered, and never reads or writes outside a buffer (the sanitizer);
// - a stored path, used as a DOS path, never leads outside its drive.
//
// Bit 0 of the reserved word (ignored by the reader) picks a monochrome
// display, so both colour sets' code paths are reached.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codeplug/records.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "setup/setup_screens.h"
#include "services/config_file.h"
#include "settings/settings.h"
#include "support/test_machine.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace {

namespace cfg = services::cfg;

void Trap(bool failed) {
    if (failed) __builtin_trap();
}

platform::QueueKeyboard& Keys() { return static_cast<platform::QueueKeyboard&>(*platform::Pc().keyboard); }

bool SameSettings(const ui::Colours& ca, const settings::Settings& a, const ui::Colours& cb,
                  const settings::Settings& b) {
    auto samePath = [](const Str65& x, const Str65& y) {
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), Str65::capacity()) == 0;
    };
    return services::EncodeConfiguration(ca, a) == services::EncodeConfiguration(cb, b) &&
           samePath(a.psdbPath, b.psdbPath) && samePath(a.archivePath, b.archivePath) &&
           samePath(a.backupPath, b.backupPath) && samePath(a.fourthPath, b.fourthPath);
}

// The path as read: length byte capped at 65, every position as stored.
void CheckPath(const Str65& path, const uint8_t* block) {
    Trap(path.size() != (block[0] > 65 ? 65u : block[0]));
    Trap(std::memcmp(path.data(), block + 1, Str65::capacity()) != 0);
}

// The path's DOS name (trailing blanks off, as its users take it) stays on
// its drive: another drive letter is unknown on the test machine and gives
// no host path; anything else lies under C:'s folder.
void CheckStaysOnDrive(const Str65& path, const std::string& root) {
    std::string_view v = path.view();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    const std::optional<std::string> host = platform::Pc().fs->HostPath(v);
    if (!host) return;
    Trap(host->compare(0, root.size(), root) != 0);
    Trap(host->size() > root.size() && (*host)[root.size()] != '/');
}

void CheckFrame() {
    const auto& s = ui::colours;
    auto& video = platform::Pc().video;
    const uint8_t outline = ui::ColourAttribute(s.screenOutlineColour, s.backgroundColour);
    const uint8_t title = ui::ColourAttribute(s.messageLineColour, s.backgroundColour);
    struct Expect {
        int col, row;
        uint8_t ch;
    };
    const Expect corners[] = {{0, 0, 0xC9},  {79, 0, 0xBB},  {40, 0, 0xCB},  {0, 5, 0xCC},
                              {79, 5, 0xB9}, {0, 21, 0xD3},  {79, 21, 0xBD}, {0, 12, 0xBA},
                              {79, 12, 0xBA}, {40, 3, 0xBA}, {30, 21, 0xC4}};
    for (const Expect& e : corners) {
        const platform::Cell c = video.Read(e.col, e.row);
        Trap(c.ch != e.ch || c.attr != outline);
    }
    for (std::size_t i = 0; i < ui::kProgramTitle.size(); ++i) {
        const platform::Cell c = video.Read(1 + static_cast<int>(i), 1);
        Trap(c.ch != static_cast<uint8_t>(ui::kProgramTitle[i]) || c.attr != title);
    }
}

// The right-hand edge of the frame beside the work area, where a value
// drawn too long would land.
void CheckRightEdge() {
    auto& video = platform::Pc().video;
    for (int row = 6; row <= 20; ++row) Trap(video.Read(79, row).ch != 0xBA);
}

std::vector<platform::Cell> WorkAndFrame() {
    std::vector<platform::Cell> cells;
    for (int row = 5; row <= 21; ++row)
        for (int col = 0; col < platform::kScreenCols; ++col) cells.push_back(platform::Pc().video.Read(col, row));
    return cells;
}

void PushKey(uint8_t scan) { Keys().PushExtended(scan); }
constexpr uint8_t kScanF2 = platform::scan::F1 + 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static std::string root;
    if (root.empty()) {
        platform::InstallMachine(platform::MakeTestMachine());
        root = platform::Pc().fs->HostPath("").value_or("");
        if (root.empty()) __builtin_trap();
    }
    auto& pc = platform::Pc();
    pc.keyboard = std::make_unique<platform::QueueKeyboard>(pc.clock.get());
    // A screen that keeps a bad path holds the user in its field: empty the
    // field and leave, as a user would.
    Keys().SetStarvedHook([] {
        for (int k = 0; k < 70; ++k) PushKey(platform::scan::Del);
        PushKey(platform::scan::F10);
    });
    pc.memory = std::make_unique<platform::MemoryPool>();
    pc.video.Reset();
    pc.video.SetMonochrome(size > 0 && (data[0] & 1));
    ui::ResetUi();
    ui::fieldEditor.Reset();
    codeplug::ResetCodeplugGlobals();
    settings::settings = settings::Settings{};
    ui::colours = ui::kColourDefaults;
    services::ResetSettings(services::reset::All);
    settings::settings.fourthPath = "FOURTH";
    const settings::Settings before = settings::settings;
    const ui::Colours coloursBefore = ui::colours;

    {
        const int h = pc.fs->Create(services::kConfigFileName);
        if (h < 0) __builtin_trap();
        if (size > 0 && pc.fs->Write(h, data, static_cast<int>(size)) != static_cast<int>(size))
            __builtin_trap();
        pc.fs->Close(h);
    }

    const int read = services::ReadConfiguration();
    if (size < cfg::Size) {
        Trap(read != 1);
        Trap(!SameSettings(coloursBefore, before, ui::colours, settings::settings));
        return 0;
    }
    Trap(read != 0);
    const settings::Settings& s = settings::settings;
    const ui::Colours& c = ui::colours;
    Trap(c.statusLineColour != data[cfg::StatusLine] || c.screenOutlineColour != data[cfg::ScreenOutline] ||
         c.textColour != data[cfg::Text] || c.storedColour != data[cfg::Stored] ||
         c.messageLineColour != data[cfg::MessageLine] || c.highlightColour != data[cfg::Highlight] ||
         c.popupOutlineColour != data[cfg::PopupOutline] || c.backgroundColour != data[cfg::Background]);
    Trap(s.radioPort != (data[cfg::RadioPort] | data[cfg::RadioPort + 1] << 8));
    Trap(s.secondPort != (data[cfg::SecondPort] | data[cfg::SecondPort + 1] << 8));
    CheckPath(s.psdbPath, data + cfg::PsdbPath);
    CheckPath(s.archivePath, data + cfg::ArchivePath);
    CheckPath(s.backupPath, data + cfg::BackupPath);
    Trap(!(s.fourthPath == before.fourthPath));

    // Back to the file: one record, the reserved word 0, the rest as read.
    Trap(services::WriteConfiguration() != 0);
    std::vector<uint8_t> written;
    Trap(pc.fs->ReadWholeFile(services::kConfigFileName, written) != 0);
    Trap(written.size() != cfg::Size);
    Trap(written[0] != 0 || written[1] != 0);
    for (std::size_t i = 2; i < cfg::Size; ++i) {
        uint8_t want = data[i];
        if ((i == cfg::PsdbPath || i == cfg::ArchivePath || i == cfg::BackupPath) && want > 65) want = 65;
        Trap(written[i] != want);
    }

    for (const Str65* p : {&s.psdbPath, &s.archivePath, &s.backupPath}) CheckStaysOnDrive(*p, root);

    // Drawn with what was read.
    ui::SelectWindow(ui::win::Full);
    ui::NormalColour();
    ui::DrawScreenFrame();
    CheckFrame();
    const std::vector<platform::Cell> under = WorkAndFrame();
    PushKey(kScanF2);
    ui::ShowMessageBox("Error Number 12 Has Occurred:", "Line Two", "Line Three", "", ui::boxtype::Continue, 1);
    Trap(WorkAndFrame() != under);

    PushKey(platform::scan::F10);
    setup::ColourConfiguration(1);
    CheckFrame();
    CheckRightEdge();
    PushKey(platform::scan::F10);
    setup::ComputerConfiguration(1);
    CheckFrame();
    CheckRightEdge();
    return 0;
}
