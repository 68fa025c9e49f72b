/*
 * Checks how the colours and settings are laid out in the configuration record, written to disk,
 * read back and reset. ReadConfiguration, WriteConfiguration and ResetSettings work on the globals
 * settings::settings and ui::colours, while EncodeConfiguration takes both as arguments and
 * supplies the bytes to compare with. Most round trips follow one order: set the globals, write,
 * spoil the globals, read, compare, so that a value which comes back must have come from the file.
 * The file helpers go straight to the host folder, which lets a test plant or inspect raw bytes
 * without the service. Reads and writes return 0 on success and 1 on failure.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "shell_fixture.h"
#include "ui/colours.h"

namespace {

using shelltest::HostPath;
using shelltest::ShellTest;

// A file that cannot be opened gives an empty vector, not an error, so callers that need the file
// compare its size or contents.
std::vector<uint8_t> FileBytes(const char* dosPath) {
    std::ifstream in(HostPath(dosPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a shorter record leaves nothing of a longer one behind. An empty vector
// makes a file of zero bytes.
void PutFile(const char* dosPath, const std::vector<uint8_t>& bytes) {
    std::ofstream out(HostPath(dosPath), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A path whose string holds characters past its length (as a path that was
// once longer leaves them), which the file must keep.
Str65 PathWithTail(std::string_view shown, std::string_view tail) {
    // Append then Resize leaves the tail in the buffer behind the shorter length. With
    // "C:\QX71\ARCHIVE" (15) and "OLDTAIL" (7), the length goes to 22 and back to 15, and
    // positions 15 to 21 still hold the tail. Both parts together must fit in the 65 characters of
    // a path.
    Str65 p(shown);
    p.Append(tail);
    p.Resize(shown.size());
    return p;
}

using ConfigFileTest = ShellTest;

TEST_F(ConfigFileTest, RecordLayoutIsLittleEndianAtFixedOffsets) {
    ui::Colours c{};
    // The values 1 to 8 follow the order of the bytes in the record, not the order of the struct's
    // use elsewhere, so the loop below can expect i + 1 at byte 2 + i.
    c.statusLineColour = 1;
    c.screenOutlineColour = 2;
    c.textColour = 3;
    c.storedColour = 4;
    c.messageLineColour = 5;
    c.highlightColour = 6;
    c.popupOutlineColour = 7;
    c.backgroundColour = 8;
    settings::Settings s;
    s.psdbPath = "P";
    s.archivePath = "C:\\ARCH";
    s.backupPath = "A:\\";
    // The two bytes of each port differ, so a swapped byte order would show: 0x0102 must be stored
    // as 02 01.
    s.radioPort = 0x0102;
    s.secondPort = 0xA0B0;
    const services::ConfigRecord r = services::EncodeConfiguration(c, s);

    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[2 + i], i + 1) << "colour byte " << 2 + i;
    // Each path takes 66 bytes, a length byte and 65 characters, whatever its length. The length
    // bytes are thus at 10, 76 and 142, the ports follow at 208 and 210, and the record ends at
    // 212.
    EXPECT_EQ(r[10], 1);
    EXPECT_EQ(r[11], 'P');
    EXPECT_EQ(r[76], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[77]), 7), "C:\\ARCH");
    EXPECT_EQ(r[142], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[143]), 3), "A:\\");
    EXPECT_EQ(r[208], 0x02);
    EXPECT_EQ(r[209], 0x01);
    EXPECT_EQ(r[210], 0xB0);
    EXPECT_EQ(r[211], 0xA0);
}

TEST_F(ConfigFileTest, WriteThenReadReproducesEverySettingByteForByte) {
    auto& s = settings::settings;
    auto& c = ui::colours;
    services::ResetSettings(services::reset::All);  // blank-padded 64-character paths
    // 31 is above the 16 colours the setup screen steps through. It must come back unchanged,
    // because the file keeps a colour byte as it is.
    c.statusLineColour = 31;
    c.textColour = 0;
    c.backgroundColour = 7;
    s.archivePath = PathWithTail("C:\\QX71\\ARCHIVE", "OLDTAIL");
    s.psdbPath = std::string(65, 'Z');  // full length
    s.radioPort = 2;
    s.secondPort = 1;
    ASSERT_EQ(services::WriteConfiguration(), 0);

    const std::vector<uint8_t> written = FileBytes(services::kConfigFileName);
    // The size has to be settled first: std::equal below is given no end for the second range and
    // relies on the lengths matching.
    ASSERT_EQ(written.size(), services::cfg::Size);
    const services::ConfigRecord expected = services::EncodeConfiguration(c, s);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), expected.begin()));

    const settings::Settings before = s;
    const ui::Colours coloursBefore = c;
    // s and c are references to the globals, so these assignments wipe the live settings before
    // the read.
    s = settings::Settings{};
    c = ui::kColourDefaults;
    ASSERT_EQ(services::ReadConfiguration(), 0);
    EXPECT_EQ(c.statusLineColour, 31);
    EXPECT_EQ(c.textColour, 0);
    EXPECT_EQ(c.backgroundColour, 7);
    EXPECT_EQ(s.archivePath.view(), "C:\\QX71\\ARCHIVE");
    EXPECT_EQ(s.backupPath.view(), std::string(64, ' '));
    EXPECT_EQ(s.psdbPath.view(), std::string(65, 'Z'));
    EXPECT_EQ(s.radioPort, 2);
    EXPECT_EQ(s.secondPort, 1);
    // Positions past a path's length come back too, so writing again gives
    // the same file.
    EXPECT_EQ(std::string(s.archivePath.data() + 15, 7), "OLDTAIL");
    // The snapshots were taken before the wipe, so equal records mean that no byte was lost on the
    // way, the characters behind the path lengths included.
    const services::ConfigRecord again = services::EncodeConfiguration(c, s);
    EXPECT_EQ(again, services::EncodeConfiguration(coloursBefore, before));
}

TEST_F(ConfigFileTest, AnyStoredRecordWithValidLengthsSurvivesReadAndWrite) {
    std::vector<uint8_t> bytes(services::cfg::Size);
    // 37 is odd, so the pattern does not repeat within 256 bytes, and a byte that moved or was
    // dropped would show. For example, i = 7 gives 270, stored as 14.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    bytes[0] = bytes[1] = 0;  // the reserved word is written as 0
    // The lengths cover empty, full and in between. They must stay within 65, since a larger one
    // would be cut on reading and the file written afterwards would differ.
    bytes[services::cfg::PsdbPath] = 0;
    bytes[services::cfg::ArchivePath] = 65;
    bytes[services::cfg::BackupPath] = 12;
    PutFile(services::kConfigFileName, bytes);

    ASSERT_EQ(services::ReadConfiguration(), 0);
    ASSERT_EQ(services::WriteConfiguration(), 0);
    EXPECT_EQ(FileBytes(services::kConfigFileName), bytes);
}

TEST_F(ConfigFileTest, ShortOrMissingFileIsUnreadableAndChangesNothing) {
    auto& s = settings::settings;
    ui::colours.textColour = 9;
    s.archivePath = "KEEP";
    s.radioPort = 2;
    EXPECT_EQ(services::ReadConfiguration(), 1) << "no file at all";

    // The last size is 211, one byte short of a record. The filler 0x41 differs from the values
    // set above, so a read that applied part of the file before noticing its length would be
    // caught.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, services::cfg::Size - 1}) {
        PutFile(services::kConfigFileName, std::vector<uint8_t>(size, 0x41));
        EXPECT_EQ(services::ReadConfiguration(), 1) << size << " bytes";
        EXPECT_EQ(ui::colours.textColour, 9);
        EXPECT_EQ(s.archivePath.view(), "KEEP");
        EXPECT_EQ(s.radioPort, 2);
    }
}

TEST_F(ConfigFileTest, OutOfRangeValuesAreTakenAsStoredWithoutOverrunningAPath) {
    std::vector<uint8_t> bytes(services::cfg::Size, 'x');
    for (std::size_t i = 2; i <= 9; ++i) bytes[i] = 0xFF;
    bytes[services::cfg::PsdbPath] = 0xFF;  // longer than a path can be
    bytes[services::cfg::ArchivePath] = 66;
    // 66 is the first length that is too long, next to 255 as the extreme. Both are cut to 65,
    // while 3 is taken as it stands.
    bytes[services::cfg::BackupPath] = 3;
    // Low byte first: 7 + 0 * 256 gives port 7, and FF FF gives 0xFFFF. Neither is a port the
    // setup screen offers, yet both are accepted.
    bytes[208] = 7;
    bytes[209] = 0;
    bytes[210] = 0xFF;
    bytes[211] = 0xFF;
    PutFile(services::kConfigFileName, bytes);

    ASSERT_EQ(services::ReadConfiguration(), 0);
    const auto& s = settings::settings;
    EXPECT_EQ(ui::colours.textColour, 0xFF);
    EXPECT_EQ(ui::colours.backgroundColour, 0xFF);
    EXPECT_EQ(s.psdbPath.size(), 65u);
    EXPECT_EQ(s.archivePath.size(), 65u);
    EXPECT_EQ(s.backupPath.view(), "xxx");
    EXPECT_EQ(s.radioPort, 7);
    EXPECT_EQ(s.secondPort, 0xFFFF);
}

TEST_F(ConfigFileTest, FourthPathStaysInMemory) {
    services::ResetSettings(services::reset::All);
    settings::settings.fourthPath = "FOURTH-PATH-MARKER";
    ASSERT_EQ(services::WriteConfiguration(), 0);
    const std::vector<uint8_t> bytes = FileBytes(services::kConfigFileName);
    EXPECT_EQ(bytes.size(), services::cfg::Size);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("FOURTH"), std::begin("FOURTH") + 6),
              bytes.end());

    // Changed after the write, so a read that cleared or replaced the fourth path would be
    // noticed.
    settings::settings.fourthPath = "STILL HERE";
    ASSERT_EQ(services::ReadConfiguration(), 0);
    EXPECT_EQ(settings::settings.fourthPath.view(), "STILL HERE");
}

TEST_F(ConfigFileTest, FailedWriteReportsOneAndLeavesTheOldFileWhole) {
    services::ResetSettings(services::reset::All);
    settings::settings.archivePath = "OLD";
    ASSERT_EQ(services::WriteConfiguration(), 0);
    const std::vector<uint8_t> old = FileBytes(services::kConfigFileName);

    // The new file cannot be made beside the old one (a folder is in the
    // way of the writer's temporary name): the write fails as a full disk
    // would, and the old configuration must still be there, whole.
    const std::string blocker = HostPath(services::kConfigFileName) + ".qx71-new";
    ASSERT_EQ(::mkdir(blocker.c_str(), 0755), 0);
    settings::settings.archivePath = "NEW";
    // The failure must be reported and must not have touched the old file, which the byte
    // comparison with the earlier snapshot confirms.
    EXPECT_EQ(services::WriteConfiguration(), 1);
    EXPECT_EQ(FileBytes(services::kConfigFileName), old);
    ::rmdir(blocker.c_str());

    // Nor is a folder in the file's own place ever replaced.
    ASSERT_EQ(platform::Pc().fs->Delete(services::kConfigFileName), 0);
    // The file was deleted just before to free its name for the folder. The write must then fail
    // and leave the folder standing.
    ASSERT_EQ(platform::Pc().fs->MakeDirectory(services::kConfigFileName), 0);
    EXPECT_EQ(services::WriteConfiguration(), 1);
    EXPECT_TRUE(platform::Pc().fs->DirectoryExists(services::kConfigFileName));
}

struct ResetCase {
    int selector;
    bool monochromeDisplay;
    bool coloursChange;
    // Looked at when coloursChange is true. In the other rows the colours must keep their old
    // values and this flag has no effect.
    bool monochromeSet;  // which colour set, when they change
    bool pathsChange;
};

TEST_F(ConfigFileTest, ResetSelectors) {
    // Selectors 0 and 1 choose the colour set by the display, so each runs on both kinds.
    // Selectors 3 and 4 force a set and are run on the opposite display to prove that it is
    // ignored. Selector 2 leaves the colours alone, and 5 and -1 change nothing.
    const ResetCase cases[] = {
        {0, false, true, false, true}, {0, true, true, true, true},
        {1, false, true, false, false}, {1, true, true, true, false},
        {2, false, false, false, true}, {2, true, false, false, true},
        {3, false, true, true, false}, {4, true, true, false, false},
        {5, false, false, false, false}, {-1, false, false, false, false},
    };
    const std::string blanks(64, ' ');
    for (const ResetCase& c : cases) {
        SCOPED_TRACE("selector " + std::to_string(c.selector) +
                     (c.monochromeDisplay ? " on monochrome" : " on colour"));
        platform::Pc().video.SetMonochrome(c.monochromeDisplay);
        auto& s = settings::settings;
        auto& k = ui::colours;
        // 30 and 6 occur in neither colour set, so an untouched colour cannot be mistaken for a
        // reset one.
        k.statusLineColour = k.screenOutlineColour = k.textColour = k.storedColour = 30;
        k.messageLineColour = k.highlightColour = k.popupOutlineColour = 30;
        k.backgroundColour = 6;
        s.psdbPath = s.archivePath = s.backupPath = s.fourthPath = "X";
        s.radioPort = 2;
        s.secondPort = 1;

        services::ResetSettings(c.selector);

        // The order here must match the three expected arrays below, which are compared position
        // by position.
        const std::array<uint8_t, 8> got = {k.statusLineColour, k.screenOutlineColour,
                                            k.textColour,       k.storedColour,
                                            k.messageLineColour, k.highlightColour,
                                            k.popupOutlineColour, k.backgroundColour};
        const std::array<uint8_t, 8> colour = {15, 12, 14, 11, 11, 15, 15, 1};
        const std::array<uint8_t, 8> mono = {7, 12, 7, 15, 15, 15, 15, 0};
        const std::array<uint8_t, 8> untouched = {30, 30, 30, 30, 30, 30, 30, 6};
        EXPECT_EQ(got, !c.coloursChange ? untouched : c.monochromeSet ? mono : colour);
        // Paths and ports are reset together: the three stored paths and the memory-only fourth
        // become 64 blanks, and the ports return from 2 and 1 to 1 and 2.
        if (c.pathsChange) {
            EXPECT_EQ(s.psdbPath.view(), blanks);
            EXPECT_EQ(s.archivePath.view(), blanks);
            EXPECT_EQ(s.backupPath.view(), blanks);
            EXPECT_EQ(s.fourthPath.view(), blanks);
            EXPECT_EQ(s.radioPort, 1);
            EXPECT_EQ(s.secondPort, 2);
        } else {
            EXPECT_EQ(s.archivePath.view(), "X");
            EXPECT_EQ(s.fourthPath.view(), "X");
            EXPECT_EQ(s.radioPort, 2);
            EXPECT_EQ(s.secondPort, 1);
        }
    }
}

}  // namespace
