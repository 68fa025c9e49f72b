// Archive data files: names, paths, the block counter of a read, the
// generations of three saves, and a failed write that keeps both.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "archive_screens/archive_screens.h"
#include "archive_screens/data_file_screen.h"
#include "archive/data_file.h"
#include "archive_fixture.h"
#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "platform/machine.h"

namespace {

using namespace archive_test;

// Drives the archive's file functions on a host folder that plays drive C:, checking both the
// bytes on disk and the progress text left on the emulated screen. Write sends an image through
// the save, Work reads back what the save or read displayed, and Get and Exists look at the folder
// from the host side. Saves that retire a current copy get Whole images, because a copy that fails
// the codeplug checks is set aside instead of becoming the "B" file; Image fills serve where
// nothing is retired.
class DataFile : public ArchiveFixture {
protected:
    // Work-area text (column 1 = screen column 2, row 1 = screen row 7).
    static std::string Work(int col, int row, int length) {
        std::string s;
        // Read counts cells from 0, so Work(22, 8, n) starts at cell (22, 13), which is screen
        // column 23, row 14.
        for (int i = 0; i < length; ++i)
            s.push_back(static_cast<char>(platform::Pc().video.Read(col + i, row + 5).ch));
        return s;
    }
    static Bytes Image(uint8_t fill) { return Bytes(codeplug::kImageSize, fill); }
    // A whole codeplug of radio SIM0000001 (or `serial`), one generation of
    // it told from the others by a byte of the external area under its
    // checksum.
    static Bytes Whole(uint8_t generation, const char* serial = "SIM0000001") {
        Bytes b(codeplug::kImageSize);
        EXPECT_EQ(codeplug::BuildFactoryImage(11, serial, b.data()), 0);
        b[codeplug::off::kValue531] = generation;
        b[codeplug::off::kExtChecksum] = 0;
        // The stored byte is the negated sum, so the bytes from 0x200 through the checksum add up
        // to 0 modulo 256: a sum of 0x30 stores 0xD0. Without it the new generation byte would
        // leave the image damaged, and the next save would not retire it.
        uint8_t sum = 0;
        for (int k = 0x200; k < codeplug::off::kExtChecksum; ++k) sum = static_cast<uint8_t>(sum + b[k]);
        b[codeplug::off::kExtChecksum] = static_cast<uint8_t>(-sum);
        return b;
    }
    int Write(const Bytes& image, const char* path, bool retire) {
        return archive::WriteDataFile(image.data(), archive::PathText(path), static_cast<uint16_t>(image.size()),
                                      retire);
    }
};

TEST_F(DataFile, NamesFromSerialNumbers) {
    // The name is "A", serial characters 1 to 7, a dot, then characters 8 to 10. Short serials are
    // padded with blanks to ten and an eleventh character is dropped, as in the last case. Dots,
    // slashes, colons, wildcards and control characters turn into "_". That last literal is split
    // because \x would otherwise swallow the digits after it.
    struct Case {
        const char* serial;
        const char* name;
    } cases[] = {
        {"SIM0000001", "ASIM0000.001"},
        {"12345", "A12345  .   "},          // blanks stay, as the index has always held them
        {"AB.CD\\E:F/", "AAB_CD_E._F_"},     // nothing of a path survives
        {"..\\..\\X*?", "A______X.__ "},
        {"\x01" "2345678901", "A_234567.890"},
    };
    for (const Case& c : cases) EXPECT_EQ(archive::DataFileName(c.serial).view(), c.name) << c.serial;
}

TEST_F(DataFile, OnlyPlainNamesInsideTheFolderAreUsed) {
    // A plain name has at most 8 characters before the dot and 3 after it. Trailing blanks pass,
    // since short serials produce them, but a leading blank does not. "C:ASIM.001" has no
    // backslash yet still names a drive, so it is refused too.
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"ASIM0000.001", true}, {"A12345  .   ", true}, {"README", true}, {"A.B", true},
        {"C:ASIM.001", false},  {"..\\QX71.CFG", false}, {"SUB\\A.001", false}, {"A/B.001", false},
        {"..", false},          {".", false},           {"", false},          {"TOOLONGNA.ME", false},
        {"A.ABCD", false},      {"A*.001", false},      {" A.001", false},    {"A\x07.001", false},
    };
    for (const Case& c : cases) EXPECT_EQ(archive::IsPlainDosName(c.name), c.plain) << c.name;
}

