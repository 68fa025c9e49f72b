// The channel grid's CSV OUT writes the marked run as a codeplug of its own:
// the codeplug in memory is not touched while it is built and written, byte
// for byte, and the file numbers the run's modes from 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug_screens/accept_codeplug.h"
#include "codeplug/factory_image.h"
#include "codeplug/records.h"
#include "modules/editor/editor_screens.h"
#include "platform/dosfs.h"
#include "unit/codeplug/codeplug_fixture.h"
#include "unit/getsave/getsave_fixture.h"

namespace {

using namespace getsave_test;

constexpr uint8_t kDown = 0x50;

class GridCsvTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // Model 91 (VHF): 157.0000 CSQ, 160.0250 TKT 100.0, 165.5000 DKT 023
        // and 173.0000 receive only; scan list 1 holds modes 1-4.
        fixture::Image img = fixture::Erased();
        ASSERT_EQ(codeplug::BuildFactoryImage(91, "7761234567", img.data()), 0);
        codeplug::WarningList findings;
        ASSERT_EQ(codeplug::DecodeImage(codeplug::memory.codeplug, img.data(), findings), 0);
        codeplug::AcceptDecodedCodeplug();
    }
    std::string File(const char* path) {
        platform::DosFs& fs = *platform::Pc().fs;
        const int h = fs.Open(path, platform::DosFs::Mode::Read);
        if (h < 0) return "(no file)";
        std::string text(static_cast<std::size_t>(fs.Size(h)), '\0');
        fs.Read(h, text.data(), static_cast<int>(text.size()));
        fs.Close(h);
        return text;
    }
};

TEST_F(GridCsvTest, CsvOutOfARunLeavesTheCodeplugInMemoryAsItWas) {
    // Something the run's file does not hold, in a mode outside the run and
    // in a scan list member naming a mode outside it.
    codeplug::memory.codeplug.personality.modes[3].slotFlag9b7 = 1;
    codeplug::memory.codeplug.radioWide.scanLists[5] = {4, 3, 1, 0, 0, 0, 0, 0};
    const codeplug::Codeplug before = codeplug::memory.codeplug;
    bool runOnlyInFile = true;
    Keys().onKeyWait = [&] {
        // Whenever the grid waits for a key (the path, the written line),
        // the codeplug in memory is the one it started with.
        if (!codeplug::SameBytes(codeplug::memory.codeplug, before)) runOnlyInFile = false;
    };
    // Mode 2 marked to mode 3, the third caption page, CSV OUT.
    Keys().PushExtended(kDown);
    Press({F3});
    Keys().PushExtended(kDown);
    Press({F9, F9, F3});
    Keys().Type("C:\\RUN.CSV");
    Keys().PushChar(13);
    Press({Esc});
    editor::ChannelGridScreen(3);
    Keys().onKeyWait = nullptr;

    EXPECT_TRUE(runOnlyInFile) << "the codeplug in memory changed while the run was written";
    EXPECT_TRUE(codeplug::SameBytes(codeplug::memory.codeplug, before));
    const std::string text = File("C:\\RUN.CSV");
    const std::string modes =
        "MODE,RX MHZ,TX MHZ,TX SQUELCH,TX CODE,RX SQUELCH,RX CODE,SCAN LIST,FLAG 9.7,FLAG 9.6,FLAG 9.0,VALUE 11,"
        "VALUE 12,VALUE 13\r\n"
        "1,160.0250,160.0250,TKT,100.0,TKT,100.0,0,0,0,1,0,255,0\r\n"
        "2,165.5000,165.5000,DKT,023,DKT,023,0,0,0,1,0,255,0\r\n"
        "\r\n";
    EXPECT_EQ(text.substr(0, modes.size()), modes);
    // Scan list 1 held modes 1-4: the run's two stay in their places,
    // renumbered; list 6 keeps only mode 3, now 2.
    EXPECT_NE(text.find("\r\n1,,1,2,,,,,\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n6,,2,,,,,,\r\n"), std::string::npos) << text;
}

}  // namespace
