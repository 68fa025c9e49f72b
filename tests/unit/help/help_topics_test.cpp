// Every topic the program's screens ask for is in the help file the build
// ships: a number changed in the table or in the help texts alone shows
// "No HELP Available." where the technician pressed F1.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "help_screens/help.h"
#include "modules/editor/editor_screens.h"

namespace {

std::set<int> TopicsInShippedFile() {
    std::ifstream in(std::string(QX71_BINARY_DIR) + "/QX71.HLP", std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<int> topics;
    if (b.size() < 2) return topics;
    const std::size_t header = b[0] | b[1] << 8;
    for (std::size_t at = 2; at + 8 <= header && at + 8 <= b.size(); at += 8) topics.insert(b[at] | b[at + 1] << 8);
    return topics;
}

TEST(HelpTopics, EveryTopicOfTheProgramIsInTheHelpFile) {
    namespace t = help::topic;
    namespace e = editor::topic;
    const int asked[] = {
        t::MainMenu, t::KeyboardHelp, t::ProgramInformation, t::Service, t::BlankBoard, t::Alignment,
        t::AlignmentChanges, t::CrystalData, t::DriveLimit, t::BoardReplacement, t::ControlHead,
        t::SquelchCodes, t::GetSave, t::SelectRadio, t::SelectRadioPath, t::SelectRadioSerial,
        t::SaveArchive, t::SaveArchivePath, t::SaveBackup, t::SaveBackupPath, t::Print, t::Setup,
        t::ArchivePathField, t::BackupPathField, t::PsdbPathField, t::RadioPortField,
        // The colour screen's seven fields.
        t::FirstColourField, t::FirstColourField + 6,
        e::kIndex, e::kMenu, e::kRadioWide, e::kOptions, e::kMode, e::kFrequency, e::kModeValues,
        e::kSquelchCodes, e::kMkt, e::kScanList, e::kSignalling, e::kUtility, e::kCsv,
    };
    const std::set<int> inFile = TopicsInShippedFile();
    ASSERT_FALSE(inFile.empty()) << "no help file in " << QX71_BINARY_DIR;
    for (int topic : asked) EXPECT_TRUE(inFile.count(topic)) << "topic " << topic << " is not in QX71.HLP";
}

}  // namespace