TEST_F(DataFile, FullPaths) {
    // Blanks after the folder are trimmed and a backslash is added only where one is lacking; an
    // empty folder leaves the bare name. The name loses its trailing blanks but keeps those before
    // the dot.
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\DATA\\", "ASIM0000.001", "C:\\DATA\\ASIM0000.001"},
        {"C:\\DATA", "ASIM0000.001", "C:\\DATA\\ASIM0000.001"},
        {"C:\\DATA     ", "ASIM0000.001", "C:\\DATA\\ASIM0000.001"},
        {"", "ASIM0000.001", "ASIM0000.001"},
        {"C:\\DATA", "A12345  .   ", "C:\\DATA\\A12345  ."},
    };
    for (const Case& c : cases) EXPECT_EQ(archive::DataFilePath(c.folder, c.name).view(), c.path) << c.folder;
}

TEST_F(DataFile, ReadingCountsBlocksOf256) {
    struct Case {
        std::size_t size;
        const char* block;  // at column 47, row 8 when the read is over
        const char* total;  // at column 53
    } cases[] = {
        {2560, "10", "10"},
        {2400, "10", "09"},  // its last 96 bytes are block 10 of 9
        {256, "01", "01"},
        {0, "xx", "00"},
    };
    // The total is the size divided by 256, rounded down, while the counter also counts a partial
    // block: 2400 / 256 gives 09, yet block 10 is read. An empty file reads no block, so the "xx"
    // placeholder stays.
    for (const Case& c : cases) {
        Bytes file(c.size);
        for (std::size_t k = 0; k < c.size; ++k) file[k] = static_cast<uint8_t>(k * 7);
        Put("RADIO.DAT", file);
        Bytes buffer(codeplug::kImageBufferSize, 0xEE);
        // Starting at -1 shows that the read sets the size even for the empty file, where 0 is
        // expected.
        long size = -1;
        ASSERT_EQ(archive::ReadDataFile(archive::PathText("C:\\RADIO.DAT"), buffer.data(), size), 0) << c.size;
        EXPECT_EQ(size, static_cast<long>(c.size));
        EXPECT_EQ(Work(22, 8, 34), std::string("Getting Data File Block  ") + c.block + " of " + c.total + ".")
            << c.size;
        EXPECT_EQ(Work(21, 2, 35), "GET CODEPLUG DATA FROM ARCHIVE FILE");
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(c.size)), file) << c.size;
        EXPECT_EQ(buffer[c.size], 0xEE) << c.size;  // nothing beyond the file
    }
}

TEST_F(DataFile, ALongerFileFillsOnlyTheImage) {
    Bytes file(4000, 0x5A);
    Put("LONG.DAT", file);
    Bytes buffer(codeplug::kImageBufferSize, 0xEE);
    long size = 0;
    // The size reported is that of the whole file, so a caller can tell it is too long, though
    // copying and counting stop at 2560 bytes, block 10.
    ASSERT_EQ(archive::ReadDataFile(archive::PathText("LONG.DAT"), buffer.data(), size), 0);
    EXPECT_EQ(size, 4000);
    EXPECT_EQ(buffer[2559], 0x5A);
    EXPECT_EQ(buffer[2560], 0xEE);
    EXPECT_EQ(buffer[2561], 0xEE);
    EXPECT_EQ(Work(22, 8, 34), "Getting Data File Block  10 of 10.");
}

TEST_F(DataFile, AMissingFileIsNotOpened) {
    Bytes buffer(codeplug::kImageBufferSize);
    long size = 0;
    EXPECT_EQ(archive::ReadDataFile(archive::PathText("C:\\NONE.DAT"), buffer.data(), size), 1);
}

