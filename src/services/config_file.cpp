/*
 * Packs the screen colours, three paths and two port numbers into a fixed-size byte record and
 * unpacks them again, with file reading and writing built on top. Encoding and decoding work only
 * on what they are passed; reading and writing the file connect them to the global ui::colours and
 * settings::settings. A read decodes only after a whole record has arrived, so a failure leaves
 * those globals alone. Resetting changes the globals in memory only, and a separate write is
 * needed to keep the defaults.
 */
#include "services/config_file.h"

#include <vector>

#include "platform/dosfs.h"
#include "platform/machine.h"
#include "ui/colours.h"
#include "ui/screen.h"

namespace services {

namespace {

// Fills 66 bytes: for the archive path at offset 76, the length goes to 76 and the characters to
// 77..141.
void PutPath(ConfigRecord& r, std::size_t offset, const Str65& path) {
    r[offset] = static_cast<uint8_t>(path.size());
    // All 65 positions go out, also those past the length: the file keeps
    // whatever the string held there.
    for (std::size_t i = 0; i < Str65::capacity(); ++i)
        r[offset + 1 + i] = static_cast<uint8_t>(path.data()[i]);
}

// All 65 positions are assigned before the length is cut, so a path of length 12 still carries its
// other 53 bytes and encodes back to the same block.
void GetPath(const ConfigRecord& r, std::size_t offset, Str65& path) {
    path.Assign(std::string_view(reinterpret_cast<const char*>(&r[offset + 1]), Str65::capacity()));
    // Shortening keeps the positions past the length as they were read.
    path.Resize(r[offset]);
}

// Low byte first whatever the host's byte order: 0x0102 is stored as 0x02, 0x01.
void PutWord(ConfigRecord& r, std::size_t offset, uint16_t value) {
    r[offset] = static_cast<uint8_t>(value & 0xFF);
    r[offset + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetWord(const ConfigRecord& r, std::size_t offset) {
    return static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8));
}

void ApplyColours(const ui::Colours& c) { ui::colours = c; }

// A default path is 64 spaces, not an empty string, so its stored length byte is 64. The fourth
// path is reset here although the record does not hold it.
void ApplyPathsAndPorts() {
    settings::Settings& s = settings::settings;
    const std::string blanks(64, ' ');
    s.psdbPath = blanks;
    s.archivePath = blanks;
    s.backupPath = blanks;
    s.fourthPath = blanks;
    s.radioPort = 1;
    s.secondPort = 2;
}

}  // namespace

ConfigRecord EncodeConfiguration(const ui::Colours& c, const settings::Settings& s) {
    ConfigRecord r{};
    PutWord(r, cfg::Reserved, 0);
    r[cfg::StatusLine] = c.statusLineColour;
    r[cfg::ScreenOutline] = c.screenOutlineColour;
    r[cfg::Text] = c.textColour;
    r[cfg::Stored] = c.storedColour;
    r[cfg::MessageLine] = c.messageLineColour;
    r[cfg::Highlight] = c.highlightColour;
    r[cfg::PopupOutline] = c.popupOutlineColour;
    r[cfg::Background] = c.backgroundColour;
    PutPath(r, cfg::PsdbPath, s.psdbPath);
    PutPath(r, cfg::ArchivePath, s.archivePath);
    PutPath(r, cfg::BackupPath, s.backupPath);
    PutWord(r, cfg::RadioPort, s.radioPort);
    PutWord(r, cfg::SecondPort, s.secondPort);
    return r;
}

// The fourth path in s keeps its value, as the record has no place for it.
void DecodeConfiguration(const ConfigRecord& r, ui::Colours& c, settings::Settings& s) {
    c.statusLineColour = r[cfg::StatusLine];
    c.screenOutlineColour = r[cfg::ScreenOutline];
    c.textColour = r[cfg::Text];
    c.storedColour = r[cfg::Stored];
    c.messageLineColour = r[cfg::MessageLine];
    c.highlightColour = r[cfg::Highlight];
    c.popupOutlineColour = r[cfg::PopupOutline];
    c.backgroundColour = r[cfg::Background];
    GetPath(r, cfg::PsdbPath, s.psdbPath);
    GetPath(r, cfg::ArchivePath, s.archivePath);
    GetPath(r, cfg::BackupPath, s.backupPath);
    s.radioPort = GetWord(r, cfg::RadioPort);
    s.secondPort = GetWord(r, cfg::SecondPort);
}

int ReadConfiguration(ConfigProblem* problem) {
    ConfigProblem local;
    // Lets the rest of the function fill in a reason even when the caller passed no pointer.
    ConfigProblem& why = problem ? *problem : local;
    why = ConfigProblem{};
    auto& fs = platform::Pc().fs;
    // Without a file system the result is 1 while the problem kind stays None.
    if (!fs) return 1;
    const int handle = fs->Open(kConfigFileName, platform::DosFs::Mode::Read);
    if (handle < 0) {
        const bool missing = handle == -platform::doserr::FileNotFound || handle == -platform::doserr::PathNotFound;
        why.kind = missing ? ConfigProblem::Kind::Missing : ConfigProblem::Kind::Unreadable;
        // Open reports failure as a negated DOS error code; the sign is turned back here.
        why.dosError = -handle;
        return 1;
    }
    ConfigRecord r{};
    // Asks for at most 212 bytes, so a longer file is accepted and its remainder ignored.
    const int got = fs->Read(handle, r.data(), static_cast<int>(r.size()));
    // Closed before the result is examined, so both failure returns below leave no handle open.
    fs->Close(handle);
    // A short file holds no complete record: unreadable, settings untouched.
    if (got < 0) {
        why.kind = ConfigProblem::Kind::Unreadable;
        why.dosError = -got;
        return 1;
    }
    if (got != static_cast<int>(r.size())) {
        why.kind = ConfigProblem::Kind::Short;
        why.size = got;
        return 1;
    }
    DecodeConfiguration(r, ui::colours, settings::settings);
    return 0;
}

int WriteConfiguration() {
    auto& fs = platform::Pc().fs;
    if (!fs) return 1;
    const ConfigRecord r = EncodeConfiguration(ui::colours, settings::settings);
    const std::vector<uint8_t> bytes(r.begin(), r.end());
    return fs->WriteFileAtomic(kConfigFileName, bytes) == 0 ? 0 : 1;
}

// The monitor kind is asked at each call for selectors 0 and 1; selectors 3 and 4 force one colour
// set whatever the monitor is.
void ResetSettings(int selector) {
    switch (selector) {
        case reset::All:
            ApplyColours(ui::IsMonochrome() ? ui::kMonochromeDefaults : ui::kColourDefaults);
            ApplyPathsAndPorts();
            break;
        case reset::ColoursByMonitor:
            ApplyColours(ui::IsMonochrome() ? ui::kMonochromeDefaults : ui::kColourDefaults);
            break;
        case reset::PathsAndPorts: ApplyPathsAndPorts(); break;
        case reset::MonochromeColours: ApplyColours(ui::kMonochromeDefaults); break;
        case reset::ColourColours: ApplyColours(ui::kColourDefaults); break;
        default: break;
    }
}

}  // namespace services
