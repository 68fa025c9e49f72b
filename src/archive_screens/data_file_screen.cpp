// The GET and SAVE screens' part of moving a data file: the title, the
// block counter and the progress bar around the archive's file operations.
#include "archive_screens/data_file_screen.h"
#include "codeplug_screens/transfer_progress.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace archive {

namespace {

constexpr int kNoCaptions = 5;  // the GET/SAVE label set without captions

void WriteAt(int col, int row, std::string_view text) {
    ui::GoTo(col, row);
    ui::Write(text);
}

void WriteTwoDigits(int col, int row, int value) { WriteAt(col, row, ui::NumberText(value, 2, '0').view()); }

void ReadingBlock(int block, int total) {
    if (block == 0) {
        codeplug::InitTransferProgress();
        WriteAt(22, 8, "Getting Data File Block  xx of   .");
        WriteTwoDigits(53, 8, total);
        return;
    }
    if (block < 0) {
        codeplug::ShowTransferProgress(total, total);
        return;
    }
    WriteTwoDigits(47, 8, block);
    codeplug::ShowTransferProgress(block, total);
}

void SavingBlock(int block, int total) {
    if (block == 0) {
        ui::DrawKeyLabels(kNoCaptions);
        codeplug::InitTransferProgress();
        WriteAt(22, 11, "Saving Data File Block  xx of   .");
        WriteTwoDigits(52, 11, total);
        // "Current File: " and the name, when the screen showed it, stays
        // on the second line under the message.
        const Str41 current = ui::statusLines.line1;
        ui::ShowStatus(ui::status::kSavingToArchive);
        if (current.view().substr(0, 14) == "Current File: ") ui::ShowStatusText(ui::statusLines.line1, current);
        return;
    }
    WriteTwoDigits(46, 11, block);
    codeplug::ShowTransferProgress(block, total);
}

}  // namespace

int ReadDataFile(const PathText& path, uint8_t* image, long& fileSize) {
    ui::SelectWindow(ui::win::Work);
    ui::ClearWindow();
    ui::DrawKeyLabels(kNoCaptions);
    WriteAt(21, 2, "GET CODEPLUG DATA FROM ARCHIVE FILE");
    ui::GoTo(21, 3);
    for (int k = 0; k < 34; ++k) ui::WriteChar(0xC4);
    ui::ShowStatus(ui::status::kReadingFromArchive);
    ui::ShowPrompt(ui::prompt::kPleaseWait);
    return ReadDataImage(path, image, fileSize, ReadingBlock);
}

int WriteDataFile(const uint8_t* image, const PathText& path, uint16_t count, bool retirePrevious,
                  LockNotice notice, std::string* keptAside) {
    return WriteDataImage(image, path, count, retirePrevious, notice, SavingBlock, keptAside);
}

}  // namespace archive
