// Archive folders as a technician or an intruder can leave them: a current
// data file cut short, emptied, overwritten or another radio's; symbolic
// links in place of the data files, their temporary names and the index;
// another bench creating the index at the very moment this one does.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "archive/data_file.h"
#include "archive/dbf_index.h"
#include "archive_screens/open_archive.h"
#include "archive_fixture.h"
#include "codeplug/factory_image.h"
#include "codeplug/image.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "ui/status_line.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

class HostileArchive : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        MakeFolder("ARCH");
        MakeFolder("BACK");
        Put("PRIVATE", private_);
    }
    // A whole codeplug of the radio, one generation told from another by a
    // byte of the external area under its checksum (set by hand here).
    static Bytes Whole(uint8_t generation, const char* serial = "SIM0000001") {
        Bytes b(codeplug::kImageSize);
        EXPECT_EQ(codeplug::BuildFactoryImage(11, serial, b.data()), 0);
        b[0x213] = generation;
        uint8_t sum = 0;
        for (int k = 0x200; k < 0x237; ++k) sum = static_cast<uint8_t>(sum + b[k]);
        b[0x237] = static_cast<uint8_t>(-sum);
        return b;
    }
    int Save(const Bytes& image, const char* path, bool retire, std::string* keptAside = nullptr) {
        return archive::WriteDataImage(image.data(), archive::PathText(path), static_cast<uint16_t>(image.size()),
                                       retire, nullptr, nullptr, keptAside);
    }
    void Link(const std::string& relative, const std::string& target) const {
        fs::create_symlink(target, Host(relative));
    }
    bool IsLink(const std::string& relative) const { return fs::is_symlink(Host(relative)); }
    void Clear(const std::string& folder) const {
        for (const auto& e : fs::directory_iterator(Host(folder))) fs::remove(e.path());
    }

    // What a user of the bench may read and nobody else should collect.
    const Bytes private_ = Bytes{'s', 'e', 'c', 'r', 'e', 't', '\n'};
};

// With a whole older codeplug as the "B" file, a SAVE over a current copy
// that is not a whole image of this radio leaves the "B" file as it was
// and keeps the current copy aside; a whole current copy becomes the "B"
// file as before.
TEST_F(HostileArchive, ACurrentCopyThatIsNotWholeNeverBecomesThePrevious) {
    Bytes cut = Whole(1);
    cut.resize(1000);
    Bytes noise(codeplug::kImageSize);
    uint32_t x = 12345;
    for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    Bytes flipped = Whole(1);
    flipped[0x100] ^= 0x01;  // a squelch pair byte, under the pair checksum
    Bytes longer = Whole(1);
    longer.push_back(0x00);
    Bytes external = Whole(1);
    external[0x205] = 'X';  // the external area's identification text
    struct Case {
        const char* name;
        Bytes current;
        bool keptAside;
    } cases[] = {
        {"cut to 1000 bytes", cut, true},
        {"emptied", Bytes{}, true},
        {"random bytes", noise, true},
        {"another radio's whole image", Whole(1, "SIM0000003"), true},
        {"one byte changed under a checksum", flipped, true},
        {"one byte longer than an image", longer, true},
        {"the external text overwritten", external, true},
        {"a whole older codeplug of this radio", Whole(1), false},
    };
    for (const Case& c : cases) {
        Clear("ARCH");
        Put("ARCH/BSIM0000.001", Whole(0));
        Put("ARCH/ASIM0000.001", c.current);
        std::string kept = "unset";
        ASSERT_EQ(Save(Whole(2), "C:\\ARCH\\ASIM0000.001", true, &kept), archive::writeresult::kWritten) << c.name;
        EXPECT_EQ(Get("ARCH/ASIM0000.001"), Whole(2)) << c.name;
        if (c.keptAside) {
            EXPECT_EQ(Get("ARCH/BSIM0000.001"), Whole(0)) << c.name << ": the whole older copy is gone";
            EXPECT_EQ(kept, "ASIM0000.001.DAMAGED") << c.name;
            ASSERT_TRUE(Exists("ARCH/ASIM0000.001.DAMAGED")) << c.name;
            EXPECT_EQ(Get("ARCH/ASIM0000.001.DAMAGED"), c.current) << c.name;
        } else {
            EXPECT_EQ(Get("ARCH/BSIM0000.001"), c.current) << c.name;
            EXPECT_EQ(kept, "") << c.name;
            EXPECT_FALSE(Exists("ARCH/ASIM0000.001.DAMAGED")) << c.name;
        }
    }
    // Without a "B" file yet, the damaged copy is kept aside all the same
    // and none is made of it.
    Clear("ARCH");
    Put("ARCH/ASIM0000.001", cut);
    ASSERT_EQ(Save(Whole(2), "C:\\ARCH\\ASIM0000.001", true), archive::writeresult::kWritten);
    EXPECT_FALSE(Exists("ARCH/BSIM0000.001"));
    EXPECT_EQ(Get("ARCH/ASIM0000.001.DAMAGED"), cut);
}

