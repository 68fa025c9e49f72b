/*
 * Checks a DOS-style file layer against real host folders, so each result can be compared with
 * what is actually on disk. The fixture builds a fresh temporary tree for every test and maps two
 * of its folders as drives, leaving a third outside both. The tests then go through DOS paths and
 * handles, and look at the host side directly where a return code alone would prove too little.
 * Failures come back as negated DOS error codes, which is why many checks only ask for a value
 * below zero.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfs.h"

namespace {

namespace fs = std::filesystem;

// The mappings point into root_, so the folders are made before MapDrive is called and removed
// only after the test body has ended.
class DosFsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qx71-dosfs-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::create_directories(root_ + "/c/Archive");
        fs::create_directories(root_ + "/a");
        fs::create_directories(root_ + "/outside");
        Put(root_ + "/c/Archive/Radio.Dat", "abc");
        Put(root_ + "/outside/SECRET.TXT", "x");
        dos_.MapDrive('C', root_ + "/c");
        // The lower-case letter is deliberate: the tests reach this drive as A:. The third
        // argument marks it removable, which the media descriptor test relies on.
        dos_.MapDrive('a', root_ + "/a", true);
    }
    // Runs even when an ASSERT ends the test early. Handles may still be open here, since dos_
    // outlives this call; POSIX allows open files to be removed.
    void TearDown() override { fs::remove_all(root_); }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string Get(const std::string& path) {
        std::ifstream in(path);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as
        // an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
    platform::DosFs dos_;
};

TEST_F(DosFsTest, PathsMapIgnoringCaseAndNewNamesAreTakenAsGiven) {
    struct Case {
        const char* dos;
        const char* host;  // under root_, or nullptr for refused
    } cases[] = {
        {"C:\\ARCHIVE\\RADIO.DAT", "/c/Archive/Radio.Dat"},
        {"archive\\radio.dat", "/c/Archive/Radio.Dat"},  // current drive C:, relative to its root
        {"\\Archive/RADIO.dat", "/c/Archive/Radio.Dat"},
        {"C:\\ARCHIVE\\NEW.DAT", "/c/Archive/NEW.DAT"},
        {"C:\\NoDir\\Archive\\X", "/c/NoDir/Archive/X"},
        {"C:\\ARCHIVE\\..\\ARCHIVE\\.\\RADIO.DAT", "/c/Archive/Radio.Dat"},
        {"A:\\FILE", "/a/FILE"},
        {"C:\\..\\outside\\SECRET.TXT", nullptr},
        {"..\\outside", nullptr},
        {"C:\\ARCHIVE\\..\\..\\c", nullptr},
        {"\\..", nullptr},
        {"B:\\X", nullptr},  // no such drive
        {"1:\\X", nullptr},
    };
    // A path is refused as soon as it climbs above the root, even if it would come back: in
    // C:\ARCHIVE\..\..\c the first .. reaches the root and the second leaves it, though the host
    // folder c is the root itself.
    for (const Case& c : cases) {
        auto host = dos_.HostPath(c.dos);
        if (c.host) {
            ASSERT_TRUE(host.has_value()) << c.dos;
            EXPECT_EQ(*host, root_ + c.host) << c.dos;
        } else {
            EXPECT_FALSE(host.has_value()) << c.dos << " -> " << host.value_or("");
        }
    }
}

TEST_F(DosFsTest, EscapingTheDriveNeverReachesTheFile) {
    // The target exists on the host, so a failure here cannot be put down to a missing file.
    EXPECT_LT(dos_.Open("C:\\..\\OUTSIDE\\SECRET.TXT", platform::DosFs::Mode::Read), 0);
    EXPECT_LT(dos_.Create("..\\outside\\NEW.TXT"), 0);
    EXPECT_FALSE(fs::exists(root_ + "/outside/NEW.TXT"));
    EXPECT_LT(dos_.Delete("C:\\..\\outside\\SECRET.TXT"), 0);
    EXPECT_TRUE(fs::exists(root_ + "/outside/SECRET.TXT"));
}

TEST_F(DosFsTest, CreateWriteReadSeekSize) {
    const int h = dos_.Create("C:\\ARCHIVE\\New.Dat");
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos_.Write(h, "hello", 5), 5);
    EXPECT_EQ(dos_.Size(h), 5);
    EXPECT_EQ(dos_.Seek(h, 1, SEEK_SET), 1);
    // Zero-filled so that the four bytes read, from offset 1 to the end of five, form a terminated
    // string for the comparison.
    char buf[8] = {};
    EXPECT_EQ(dos_.Read(h, buf, 8), 4);
    EXPECT_STREQ(buf, "ello");
    EXPECT_EQ(dos_.Close(h), 0);
    EXPECT_EQ(dos_.Close(h), -platform::doserr::InvalidHandle);
    EXPECT_TRUE(fs::exists(root_ + "/c/Archive/New.Dat"));  // the case as given
    // and found again under any case
    EXPECT_TRUE(dos_.FileExists("c:\\archive\\NEW.DAT"));
}

TEST_F(DosFsTest, ErrorsAreDosCodes) {
    using platform::DosFs;
    namespace e = platform::doserr;
    EXPECT_EQ(dos_.Open("C:\\ARCHIVE\\NONE.DAT", DosFs::Mode::Read), -e::FileNotFound);
    EXPECT_EQ(dos_.Open("C:\\NODIR\\NONE.DAT", DosFs::Mode::Read), -e::PathNotFound);
    EXPECT_EQ(dos_.Open("C:\\ARCHIVE", DosFs::Mode::Read), -e::AccessDenied);
    EXPECT_EQ(dos_.Read(99, nullptr, 1), -e::InvalidHandle);
    EXPECT_EQ(dos_.Delete("C:\\ARCHIVE\\NONE.DAT"), -e::FileNotFound);
    // DOS never renames over a file that exists.
    Put(root_ + "/c/Archive/Other.Dat", "zz");
    // A plain POSIX rename would silently replace the target, so the check has to be made before
    // it.
    EXPECT_EQ(dos_.Rename("C:\\ARCHIVE\\RADIO.DAT", "C:\\ARCHIVE\\OTHER.DAT"), -e::AccessDenied);
    EXPECT_EQ(Get(root_ + "/c/Archive/Other.Dat"), "zz");
    EXPECT_EQ(dos_.Rename("C:\\ARCHIVE\\RADIO.DAT", "C:\\ARCHIVE\\MOVED.DAT"), 0);
    EXPECT_EQ(Get(root_ + "/c/Archive/MOVED.DAT"), "abc");
}

TEST_F(DosFsTest, HandlesRunOut) {
    std::vector<int> open;
    int h = 0;
    while ((h = dos_.Open("C:\\ARCHIVE\\RADIO.DAT", platform::DosFs::Mode::Read)) >= 0) open.push_back(h);
    // The loop leaves the first failing result in h: 20 opens succeed and the 21st gives the
    // error.
    EXPECT_EQ(h, -platform::doserr::TooManyOpen);
    EXPECT_EQ(open.size(), 20u);
    EXPECT_EQ(dos_.Close(open[3]), 0);
    EXPECT_GE(dos_.Open("C:\\ARCHIVE\\RADIO.DAT", platform::DosFs::Mode::Read), 0);
}

TEST_F(DosFsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4};
    EXPECT_EQ(dos_.WriteFileAtomic("C:\\archive\\radio.dat", bytes), 0);
    std::vector<uint8_t> back;
    EXPECT_EQ(dos_.ReadWholeFile("C:\\ARCHIVE\\RADIO.DAT", back), 0);
    EXPECT_EQ(back, bytes);
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(root_ + "/c/Archive")) {
        (void)e;
        ++entries;
    }
    // The folder began with one file, so a count of 1 also rules out a second file spelled
    // radio.dat beside Radio.Dat.
    EXPECT_EQ(entries, 1u);  // written over Radio.Dat itself, no leftover
    EXPECT_EQ(dos_.WriteFileAtomic("C:\\NODIR\\X.DAT", bytes), -platform::doserr::PathNotFound);
}

TEST_F(DosFsTest, MediaDescriptorAndFreeSpace) {
    EXPECT_EQ(dos_.MediaDescriptor(3), 0xF8);  // C: fixed
    EXPECT_EQ(dos_.MediaDescriptor(1), 0xF0);  // A: declared removable
    EXPECT_EQ(dos_.MediaDescriptor(0), 0xF8);  // default drive = C:
    EXPECT_FALSE(dos_.MediaDescriptor(2).has_value());  // no B:
    auto free = dos_.FreeBytes(0);
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    EXPECT_FALSE(dos_.FreeBytes(2).has_value());
}

TEST_F(DosFsTest, DirectoriesAndProgramFilesFromTheProgramFolder) {
    EXPECT_TRUE(dos_.DirectoryExists("C:\\"));
    EXPECT_TRUE(dos_.DirectoryExists("c:\\ARCHIVE"));
    EXPECT_FALSE(dos_.DirectoryExists("C:\\ARCHIVE\\RADIO.DAT"));
    EXPECT_EQ(dos_.MakeDirectory("C:\\Backup"), 0);
    EXPECT_TRUE(fs::is_directory(root_ + "/c/Backup"));
    // Differs from the existing folder only in case; a case-sensitive host would otherwise create
    // a second one.
    EXPECT_EQ(dos_.MakeDirectory("C:\\BACKUP"), -platform::doserr::AccessDenied);

    // The help file is found beside the installed program, but a file that
    // is not one of the program's own is not.
    Put(root_ + "/outside/QX71.HLP", "help");
    Put(root_ + "/outside/QX71.CFG", "cfg");
    dos_.SetProgramFolders({root_ + "/outside"});
    const int h = dos_.Open("QX71.HLP", platform::DosFs::Mode::Read);
    ASSERT_GE(h, 0);
    EXPECT_EQ(dos_.Size(h), 4);
    dos_.Close(h);
    EXPECT_LT(dos_.Open("QX71.CFG", platform::DosFs::Mode::Read), 0);
    // The drive's own copy comes first.
    Put(root_ + "/c/qx71.hlp", "local help");
    const int h2 = dos_.Open("QX71.HLP", platform::DosFs::Mode::Read);
    ASSERT_GE(h2, 0);
    // The lengths tell the copies apart: 4 bytes in the program folder, 10 on the drive.
    EXPECT_EQ(dos_.Size(h2), 10);
    dos_.Close(h2);
}

}  // namespace
