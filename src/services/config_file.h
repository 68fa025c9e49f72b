// QX71.CFG: the user's settings as one 212-byte record in the current
// directory, all numbers little-endian.  Read once at start-up; written when
// the user saves on a setup screen; reset to defaults by selector.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/settings.h"
#include "ui/colours.h"

namespace services {

constexpr char kConfigFileName[] = "QX71.CFG";

// The record layout, used by both the reader and the writer.
namespace cfg {
constexpr std::size_t Reserved = 0;        // 2 bytes, written 0, ignored on reading
constexpr std::size_t StatusLine = 2;
constexpr std::size_t ScreenOutline = 3;
constexpr std::size_t Text = 4;
constexpr std::size_t Stored = 5;
constexpr std::size_t MessageLine = 6;
constexpr std::size_t Highlight = 7;
constexpr std::size_t PopupOutline = 8;
constexpr std::size_t Background = 9;
constexpr std::size_t PsdbPath = 10;       // length byte + 65 positions
constexpr std::size_t ArchivePath = 76;
constexpr std::size_t BackupPath = 142;
constexpr std::size_t PathBlock = 66;
constexpr std::size_t RadioPort = 208;     // 16-bit
constexpr std::size_t SecondPort = 210;    // 16-bit
constexpr std::size_t Size = 212;
}  // namespace cfg
static_assert(cfg::PsdbPath + cfg::PathBlock == cfg::ArchivePath);
static_assert(cfg::ArchivePath + cfg::PathBlock == cfg::BackupPath);
static_assert(cfg::BackupPath + cfg::PathBlock == cfg::RadioPort);
static_assert(cfg::SecondPort + 2 == cfg::Size);

using ConfigRecord = std::array<uint8_t, cfg::Size>;

// The record for a set of colours and settings (reserved word 0; the fourth
// path is not part of it).
ConfigRecord EncodeConfiguration(const ui::Colours& c, const settings::Settings& s);
// Copies the record's colours into c, the three stored paths and both ports
// into s; nothing is validated.  A path length byte above 65 is taken as 65, the most
// the string holds.
void DecodeConfiguration(const ConfigRecord& record, ui::Colours& c, settings::Settings& s);

// Why the file was not read: not there (a first start), there but not
// openable, or holding fewer than 212 bytes (size: how many it holds).
struct ConfigProblem {
    enum class Kind { None, Missing, Unreadable, Short } kind = Kind::None;
    int dosError = 0;
    long size = 0;
};
// 0 when a whole record was read into ui::colours and settings::settings; 1 when the file cannot
// be opened or holds fewer than 212 bytes (settings untouched); why, into *problem.
int ReadConfiguration(ConfigProblem* problem = nullptr);
// 0 when the record was written; 1 when it could not be.  The new file is
// written beside the old one and renamed over it, so a failed write (full
// disk, crash) leaves the previous configuration as it was.
int WriteConfiguration();

// Reset selectors.
namespace reset {
constexpr int All = 0;            // colours by monitor kind, then paths and ports
constexpr int ColoursByMonitor = 1;
constexpr int PathsAndPorts = 2;
constexpr int MonochromeColours = 3;
constexpr int ColourColours = 4;
}  // namespace reset
// Default values for the selector (0-4); other selectors change nothing.
void ResetSettings(int selector);

}  // namespace services