// Links a user of a shared folder may leave: none is read, written or
// copied through; the data file's own name as a link refuses the save.
TEST_F(HostileArchive, NoLinkInTheArchiveOrBackupFolderIsFollowed) {
    struct Case {
        const char* name;
        const char* link;    // made in the folder
        const char* target;  // relative to the link
        const char* path;    // the data file saved
        bool retire;
        int result;
    } cases[] = {
        {"the current copy links to a private file", "ARCH/ASIM0000.001", "../PRIVATE", "C:\\ARCH\\ASIM0000.001",
         true, archive::writeresult::kIsLink},
        {"the current copy links to nothing", "ARCH/ASIM0000.001", "../NOWHERE", "C:\\ARCH\\ASIM0000.001", true,
         archive::writeresult::kIsLink},
        {"the backup copy links to a private file", "BACK/ASIM0000.001", "../PRIVATE", "C:\\BACK\\ASIM0000.001",
         false, archive::writeresult::kIsLink},
        {"the temporary name links to a private file", "ARCH/~SIM0000.001", "../PRIVATE", "C:\\ARCH\\ASIM0000.001",
         true, archive::writeresult::kWritten},
        {"the previous generation links to a private file", "ARCH/BSIM0000.001", "../PRIVATE",
         "C:\\ARCH\\ASIM0000.001", true, archive::writeresult::kWritten},
        {"the previous generation's new copy links to a private file", "ARCH/BSIM0000.001.qx71-new", "../PRIVATE",
         "C:\\ARCH\\ASIM0000.001", true, archive::writeresult::kWritten},
        {"the kept-aside name links to a private file", "ARCH/ASIM0000.001.DAMAGED", "../PRIVATE",
         "C:\\ARCH\\ASIM0000.001", true, archive::writeresult::kWritten},
    };
    for (const Case& c : cases) {
        Clear("ARCH");
        Clear("BACK");
        // A damaged current copy where the link is not the current copy
        // itself, so that the kept-aside name is written too.
        const bool damaged = std::string(c.link).find(".DAMAGED") != std::string::npos;
        if (std::string(c.link) != "ARCH/ASIM0000.001") Put("ARCH/ASIM0000.001", damaged ? Bytes(7, 1) : Whole(1));
        Link(c.link, c.target);
        EXPECT_EQ(Save(Whole(2), c.path, c.retire), c.result) << c.name;
        EXPECT_EQ(Get("PRIVATE"), private_) << c.name << ": written through the link";
        EXPECT_FALSE(Exists("NOWHERE")) << c.name << ": created through the link";
        if (c.result == archive::writeresult::kIsLink) {
            EXPECT_TRUE(IsLink(c.link)) << c.name;
            EXPECT_FALSE(Exists("ARCH/BSIM0000.001")) << c.name << ": a copy made through the link";
        } else {
            EXPECT_EQ(Get("ARCH/ASIM0000.001"), Whole(2)) << c.name;
            EXPECT_NE(Get("ARCH/BSIM0000.001"), private_) << c.name << ": the private file copied";
            EXPECT_NE(Get("ARCH/ASIM0000.001.DAMAGED"), private_) << c.name << ": the private file copied";
        }
    }
    // GET: a data file that is a link is not read.
    Clear("ARCH");
    Link("ARCH/ASIM0000.001", "../PRIVATE");
    Bytes buffer(codeplug::kImageBufferSize, 0xEE);
    long size = -1;
    EXPECT_EQ(archive::ReadDataImage(archive::PathText("C:\\ARCH\\ASIM0000.001"), buffer.data(), size),
              archive::readresult::kIsLink);
    EXPECT_EQ(buffer, Bytes(codeplug::kImageBufferSize, 0xEE));
}

// A pipe put where a data file or the index belongs holds nothing up: GET
// and the index open refuse it at once, and SAVE puts the new file in its
// place (nothing of it is read for the "B" file).
TEST_F(HostileArchive, APipeInPlaceOfAnArchiveFileHoldsNothingUp) {
    ASSERT_EQ(mkfifo(Host("ARCH/ASIM0000.001").c_str(), 0666), 0);
    ASSERT_EQ(mkfifo(Host("ARCH/QX71M.DBF").c_str(), 0666), 0);
    Bytes buffer(codeplug::kImageBufferSize, 0xEE);
    long size = -1;
    EXPECT_EQ(archive::ReadDataImage(archive::PathText("C:\\ARCH\\ASIM0000.001"), buffer.data(), size),
              archive::readresult::kNotOpened);
    int32_t last = 0;
    PString<80> path;
    EXPECT_EQ(archive::OpenArchive(PString<64>("C:\\ARCH"), archive::kIndexFileName, last, path),
              archive::indexstatus::kNotOpened);
    EXPECT_EQ(archive::indexState.openError, platform::doserr::AccessDenied);
    ASSERT_EQ(Save(Whole(2), "C:\\ARCH\\ASIM0000.001", true), archive::writeresult::kWritten);
    EXPECT_EQ(Get("ARCH/ASIM0000.001"), Whole(2));
    EXPECT_FALSE(Exists("ARCH/BSIM0000.001"));
}

