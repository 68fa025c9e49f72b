// GET and SAVE through the archive screens, against an archive folder on
// the test machine's drive C: and the virtual radio: choosing a radio by
// paging, by its typed serial number and by asking the radio, and the
// refusals of bad names, short files and failed writes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "codeplug/records.h"
#include "getsave/getsave_menu.h"
#include "getsave_fixture.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "serial/radio_identity.h"
#include "settings/settings.h"

namespace {

using namespace getsave_test;

class ArchiveFlows : public RadioFixture {
protected:
    void SetUp() override {
        RadioFixture::SetUp();
        settings::settings = settings::Settings{};
        archive::indexState.Reset();
        ASSERT_EQ(platform::Pc().fs->MakeDirectory("C:\\ARCH"), 0);
        settings::settings.archivePath = "C:\\ARCH";
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
    }
    void TearDown() override {
        archive::CloseIndex();
        RadioFixture::TearDown();
    }
    // Records for the serial numbers, each with its customer.
    void AddRadios(const std::vector<std::string>& serials) {
        int32_t last = 0;
        PString<80> path;
        archive::OpenArchive(PString<64>("C:\\ARCH"), archive::kIndexFileName, last, path);
        for (const std::string& s : serials) {
            archive::IndexEntry e;
            e.serial = s;
            e.serial.Resize(10, ' ');
            e.model = "K71R5WJN1C";
            e.date = "07-04-1990";
            e.customer = "C-" + s;
            ASSERT_EQ(archive::AppendRecord(e), 0) << s;
        }
        archive::CloseIndex();
    }
    static std::vector<std::string> Numbered(int n) {
        std::vector<std::string> out;
        for (int k = 0; k < n; ++k) {
            char s[11];
            std::snprintf(s, sizeof s, "SER%07d", k);
            out.push_back(s);
        }
        return out;
    }
    // A factory codeplug of the fixture's model holding this serial number:
    // the data file of that radio's record.
    static std::vector<uint8_t> ImageOf(const char* serialNumber) {
        sim::VirtualRadio radio;
        EXPECT_EQ(radio.LoadFactory(kModelCode, serialNumber), 0);
        std::vector<uint8_t> image(sim::kImageSize);
        radio.StoreCodeplug(image.data());
        return image;
    }
    void PutFile(const std::string& dosPath, const std::vector<uint8_t>& bytes) {
        std::ofstream out(*platform::Pc().fs->HostPath(dosPath), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The GET/SAVE menu with F3 and then the keys, then F10 out of the menu.
    void Get(const std::function<void()>& keysInside) {
        Keys().PushFunctionKey(3);
        keysInside();
        Keys().PushFunctionKey(10);
        getsave::GetSaveMenu(3);
    }
    void Ext(uint8_t scan) { Keys().PushExtended(scan); }
    // Whether a kept screen had the text at screen column, row (from 1).
    bool SawAt(int col, int row, const std::string& text) {
        for (const auto& screen : Keys().screens)
            if (screen[static_cast<std::size_t>(row - 1)].compare(static_cast<std::size_t>(col - 1), text.size(), text) == 0)
                return true;
        return false;
    }
};

constexpr uint8_t kPgUp = 0x49, kPgDn = 0x51, kF5 = 0x3F;

TEST_F(ArchiveFlows, PagingAcross41RadiosAndGettingTheLastOne) {
    AddRadios(Numbered(41));
    PutFile("C:\\ARCH\\ASER0000.040", ImageOf("SER0000040"));
    Get([&] {
        Ext(kPgUp);  // forward, to the page with radio 40
        Ext(kPgDn);  // back to the first page
        Ext(kPgDn);  // nothing before it: a beep
        Ext(kPgUp);
        Ext(kPgUp);  // nothing after it: a beep
        Keys().PushFunctionKey(8);
    });
    EXPECT_TRUE(SawAt(2, 4, "Page = 01 of 02"));
    EXPECT_TRUE(SawAt(2, 4, "Page = 02 of 02"));
    EXPECT_TRUE(SawAt(2, 7, "Archive Path: C:\\ARCH"));
    // Page 1: slot 1 at column 4, row 7; slot 9 at column 19; slot 40 at
    // column 64, row 14 (work area; screen +1 column, +6 rows).
    EXPECT_TRUE(SawAt(5, 13, "SER0000000"));
    EXPECT_TRUE(SawAt(20, 13, "SER0000008"));
    EXPECT_TRUE(SawAt(65, 20, "SER0000039"));
    EXPECT_TRUE(SawAt(5, 13, "SER0000040"));
    EXPECT_TRUE(SawAt(3, 11, "Model #:  K71R5WJN1C"));
    EXPECT_TRUE(SawAt(31, 11, "Customer:  C-SER0000040"));
    EXPECT_TRUE(SawAt(61, 11, "Date:  07-04-1990"));
    EXPECT_EQ(Beeps(), 2u);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_EQ(serial::identity.currentSerial.view(), "SER0000040");
    EXPECT_FALSE(Saw("Error Number"));
    EXPECT_FALSE(Keys().Starved());
}

// Every page drawn, every find, F2 and "Empty Archive File" leave the
// screen where it was: the title, its rule and the Archive Path row never
// move up (a write into the work area's last cell would scroll it).
TEST_F(ArchiveFlows, TheSelectionScreenNeverScrolls) {
    AddRadios(Numbered(45));
    ASSERT_EQ(platform::Pc().fs->MakeDirectory("C:\\EMPTY"), 0);
    ASSERT_EQ(archive::CreateIndex("C:\\EMPTY\\QX71M.DBF"), 0);
    Get([&] {
        Ext(kPgUp);
        Ext(kPgDn);
        Keys().PushFunctionKey(6);
        Keys().Type("SER0000044");
        Keys().PushChar(13);
        Keys().PushFunctionKey(2);  // another archive: an empty one, then back
        for (int k = 0; k < 7; ++k) Ext(0x53);  // Del
        Keys().Type("C:\\EMPTY");
        Keys().PushChar(13);
        for (int k = 0; k < 8; ++k) Ext(0x53);
        Keys().Type("C:\\ARCH");
        Keys().PushChar(13);
        Keys().PushFunctionKey(10);
    });
    EXPECT_TRUE(Saw("Empty Archive File"));
    int shown = 0;
    for (const auto& screen : Keys().screens) {
        for (int row = 1; row <= 25; ++row) {
            if (screen[static_cast<std::size_t>(row - 1)].find("RADIO SERIAL NUMBERS") == std::string::npos) continue;
            ++shown;
            EXPECT_EQ(row, 9) << "the title moved";
            EXPECT_EQ(screen[9].substr(30, 20), std::string(20, static_cast<char>(0xC4))) << "the rule moved";
            EXPECT_EQ(screen[6].substr(1, 14), "Archive Path: ") << "the path row went";
        }
    }
    EXPECT_GT(shown, 5);
}

TEST_F(ArchiveFlows, ExactlyFortyRadiosShowNoPageIndicator) {
    AddRadios(Numbered(40));
    Get([&] {
        Ext(kPgUp);
        Keys().PushFunctionKey(10);
    });
    EXPECT_FALSE(Saw("Page = "));
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
}

TEST_F(ArchiveFlows, TypedSerialNumberStartsThePageAtThatRadio) {
    AddRadios(Numbered(100));
    PutFile("C:\\ARCH\\ASER0000.045", ImageOf("SER0000045"));
    Get([&] {
        Keys().PushFunctionKey(6);
        Keys().Type("sernone");
        Keys().PushChar(13);  // not there: the page stays
        Keys().PushFunctionKey(6);
        Keys().Type("ser0000045");
        Keys().PushChar(13);
        Ext(kPgDn);  // radios 5 to 44
        Ext(kPgDn);  // radios 0 to 39
        Keys().PushFunctionKey(6);
        Keys().Type("SER0000045");
        Keys().PushChar(13);
        Keys().PushFunctionKey(8);
    });
    EXPECT_TRUE(Saw("Archive File Not Found."));
    EXPECT_TRUE(SawAt(2, 4, "Page = 02 of 03"));
    EXPECT_TRUE(SawAt(2, 4, "Page = 02 of 04"));
    EXPECT_TRUE(SawAt(5, 13, "SER0000005"));
    EXPECT_TRUE(SawAt(5, 13, "SER0000045"));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_FALSE(Saw("Error Number"));
}

// The selection screen's page points into the index's read window; the
// list printed from it (F5) walks the index through windows of its own.
// Back on the screen, the details shown and the radio F8 takes are still
// those of the page on the screen, not of the last window the list read.
TEST_F(ArchiveFlows, AListPrintedFromTheSelectionScreenLeavesItsPageAsItWas) {
    // 1,200 records: more than one window's worth (about 1,050), written
    // straight into the index (1,200 saves would flush it 2,400 times).
    constexpr int kRecords = 1200;
    {
        std::fstream index(*platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF"),
                           std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(index);
        index.seekp(0, std::ios::end);
        for (const std::string& serial : Numbered(kRecords)) {
            std::string record = " " + serial + "K71R5WJN1C      " + archive::DataFileName(serial).str() + "19900704";
            std::string customer = "C-" + serial;
            customer.resize(15, ' ');
            index << record << customer;
        }
        const char count[4] = {static_cast<char>(kRecords & 0xFF), static_cast<char>(kRecords >> 8), 0, 0};
        index.seekp(archive::dbf::kCountOffset);
        index.write(count, 4);
    }
    PutFile("C:\\ARCH\\ASER0000.001", ImageOf("SER0000001"));
    // The print job takes any key typed ahead as its own: the keys for the
    // screen are given once the job is over.
    bool printed = false;
    Keys().pollsMayFindNone = true;
    Keys().onKeyWait = [&] {
        if (printed || !Keys().Empty()) return;
        if (probe::Cp437Rows()[3].find("Print Complete.") == std::string::npos) return;
        printed = true;
        Keys().pollsMayFindNone = false;
        Keys().PushChar(9);  // Tab to radio 1: its details drawn from the page
        Keys().PushFunctionKey(8);
        Keys().PushFunctionKey(10);
    };
    Keys().PushFunctionKey(3);
    Ext(kF5);
    getsave::GetSaveMenu(3);
    Keys().onKeyWait = nullptr;
    EXPECT_TRUE(printed);
    EXPECT_TRUE(SawAt(31, 11, "Customer:  C-SER0000001"));
    EXPECT_FALSE(Saw("Customer:  C-SER00010"));
    EXPECT_FALSE(Saw("Customer:  C-SER00011"));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_EQ(serial::identity.currentSerial.view(), "SER0000001");
    EXPECT_FALSE(Saw("Error Number"));
}

TEST_F(ArchiveFlows, F10AfterAFoundSerialChoosesNothing) {
    AddRadios(Numbered(3));
    PutFile("C:\\ARCH\\ASER0000.002", ImageOf("SER0000002"));
    Get([&] {
        Keys().PushFunctionKey(6);
        Keys().Type("SER0000002");
        Keys().PushChar(13);
        Keys().PushFunctionKey(10);
    });
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
    EXPECT_FALSE(Saw("was not found."));
}

TEST_F(ArchiveFlows, F7AsksTheRadioForItsSerialNumber) {
    auto serials = Numbered(41);
    serials.push_back(kSerial);
    AddRadios(serials);
    PutFile("C:\\ARCH\\ASIM0000.001", RadioImage());
    Get([&] {
        Keys().PushFunctionKey(7);
        Keys().PushFunctionKey(8);
    });
    EXPECT_TRUE(SawAt(5, 13, kSerial));
    EXPECT_TRUE(SawAt(2, 4, "Page = 02 of 02"));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_FALSE(Radio().Stopped());  // the look-up leaves the radio working
}

TEST_F(ArchiveFlows, F7NamesTheSerialNumberTheArchiveLacks) {
    AddRadios(Numbered(2));
    Get([&] {
        Keys().PushFunctionKey(7);
        Keys().PushFunctionKey(10);
    });
    EXPECT_TRUE(SawAt(42, 4, "Archive File Not Found."));
    EXPECT_TRUE(SawAt(42, 5, std::string("Radio Serial Number: ") + kSerial));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
}

// A radio that does not answer, or one that stops answering when asked for
// its serial number (it took the stop), is a bus failure: the box READ shows for one,
// with its number, and never "Archive File Not Found.", since no serial
// number was read to look for.  The page stays as it was.
TEST_F(ArchiveFlows, F7WhenTheBusFailsShowsTheBusErrorNotAMissingFile) {
    struct Case {
        const char* name;
        std::function<void(ArchiveFlows&)> fault;
        const char* box;     // line 1 of the error box
        const char* status;  // what the bus said on the status line
    } cases[] = {
        {"radio switched off", [](ArchiveFlows& t) { t.Radio().PowerOff(); }, "Error Number   5 Has Occurred:",
         " #5 - Power Failure"},
        {"radio hears nothing",
         [](ArchiveFlows& t) { t.Radio().InjectFault({sim::FaultKind::NoAnswer, sim::kUntilCleared}); },
         "Error Number   2 Has Occurred:", " #2 - No Acknowledge"},
        {"answers with bad checksums",
         [](ArchiveFlows& t) { t.Radio().InjectFault({sim::FaultKind::BadChecksum, sim::kUntilCleared}); },
         "Error Number   4 Has Occurred:", " #4 - Invalid Checksum"},
        // Last: its listener stays on the clock.
        {"radio dies on the serial number's read",
         [](ArchiveFlows& t) {
             platform::Pc().clock->AddTimeListener([&t] {
                 const auto& frames = t.Radio().Frames();
                 if (!frames.empty() && frames.back().address == 0xB613) t.Radio().PowerOff();
             });
         },
         "Error Number   5 Has Occurred:", " #5 - Power Failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive::CloseIndex();
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        AddRadios(Numbered(2));
        NewRadio();
        Keys().screens.clear();
        c.fault(*this);
        Get([&] {
            Keys().PushFunctionKey(7);
            Keys().PushFunctionKey(2);  // the box
            Keys().PushFunctionKey(10);
        });
        EXPECT_TRUE(SawAt(42, 4, "Serial Bus Error:"));
        EXPECT_TRUE(SawAt(42, 5, c.status));
        EXPECT_TRUE(SawAt(26, 13, c.box));
        EXPECT_TRUE(SawAt(33, 14, "Serial Bus Error"));
        EXPECT_FALSE(Saw("Archive File Not Found."));
        EXPECT_FALSE(Saw("Radio Serial Number:"));
        // Back on the page, asked for a key.
        EXPECT_TRUE(SawAt(42, 2, "Select Function Key F1 - F10."));
        EXPECT_TRUE(SawAt(5, 13, "SER0000000"));
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
        EXPECT_FALSE(Keys().Starved());
    }
}

TEST_F(ArchiveFlows, AnEmptyIndexIsReportedAndAnotherPathAsked) {
    Get([&] { Keys().PushFunctionKey(10); });
    EXPECT_TRUE(Saw("Empty Archive File"));
    EXPECT_TRUE(Saw("Enter Path Name."));
}

TEST_F(ArchiveFlows, BadNamesAndBadFilesLoadNothing) {
    struct Case {
        const char* name;
        const char* fileName;  // FILENAME of the record
        std::size_t fileSize;  // of the data file (0: none)
        const char* box;
    } cases[] = {
        {"a path up", "..\\QX71.CFG ", 0, "Archive Record Names A Bad File:"},
        {"a drive", "C:QX71M.DBF ", 0, "Archive Record Names A Bad File:"},
        {"a short file", "ASHORT  .   ", 2400, "File ASHORT  . is too short"},
        {"no file", "AMISSING.   ", 0, "File AMISSING. was not found."},
    };
    for (const Case& c : cases) {
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        // The record as another program might have left it.
        std::string record = " ";
        record += "SER0000001" + std::string("K71R5WJN1C      ") + c.fileName + "19900704" + std::string(15, ' ');
        std::vector<uint8_t> index;
        {
            std::ifstream in(*platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF"), std::ios::binary);
            index.assign(std::istreambuf_iterator<char>(in), {});
        }
        index[4] = 1;
        index.insert(index.end(), record.begin(), record.end());
        PutFile("C:\\ARCH\\QX71M.DBF", index);
        if (c.fileSize) {
            auto image = ImageOf("SER0000001");
            image.resize(c.fileSize);
            PutFile(std::string("C:\\ARCH\\") + "ASHORT  .", image);
        }
        Keys().screens.clear();
        Get([&] {
            Keys().PushFunctionKey(8);
            Keys().PushFunctionKey(2);  // the box
        });
        EXPECT_TRUE(Saw(c.box)) << c.name;
        EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug) << c.name;
        EXPECT_FALSE(Saw("Error Number")) << c.name;
    }
    // Nothing outside the archive folder was touched or created.
    EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\QX71.CFG"));
}

TEST_F(ArchiveFlows, AFailedDataFileWriteIsReportedAndKeepsTheOldCopy) {
    // READ, then SAVE twice; the second one runs out of disk in its data file.
    Press({F2});
    Keys().PushFunctionKey(7);
    Keys().PushFunctionKey(8);   // save screen: F8 saves (the index exists, the radio is new)
    Keys().PushFunctionKey(10);  // backup pass: abort
    Press({F10});
    getsave::GetSaveMenu(3);
    ASSERT_TRUE(platform::Pc().fs->FileExists("C:\\ARCH\\ASIM0000.001"));
    codeplug::memory.codeplugState = codeplug::state::kModified;

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    Keys().screens.clear();
    Keys().PushFunctionKey(7);
    Keys().PushFunctionKey(8);
    Keys().PushFunctionKey(2);   // the box
    Keys().PushFunctionKey(10);  // backup pass: abort
    Press({F10});
    getsave::GetSaveMenu(3);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_TRUE(Saw("File ASIM0000.001 was not saved."));
    EXPECT_TRUE(Saw("Disk Write Failed."));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
    std::vector<uint8_t> kept;
    ASSERT_EQ(platform::Pc().fs->ReadWholeFile("C:\\ARCH\\ASIM0000.001", kept), 0);
    EXPECT_EQ(kept.size(), 2560u);
    EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\ARCH\\BSIM0000.001"));
}

}  // namespace

namespace {

using namespace getsave_test;

class LongDataFile : public ArchiveFlows {};

TEST_F(LongDataFile, IsReadAsFarAsTheImageGoesAndSaysSo) {
    AddRadios({"SER0000000"});
    auto file = ImageOf("SER0000000");
    file.resize(3000, 0x1A);  // a copy tool's padding after the image
    PutFile("C:\\ARCH\\ASER0000.000", file);
    Get([&] {
        Keys().PushFunctionKey(8);
        Keys().PushFunctionKey(2);  // the box
    });
    EXPECT_TRUE(Saw("File ASER0000.000 is longer"));
    EXPECT_TRUE(Saw("2560 Bytes Were Read."));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
    EXPECT_FALSE(Saw("Error Number"));
}

}  // namespace

namespace {

using namespace getsave_test;

// The archive's records and files as saves cut short, damaged indexes,
// failing disks and other benches leave them.
class ArchiveIntegrity : public ArchiveFlows {
protected:
    std::vector<uint8_t> Index() const {
        std::vector<uint8_t> b;
        platform::Pc().fs->ReadWholeFile("C:\\ARCH\\QX71M.DBF", b);
        return b;
    }
    // Records put in as bytes: `counted` of them in the header's count.
    void PutRecords(const std::vector<std::pair<std::string, std::string>>& serialAndFile, uint32_t counted) {
        std::vector<uint8_t> b = Index();
        b.resize(194);
        for (const auto& [serialNumber, file] : serialAndFile) {
            std::string r = " ";
            r += Pad(serialNumber, 10) + Pad("K71R5WJN1C", 16) + Pad(file, 12) + "19900704" + Pad("OLD", 15);
            b.insert(b.end(), r.begin(), r.end());
        }
        b[4] = static_cast<uint8_t>(counted);
        PutFile("C:\\ARCH\\QX71M.DBF", b);
    }
    static std::string Pad(std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    }
    // READ the radio on the line, then SAVE: F8 on the save screen, then
    // the keys given (boxes, the backup pass), and out of the menu.
    void ReadAndSave(std::initializer_list<int> after) {
        Press({F2, F7, F8});
        Press(after);
        Press({F10});
        getsave::GetSaveMenu(3);
    }
    // READ alone, out of the menu again.
    void ReadOnly() {
        Press({F2, F10});
        getsave::GetSaveMenu(3);
    }
    void SaveOnly(std::initializer_list<int> after) {
        Press({F7, F8});
        Press(after);
        Press({F10});
        getsave::GetSaveMenu(3);
    }
    // The serial numbers GET lists.
    std::vector<std::string> Listed() {
        uint32_t count = 0;
        EXPECT_EQ(archive::OpenIndex("C:\\ARCH\\QX71M.DBF", count), archive::indexstatus::kOpen);
        std::vector<std::string> out;
        archive::IndexPage page;
        for (uint32_t first = 0; first < count; first += archive::kPageEntries) {
            const int n = archive::ReadIndexPage(static_cast<int32_t>(first), page);
            for (int k = 0; k < n; ++k) out.push_back(std::string(TrimmedView(page.Entry(k).serial.view())));
        }
        archive::CloseIndex();
        return out;
    }
    static std::string_view TrimmedView(std::string_view s) {
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    }
};

// A whole record past the count (a save stopped between the record and
// the count): adopted when its data file is whole, else not there at all;
// either way "Archive Updated OK." means GET lists the radio, once.
TEST_F(ArchiveIntegrity, ARecordPastTheCountIsAdoptedOrWrittenOver) {
    struct Case {
        const char* name;
        const char* uncounted;  // serial of the record past the count
        bool dataFile;          // its data file is there, whole
        std::vector<std::string> listed;
        const char* lookUp;  // what the save screen said on opening
    } cases[] = {
        {"this radio, its file whole", kSerial, true, {kSerial}, "S/N Not In Archive."},
        {"another radio, no file", "SIM0000009", false, {kSerial}, "S/N Not In Archive."},
        {"another radio, its file whole", "SIM0000009", true, {"SIM0000009", kSerial}, "S/N Not In Archive."},
    };
    for (const Case& c : cases) {
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        for (const char* f : {"ASIM0000.001", "ASIM0000.009", "BSIM0000.001"})
            std::remove(platform::Pc().fs->HostPath(std::string("C:\\ARCH\\") + f)->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        const std::string serialNumber = c.uncounted;
        const std::string file = archive::DataFileName(serialNumber).str();
        PutRecords({{serialNumber, file}}, 0);
        if (c.dataFile) PutFile("C:\\ARCH\\" + file, ImageOf(c.uncounted));
        EXPECT_TRUE(Listed().empty()) << c.name;  // not there for a reader

        Keys().screens.clear();
        ReadAndSave({F10});  // the backup pass aborted
        EXPECT_TRUE(Saw(c.lookUp)) << c.name;
        EXPECT_TRUE(Saw("Archive Updated OK.")) << c.name;
        EXPECT_EQ(Listed(), c.listed) << c.name;
        EXPECT_EQ(Index().size(), 194u + 62 * c.listed.size()) << c.name;
    }
}

// An index that is there but will not open is never offered for creation
// (which would replace it): a box names the error and the file stays.
TEST_F(ArchiveIntegrity, AnIndexThatFailsToOpenIsLeftAlone) {
    AddRadios(Numbered(3));
    const auto before = Index();
    platform::Pc().fs->InjectFault({platform::DosFs::Fault::Op::Open, "QX71M.DBF", platform::doserr::ReadFault});
    Press({F2, F7});
    Press({F2});   // the box
    Press({F10});  // the path entry: leave
    Press({F10});
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Archive File Cannot Be Opened:"));
    EXPECT_TRUE(Saw("Disk read error"));
    EXPECT_FALSE(Saw("Archive File Does NOT exist"));
    EXPECT_EQ(Index(), before);
}

// A data file that cannot be written: the box says whether an old copy
// stays, nothing of the index changes, and the backup pass still follows.
TEST_F(ArchiveIntegrity, AFailedWriteLeavesTheIndexAndOffersTheBackup) {
    struct Case {
        const char* name;
        platform::DosFs::Fault fault;
        bool oldCopy;
        const char* why;
        const char* copy;
    } cases[] = {
        {"not created", {platform::DosFs::Fault::Op::Create, "~SIM0000.001", platform::doserr::AccessDenied}, false,
         "File Could Not Be Created.", "The Archive Has No Copy Of It."},
        {"a short write", {platform::DosFs::Fault::Op::Write, "~SIM0000.001", 0, 100, 3}, true, "Disk Write Failed.",
         "The Archive Keeps Its Old Copy."},
    };
    for (const Case& c : cases) {
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\ASIM0000.001")->c_str());
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        const auto oldImage = ImageOf(kSerial);
        if (c.oldCopy) {
            PutRecords({{kSerial, "ASIM0000.001"}}, 1);
            PutFile("C:\\ARCH\\ASIM0000.001", oldImage);
        }
        const auto before = Index();
        platform::Pc().fs->InjectFault(c.fault);
        Keys().screens.clear();
        ReadAndSave({F2, F10});  // the box; the backup pass aborted
        EXPECT_TRUE(Saw("File ASIM0000.001 was not saved.")) << c.name;
        EXPECT_TRUE(Saw(c.why)) << c.name;
        EXPECT_TRUE(Saw(c.copy)) << c.name;
        EXPECT_TRUE(Saw("FILE BACKUP PROCEDURE")) << c.name;
        EXPECT_FALSE(Saw("Archive Updated OK.")) << c.name;
        EXPECT_EQ(Index(), before) << c.name;
        std::vector<uint8_t> kept;
        const int rc = platform::Pc().fs->ReadWholeFile("C:\\ARCH\\ASIM0000.001", kept);
        if (c.oldCopy) {
            EXPECT_EQ(kept, oldImage) << c.name;
        } else {
            EXPECT_NE(rc, 0) << c.name;
        }
        EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\ARCH\\~SIM0000.001")) << c.name;
    }
}

// Radio 2's record names radio 1's data file: GET refuses it with both
// serial numbers, and a SAVE of radio 2 writes nothing over radio 1's file.
TEST_F(ArchiveIntegrity, ARecordNamingAnotherRadiosFileIsRefused) {
    PutRecords({{kSerial, "ASIM0000.001"}, {"SIM0000002", "ASIM0000.001"}}, 2);
    const auto radio1 = ImageOf(kSerial);
    PutFile("C:\\ARCH\\ASIM0000.001", radio1);
    Get([&] {
        Keys().PushFunctionKey(6);
        Keys().Type("SIM0000002");
        Keys().PushChar(13);
        Keys().PushFunctionKey(8);
        Keys().PushFunctionKey(2);  // the box
    });
    EXPECT_TRUE(Saw("File ASIM0000.001 holds S/N SIM0000001"));
    EXPECT_TRUE(Saw("Not SIM0000002 As Its Record Says."));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);

    NewRadio(kModelCode, "SIM0000002");
    const auto before = Index();
    Keys().screens.clear();
    ReadAndSave({F2, F10});  // the box; the backup pass aborted
    EXPECT_TRUE(Saw("Names File ASIM0000.001"));
    EXPECT_TRUE(Saw("Not Its Own ASIM0000.002."));
    std::vector<uint8_t> kept;
    ASSERT_EQ(platform::Pc().fs->ReadWholeFile("C:\\ARCH\\ASIM0000.001", kept), 0);
    EXPECT_EQ(kept, radio1);
    EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\ARCH\\ASIM0000.002"));
    EXPECT_EQ(Index(), before);
}

// A header length off by one, either way, lists shifted records: GET shows
// them with a box, and a SAVE writes nothing into that index (one byte
// short of the header the program writes, with its filler byte, is damage
// as much as one byte long).
TEST_F(ArchiveIntegrity, AHeaderThatDisagreesWithItsRecordsIsNeverWritten) {
    for (uint8_t headerLength : {uint8_t{195}, uint8_t{193}}) {
        SCOPED_TRACE(int(headerLength));
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        PutRecords({{"SER0000001", "ASER0000.001"}, {"SER0000002", "ASER0000.002"}}, 2);
        auto b = Index();
        b[8] = headerLength;
        PutFile("C:\\ARCH\\QX71M.DBF", b);
        Keys().screens.clear();
        Get([&] {
            Keys().PushFunctionKey(2);   // the box
            Keys().PushFunctionKey(10);  // leave the list
        });
        EXPECT_TRUE(Saw("Archive File Is Damaged: Its Header"));
        Keys().screens.clear();
        Press({F2, F7});
        Press({F2});   // the box
        Press({F10});  // the path entry: leave
        Press({F10});
        getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw("Nothing Will Be Written To It."));
        EXPECT_FALSE(Saw("S/N Not In Archive."));
        EXPECT_EQ(Index(), b);
        EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\ARCH\\ASIM0000.001"));
    }
}

// SAVE over a current data file that is not a whole codeplug of this radio:
// the box names the copy kept aside, the older whole "B" file stays, and
// the new codeplug is saved.
TEST_F(ArchiveIntegrity, ADamagedCurrentCopyIsKeptAsideAtSave) {
    auto older = ImageOf(kSerial);
    older[0x213] ^= 0xFF;  // another generation of it, its checksum made right
    uint8_t sum = 0;
    for (int k = 0x200; k < 0x237; ++k) sum = static_cast<uint8_t>(sum + older[k]);
    older[0x237] = static_cast<uint8_t>(-sum);
    auto cut = ImageOf(kSerial);
    cut.resize(1000);
    PutRecords({{kSerial, "ASIM0000.001"}}, 1);
    PutFile("C:\\ARCH\\BSIM0000.001", older);
    PutFile("C:\\ARCH\\ASIM0000.001", cut);
    ReadAndSave({F2, F10});  // the box; the backup pass aborted
    EXPECT_TRUE(Saw("File ASIM0000.001 Is Not A Whole"));
    EXPECT_TRUE(Saw("ASIM0000.001.DAMAGED; BSIM0000.001 Kept."));
    EXPECT_TRUE(Saw("Archive Updated OK."));
    std::vector<uint8_t> b, a, kept;
    ASSERT_EQ(platform::Pc().fs->ReadWholeFile("C:\\ARCH\\BSIM0000.001", b), 0);
    ASSERT_EQ(platform::Pc().fs->ReadWholeFile("C:\\ARCH\\ASIM0000.001", a), 0);
    ASSERT_EQ(platform::Pc().fs->ReadWholeFile("C:\\ARCH\\ASIM0000.001.DAMAGED", kept), 0);
    EXPECT_EQ(b, older);
    EXPECT_EQ(a.size(), 2560u);
    EXPECT_EQ(kept, cut);
}

// A link in place of the data file: SAVE refuses it naming it, GET does not
// read through it, and the file it points at is neither copied nor changed.
TEST_F(ArchiveIntegrity, ADataFileThatIsALinkIsRefusedByGetAndSave) {
    const std::string hostArch = *platform::Pc().fs->HostPath("C:\\ARCH");
    const std::string secret = hostArch + "/../SECRET";
    const auto radio = ImageOf(kSerial);  // a whole codeplug a user may read
    PutFile("C:\\SECRET", radio);
    PutRecords({{kSerial, "ASIM0000.001"}}, 1);
    std::filesystem::create_symlink("../SECRET", hostArch + "/ASIM0000.001");
    Get([&] {
        Keys().PushFunctionKey(8);
        Keys().PushFunctionKey(2);  // the box
    });
    EXPECT_TRUE(Saw("File ASIM0000.001 is a link, not a file:"));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kNoCodeplug);
    const auto before = Index();
    Keys().screens.clear();
    ReadAndSave({F2, F10});  // the box; the backup pass aborted
    EXPECT_TRUE(Saw("File ASIM0000.001 was not saved."));
    EXPECT_TRUE(Saw("ASIM0000.001 Is A Link, Not A File:"));
    EXPECT_FALSE(Saw("Archive Updated OK."));
    EXPECT_EQ(Index(), before);
    EXPECT_TRUE(std::filesystem::is_symlink(hostArch + "/ASIM0000.001"));
    EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\ARCH\\BSIM0000.001"));
    std::vector<uint8_t> still;
    ASSERT_EQ(platform::Pc().fs->ReadWholeFile("C:\\SECRET", still), 0);
    EXPECT_EQ(still, radio);
}

// A data file with the record's serial number but another model's codeplug:
// GET says so with both model numbers and loads it only on F2.
TEST_F(ArchiveIntegrity, GetAsksBeforeLoadingAnotherModelsCodeplug) {
    sim::VirtualRadio other;
    ASSERT_EQ(other.LoadFactory(140, kSerial), 0);  // K84R5WJP6C
    std::vector<uint8_t> image(sim::kImageSize);
    other.StoreCodeplug(image.data());
    PutRecords({{kSerial, "ASIM0000.001"}}, 1);  // its record: K71R5WJN1C
    PutFile("C:\\ARCH\\ASIM0000.001", image);
    struct Case {
        int key;
        int state;
    } cases[] = {{F10, codeplug::state::kNoCodeplug}, {F2, codeplug::state::kLoaded}};
    for (const Case& c : cases) {
        Keys().screens.clear();
        Get([&] {
            Keys().PushFunctionKey(8);
            Keys().PushFunctionKey(c.key == F2 ? 2 : 10);
        });
        EXPECT_TRUE(Saw("File ASIM0000.001 holds model")) << c.key;
        EXPECT_TRUE(Saw("K84R5WJP6C, Not K71R5WJN1C")) << c.key;
        EXPECT_EQ(codeplug::memory.codeplugState, c.state) << c.key;
    }
    // Its own model's codeplug loads without a word.
    PutFile("C:\\ARCH\\ASIM0000.001", ImageOf(kSerial));
    codeplug::memory.codeplugState = codeplug::state::kNoCodeplug;
    Keys().screens.clear();
    Get([&] { Keys().PushFunctionKey(8); });
    EXPECT_FALSE(Saw("holds model"));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kLoaded);
}

// Another bench holds the archive: the save waits on the program's clock
// with a word on the status line, and lands when the lock is let go in
// time, or says so and keeps the old files when it is not.
TEST_F(ArchiveIntegrity, ASaveWaitsForAnotherBenchHoldingTheLock) {
    struct Case {
        const char* name;
        uint64_t heldMicros;
        bool lands;
    } cases[] = {
        {"let go after 3 s", 3000000, true},
        {"held for a minute", 60000000, false},
    };
    auto& fs = *platform::Pc().fs;
    platform::Clock& clock = *platform::Pc().clock;
    // The other bench: its handle and when it lets go (one listener for
    // every case).
    struct Other {
        int handle = -1;
        uint64_t release = 0;
        bool held = false;
    } other;
    clock.AddTimeListener([&] {
        if (other.held && clock.NowMicros() >= other.release) {
            fs.Unlock(other.handle, 0, archive::kIndexLockLength);
            other.held = false;
        }
    });
    for (const Case& c : cases) {
        std::remove(fs.HostPath("C:\\ARCH\\ASIM0000.001")->c_str());
        std::remove(fs.HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        other.handle = fs.Open("C:\\ARCH\\QX71M.DBF", platform::DosFs::Mode::ReadWrite);
        ASSERT_GE(other.handle, 0);
        ASSERT_EQ(fs.Lock(other.handle, 0, archive::kIndexLockLength), 0);
        ReadOnly();
        other.release = clock.NowMicros() + c.heldMicros;
        other.held = true;
        Keys().screens.clear();
        if (c.lands)
            SaveOnly({F10});
        else
            SaveOnly({F2, F10});  // the box; the backup pass aborted
        EXPECT_TRUE(Saw("Archive In Use By Another PC.")) << c.name;
        EXPECT_EQ(Saw("Archive Updated OK."), c.lands) << c.name;
        EXPECT_EQ(fs.FileExists("C:\\ARCH\\ASIM0000.001"), c.lands) << c.name;
        EXPECT_EQ(Listed().size(), c.lands ? 1u : 0u) << c.name;
        other.held = false;
        fs.Close(other.handle);
    }
}

// What saves stopped in the middle leave in the folder goes at the next
// locked write there.
TEST_F(ArchiveIntegrity, LeftoverTemporaryFilesGoAtTheNextSave) {
    PutFile("C:\\ARCH\\~SIM0000.007", std::vector<uint8_t>(700, 1));
    PutFile("C:\\ARCH\\BSIM0000.007.qx71-new", std::vector<uint8_t>(2560, 2));
    PutFile("C:\\ARCH\\NOTES.TXT", std::vector<uint8_t>(10, 3));
    ReadAndSave({F10});
    EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\ARCH\\~SIM0000.007"));
    EXPECT_FALSE(std::filesystem::exists(*platform::Pc().fs->HostPath("C:\\ARCH") + "/BSIM0000.007.qx71-new"));
    EXPECT_TRUE(platform::Pc().fs->FileExists("C:\\ARCH\\NOTES.TXT"));
    EXPECT_TRUE(platform::Pc().fs->FileExists("C:\\ARCH\\ASIM0000.001"));
}

}  // namespace

namespace {

using namespace getsave_test;

class SaveScreenTexts : public ArchiveIntegrity {};

// Room on the disk: the image and 60 bytes for the index; one byte less,
// or a drive that is not ready, asks for another path.
TEST_F(SaveScreenTexts, TheFreeSpaceCheckPassesAtImageSizePlus60) {
    struct Case {
        const char* name;
        int error;
        uint64_t freeBytes;
        const char* text;
        bool saves;
    } cases[] = {
        {"exactly enough", 0, 2560 + 60, "Archive Updated OK.", true},
        {"one byte less", 0, 2560 + 59, "Insufficient Disk Space:", false},
        {"not ready", platform::doserr::InvalidDrive, 0, "Drive Not Ready:", false},
    };
    ReadOnly();
    for (const Case& c : cases) {
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        platform::DosFs::Fault f{platform::DosFs::Fault::Op::FreeSpace, "C", c.error};
        f.freeBytes = c.freeBytes;
        platform::Pc().fs->InjectFault(f);
        Keys().screens.clear();
        if (c.saves)
            SaveOnly({F10});  // the backup pass aborted
        else
            Press({F7, F10, F10});  // the path entry left, out of the menu
        if (!c.saves) getsave::GetSaveMenu(3);
        EXPECT_TRUE(Saw(c.text)) << c.name;
        EXPECT_EQ(Listed().size(), c.saves ? 1u : 0u) << c.name;
    }
}

// While the data file is written the status line names it under the
// saving message.  No program time passes during the write, so no kept
// screen shows it: the screen is taken as the first block goes to disk.
TEST_F(SaveScreenTexts, TheDataFileIsNamedWhileItIsWritten) {
    ReadOnly();
    std::vector<std::string> during;
    platform::DosFs::Fault watch{platform::DosFs::Fault::Op::Write, "~SIM0000.001"};
    watch.watch = [&] { during = probe::Cp437Rows(); };
    platform::Pc().fs->InjectFault(watch);
    SaveOnly({F10});  // the backup pass aborted
    ASSERT_FALSE(during.empty()) << "the data file was not written";
    auto row = [&](const std::string& text) {
        for (std::size_t r = 0; r < during.size(); ++r)
            if (during[r].find(text) != std::string::npos) return static_cast<int>(r) + 1;
        return 0;
    };
    std::string screen;
    for (const std::string& r : during) screen += r + "\n";
    const int saving = row("Saving Data To Archive Disk.");
    const int current = row("Current File: ASIM0000.001");
    EXPECT_NE(saving, 0) << screen;
    EXPECT_EQ(current, saving + 1) << screen;
    EXPECT_NE(row("Saving Data File Block"), 0);
    EXPECT_TRUE(Saw("Archive Updated OK."));
}

// A record that cannot be added or updated: the console line and "Archive
// NOT Updated.".
TEST_F(SaveScreenTexts, AFailedRecordSaysArchiveNotUpdated) {
    // The console line goes where the cursor stands and wraps at the end
    // of the screen: its end is what stays in sight.
    struct Case {
        const char* name;
        bool existing;
        const char* line;
    } cases[] = {
        {"append", false, "not added!!!!!"},
        {"update", true, "er field not updated!!!!!"},
    };
    ReadOnly();
    for (const Case& c : cases) {
        std::remove(platform::Pc().fs->HostPath("C:\\ARCH\\QX71M.DBF")->c_str());
        ASSERT_EQ(archive::CreateIndex("C:\\ARCH\\QX71M.DBF"), 0);
        if (c.existing) PutRecords({{kSerial, "ASIM0000.001"}}, 1);
        platform::Pc().fs->InjectFault({platform::DosFs::Fault::Op::Write, "QX71M.DBF", platform::doserr::WriteFault});
        Keys().screens.clear();
        // No backup pass follows: the record that names the file is not
        // there (append), or the update failed after the file was written.
        if (c.existing)
            SaveOnly({F10});
        else
            SaveOnly({});
        EXPECT_TRUE(Saw(c.line)) << c.name;
        EXPECT_TRUE(Saw("Archive NOT Updated.")) << c.name;
        EXPECT_FALSE(Saw("Archive Updated OK.")) << c.name;
    }
}

// GET with changes not yet saved: the warning box; F10 there loads nothing.
TEST_F(SaveScreenTexts, GetWithUnsavedChangesWarnsFirst) {
    AddRadios({kSerial});
    PutFile("C:\\ARCH\\ASIM0000.001", ImageOf(kSerial));
    codeplug::memory.codeplugState = codeplug::state::kModified;
    Get([&] { Keys().PushFunctionKey(10); });
    EXPECT_TRUE(Saw("!!!   WARNING   !!!"));
    EXPECT_TRUE(Saw("PROGRAMMED or SAVED and Will Be Lost"));
    EXPECT_FALSE(Saw("RADIO SERIAL NUMBERS"));
    EXPECT_EQ(codeplug::memory.codeplugState, codeplug::state::kModified);
}

}  // namespace

namespace {

using namespace getsave_test;

class BackupPass : public ArchiveIntegrity {};

// F2 CHANGE BACKUP on the backup screen: another backup folder is typed,
// its index created, and F8 saves the radio there; the setting keeps it.
TEST_F(BackupPass, F2ChangesTheBackupFolderBeforeF8) {
    ASSERT_EQ(platform::Pc().fs->MakeDirectory("C:\\BACK"), 0);
    ASSERT_EQ(platform::Pc().fs->MakeDirectory("C:\\OLDBACK"), 0);
    settings::settings.backupPath = "C:\\OLDBACK";
    ReadOnly();
    Press({F7, F8});  // the archive pass
    Press({F2});      // on the backup screen
    for (int k = 0; k < 10; ++k) Ext(0x53);  // Del
    Keys().Type("C:\\BACK");
    Keys().PushChar(13);
    Press({F2});   // create the missing index there
    Press({F8});   // and save
    Press({F10});  // out of the menu
    getsave::GetSaveMenu(3);
    EXPECT_TRUE(Saw("Backup  Path: C:\\BACK "));
    EXPECT_TRUE(Saw("Archive File Does NOT exist"));
    EXPECT_TRUE(platform::Pc().fs->FileExists("C:\\BACK\\ASIM0000.001"));
    EXPECT_TRUE(platform::Pc().fs->FileExists("C:\\BACK\\QX71M.DBF"));
    EXPECT_FALSE(platform::Pc().fs->FileExists("C:\\OLDBACK\\QX71M.DBF"));
    EXPECT_EQ(std::string(TrimmedView(settings::settings.backupPath.view())), "C:\\BACK");
}

}  // namespace
