// Two benches saving into one archive folder at the same moment: two
// processes run the save screen over and over for their own radios; every
// radio of both must land in the index exactly once, with its data file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "archive_screens/archive_screens.h"
#include "archive_screens/data_file_screen.h"
#include "archive/data_file.h"
#include "archive_screens/open_archive.h"
#include "archive/dbf_index.h"
#include "archive_fixture.h"
#include "codeplug/image.h"
#include "codeplug/records.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "settings/settings.h"
#include "ui/keys.h"
#include "ui/ui_state.h"

namespace {

using namespace archive_test;

constexpr int kSavesEach = 150;

std::string SerialOf(int bench, int k) {
    char s[11];
    std::snprintf(s, sizeof s, "B%d-%07d", bench, k);
    return s;
}

// One bench: its own virtual PC on the shared folder, the save screen with
// F8 for every radio, then the data file.  The exit status counts failures.
int RunBench(int bench, const std::string& folder, int startPipe) {
    // The test's machine, as the fork copied it: its drive C: is the shared
    // folder.  (A new machine here would remove that folder with the old.)
    (void)folder;
    settings::settings = settings::Settings{};
    ui::ResetUi();
    codeplug::ResetCodeplugGlobals();
    archive::indexState.Reset();
    auto* keys = dynamic_cast<platform::QueueKeyboard*>(platform::Pc().keyboard.get());
    // The other bench works in real time: program time passes with it (at
    // most 5 ms a step, so the screen's pauses cost little), and a wait
    // for the lock is a wait the other bench can end.
    platform::Clock& clock = *platform::Pc().clock;
    uint64_t last = clock.NowMicros();
    clock.AddTimeListener([&clock, &last] {
        const uint64_t now = clock.NowMicros();
        if (now > last) usleep(static_cast<useconds_t>(std::min<uint64_t>(now - last, 5000)));
        last = now;
    });
    char go = 0;
    if (read(startPipe, &go, 1) != 1) return 100;
    const std::vector<uint8_t> image(codeplug::kImageBufferSize, static_cast<uint8_t>(bench));
    int failures = 0;
    for (int k = 0; k < kSavesEach; ++k) {
        codeplug::memory.codeplug.personality.serial = SerialOf(bench, k);
        codeplug::memory.codeplug.personality.model = "K71R5WJN1C";
        keys->PushExtended(0x42);  // F8: save
        PString<12> name = archive::kPlaceholderFileName;
        ui::lastKeyCode = 26;
        archive::SaveToArchive(archive::kSavePass, codeplug::kImageSize, name, archive::kIndexFileName);
        if (name == archive::kPlaceholderFileName) {
            ++failures;
            continue;
        }
        if (archive::WriteDataFile(image.data(), archive::DataFilePath("C:\\", name.view()), codeplug::kImageSize,
                                   true) != 0)
            ++failures;
    }
    return failures;
}

class ConcurrentSave : public ArchiveFixture {};

TEST_F(ConcurrentSave, TwoBenchesSavingAtOnceBothLand) {
    ASSERT_EQ(archive::CreateIndex("C:\\QX71M.DBF"), 0);
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t pids[2];
    for (int bench = 1; bench <= 2; ++bench) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(start[1]);
            _exit(RunBench(bench, root_, start[0]));
        }
        pids[bench - 1] = pid;
    }
    close(start[0]);
    // Both go at the same moment.
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that returned no file name or wrote no file";
    }

    int32_t last = 0;
    PString<80> path;
    ASSERT_EQ(archive::OpenArchive(PString<64>(""), archive::kIndexFileName, last, path), archive::indexstatus::kOpen);
    EXPECT_EQ(last, 2 * kSavesEach - 1);
    EXPECT_EQ(Get("QX71M.DBF").size(), 194u + 2 * kSavesEach * 62);
    std::set<std::string> seen;
    archive::IndexPage page;
    for (int32_t first = 0; first <= last; first += archive::kPageEntries) {
        const int n = archive::ReadIndexPage(first, page);
        for (int k = 0; k < n; ++k) seen.insert(page.Entry(k).serial.str());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * kSavesEach));
    for (int bench = 1; bench <= 2; ++bench)
        for (int k = 0; k < kSavesEach; k += 37) {
            EXPECT_TRUE(seen.count(SerialOf(bench, k))) << SerialOf(bench, k);
            EXPECT_TRUE(Exists(archive::DataFileName(SerialOf(bench, k)).str())) << SerialOf(bench, k);
        }
}

}  // namespace