// An index that is a link is refused with its name on the status line,
// and the file it points at (an index elsewhere, or nothing) is never
// opened, updated or created.
TEST_F(HostileArchive, AnIndexThatIsALinkIsNotOpenedOrCreatedThrough) {
    MakeFolder("OUT");
    ASSERT_EQ(archive::CreateIndex("C:\\OUT\\QX71M.DBF"), 0);
    const Bytes outside = Get("OUT/QX71M.DBF");
    for (const char* target : {"../OUT/QX71M.DBF", "../NOWHERE.DBF"}) {
        Clear("ARCH");
        Link("ARCH/QX71M.DBF", target);
        int32_t last = 0;
        PString<80> path;
        EXPECT_EQ(archive::OpenArchive(PString<64>("C:\\ARCH"), archive::kIndexFileName, last, path),
                  archive::indexstatus::kNotOpened)
            << target;
        EXPECT_EQ(archive::indexState.reason.view(), "QX71M.DBF is a link: not opened") << target;
        EXPECT_EQ(archive::indexState.openError, platform::doserr::IsLink) << target;
        EXPECT_EQ(ui::statusLines.line2.view(), "QX71M.DBF is a link: not opened") << target;
        EXPECT_LT(archive::indexState.handle, 0) << target;
        int dosError = 0;
        EXPECT_EQ(archive::CreateIndex(path.view(), &dosError), 1) << target;
        EXPECT_EQ(dosError, platform::doserr::FileExists) << target;
        EXPECT_TRUE(IsLink("ARCH/QX71M.DBF")) << target;
        EXPECT_FALSE(Exists("NOWHERE.DBF")) << target;
        // A data file write finds no index to lock through the link either.
        EXPECT_EQ(Save(Whole(1), "C:\\ARCH\\ASIM0000.001", true), archive::writeresult::kWritten) << target;
    }
    EXPECT_EQ(Get("OUT/QX71M.DBF"), outside);
}

// Two benches create the index of one folder at the same moment: the other
// bench's index appears between this bench's look for one and its create.
// The create must fail with "file exists" and leave the other's index, which
// the other already holds open and writes its record into, as it is.
TEST_F(HostileArchive, TheLaterOfTwoCreatesNeverReplacesTheFirstsIndex) {
    auto& dosfs = *platform::Pc().fs;
    int otherHandle = -1;
    platform::DosFs::Fault fault;
    fault.op = platform::DosFs::Fault::Op::Create;
    fault.name = "QX71M.DBF";
    fault.watch = [&] {
        // The other bench: its index made, opened and held.
        Bytes header(194, 0);
        header[0] = 0x03;
        header[8] = 194;
        header[10] = 62;
        const int lengths[] = {10, 16, 12, 8, 15};
        for (int k = 0; k < 5; ++k) header[32 + 32 * k + 16] = static_cast<uint8_t>(lengths[k]);
        header[192] = 0x0D;
        Put("ARCH/QX71M.DBF", header);
        otherHandle = dosfs.Open("C:\\ARCH\\QX71M.DBF", platform::DosFs::Mode::ReadWrite);
    };
    dosfs.InjectFault(fault);
    int dosError = 0;
    EXPECT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF", &dosError), 1);
    EXPECT_EQ(dosError, platform::doserr::FileExists);
    ASSERT_GE(otherHandle, 0) << "the hook did not run between the look and the create";
    // The other bench adds its record through the handle it holds: the
    // folder's index has it.
    const std::string record = " " + RecordBody("SIM0000007", "K71R5WJN1C", "ASIM0000.007", "19900704", "");
    ASSERT_EQ(dosfs.Seek(otherHandle, 194, SEEK_SET), 194);
    ASSERT_EQ(dosfs.Write(otherHandle, record.data(), static_cast<int>(record.size())), 62);
    dosfs.Close(otherHandle);
    const Bytes index = Get("ARCH/QX71M.DBF");
    ASSERT_EQ(index.size(), 256u);
    EXPECT_EQ(std::string(index.begin() + 195, index.begin() + 205), "SIM0000007");
    // Nothing of this bench's create is left beside it.
    for (const auto& e : fs::directory_iterator(Host("ARCH")))
        EXPECT_FALSE(platform::DosFs::IsLeftoverTemporary(e.path().filename().string())) << e.path();
}

}  // namespace