TEST_F(DataFile, ThreeSavesKeepTwoGenerations) {
    MakeFolder("ARCH");
    settings::settings.archivePath = "C:\\ARCH";
    // Each save moves the current "A" file to "B": after the third, "A" holds 3, "B" holds 2 and
    // generation 1 is gone.
    for (uint8_t generation : {1, 2, 3}) {
        ASSERT_EQ(Write(Whole(generation), "C:\\ARCH\\ASIM0000.001", true), 0);
        EXPECT_EQ(Work(22, 11, 33), "Saving Data File Block  10 of 10.");
    }
    EXPECT_EQ(Get("ARCH/ASIM0000.001"), Whole(3));
    EXPECT_EQ(Get("ARCH/BSIM0000.001"), Whole(2));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(Host("ARCH"))) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2);  // no temporary file left behind
    // The backup pass replaces its copy and keeps no generation.
    MakeFolder("BACK");
    ASSERT_EQ(Write(Image(1), "C:\\BACK\\ASIM0000.001", false), 0);
    ASSERT_EQ(Write(Image(2), "C:\\BACK\\ASIM0000.001", false), 0);
    EXPECT_EQ(Get("BACK/ASIM0000.001"), Image(2));
    EXPECT_FALSE(Exists("BACK/BSIM0000.001"));
}

TEST_F(DataFile, AFailedWriteKeepsBothGenerations) {
    MakeFolder("ARCH");
    settings::settings.archivePath = "C:\\ARCH";
    ASSERT_EQ(Write(Whole(1), "C:\\ARCH\\ASIM0000.001", true), 0);
    ASSERT_EQ(Write(Whole(2), "C:\\ARCH\\ASIM0000.001", true), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write return an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit drops, so it can be raised again without privileges. It covers the whole
    // process, hence the reset right after the save, before any check.
    small.rlim_cur = 1000;  // the disk fills up in the middle of the file
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = Write(Whole(3), "C:\\ARCH\\ASIM0000.001", true);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, archive::writeresult::kWriteFailed);
    EXPECT_EQ(Get("ARCH/ASIM0000.001"), Whole(2));
    EXPECT_EQ(Get("ARCH/BSIM0000.001"), Whole(1));
    EXPECT_FALSE(Exists("ARCH/~SIM0000.001"));
    // A folder that is gone: nothing can be created.
    EXPECT_EQ(Write(Image(3), "C:\\GONE\\ASIM0000.001", true), archive::writeresult::kNotCreated);
}

TEST_F(DataFile, FreeSpaceAndDriveKinds) {
    uint32_t free = 0;
    // Drives are numbered from 1 for A:, and 0 means the current drive. As an example of
    // saturation, 5 GiB free must read as 0xFFFFFFFF, where plain truncation would give 1 GiB.
    ASSERT_EQ(archive::FreeDiskSpace(3, free), 0);  // C:
    const uint64_t host = *platform::Pc().fs->FreeBytes(3);
    // Above 4 GiB the 32-bit figure saturates instead of wrapping.
    EXPECT_EQ(free, host > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(host));
    EXPECT_EQ(archive::FreeDiskSpace(2, free), 1);  // no B:
    EXPECT_TRUE(archive::IsFixedDisk(0));
    EXPECT_TRUE(archive::IsFixedDisk(3));
    platform::Pc().fs->MapDrive('A', root_, true);
    EXPECT_FALSE(archive::IsFixedDisk(1));
    EXPECT_FALSE(archive::IsFixedDisk(4));
    struct Case {
        const char* path;
        int drive;
    } cases[] = {{"C:\\ARCH", 3}, {"a:\\", 1}, {"\\ARCH", 0}, {"", 0}, {"1:\\X", 0}};
    // The letter's case does not matter. A path without a drive letter gives 0, and a digit before
    // the colon is no letter.
    for (const Case& c : cases) EXPECT_EQ(archive::DriveOfPath(c.path), c.drive) << c.path;
}

}  // namespace
