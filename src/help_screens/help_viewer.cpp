// The help viewer: ShowHelp runs the dialogue in its own screen context,
// HelpViewer opens the help file and pages through one topic at a time.
#include <cstdio>
#include <vector>

#include "help_screens/help.h"
#include "help/help_reader.h"
#include "help_screens/identity.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "print/printer_output.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/utility.h"

namespace help {

HelpState helpState;
static_assert(kRememberedPages == hlp::MaxTopicPages);

namespace {


constexpr int kPathWindow = ui::win::Path;
constexpr int kSquelchLabelSet = 15;

// --- the open help file ------------------------------------------------------

platform::DosFs* Fs() { return platform::Pc().fs.get(); }

bool OpenHelpFile() {
    helpState.handle = -1;
    if (!Fs()) return false;
    int h = Fs()->Open(kHelpFileName, platform::DosFs::Mode::Read);
    if (h < 0) return false;
    long size = Fs()->Size(h);
    if (size < 0) {
        Fs()->Close(h);
        return false;
    }
    helpState.handle = h;
    helpState.fileSize = size;
    helpState.position = 0;
    return true;
}

void CloseHelpFile() {
    if (helpState.handle >= 0 && Fs()) Fs()->Close(helpState.handle);
    helpState.handle = -1;
}

void SeekHelpFile(long pos) {
    if (pos < 0) pos = 0;
    if (pos > helpState.fileSize) pos = helpState.fileSize;
    helpState.position = pos;
    if (helpState.handle >= 0 && Fs()) Fs()->Seek(helpState.handle, pos, SEEK_SET);
}

// Whole bytes read at the current position; fewer at the end of the file.
int ReadHelpFile(uint8_t* buf, int n) {
    if (helpState.handle < 0 || !Fs() || n <= 0) return 0;
    int got = Fs()->Read(helpState.handle, buf, n);
    if (got < 0) got = 0;
    helpState.position += got;
    return got;
}

class HelpFileSource : public HelpByteSource {
public:
    bool NextByte(uint8_t& byte) override {
        if (helpState.position >= helpState.fileSize) return false;
        return ReadHelpFile(&byte, 1) == 1;
    }
};

// The help index in a block of the DOS memory pool, read afresh at each
// viewer call.
struct LoadedIndex {
    uint8_t* block = nullptr;
    std::size_t bytes = 0;  // whole bytes of index actually read
    long textArea = 0;      // file position of the text area (H)
    bool noMemory = false;
    ~LoadedIndex() {
        if (block && !ui::FreeBlock(block)) ui::Beep();
    }
};

void LoadIndex(LoadedIndex& index) {
    uint8_t word[hlp::HeaderSizeBytes] = {0, 0};
    SeekHelpFile(0);
    if (ReadHelpFile(word, 2) != 2) return;  // too short for a header: no topics
    long h = word[0] | (word[1] << 8);
    index.textArea = h;
    if (h <= static_cast<long>(hlp::HeaderSizeBytes)) return;
    // A header that claims more than the file holds gives only the entries
    // that are really there (their pages lie past the end and are refused).
    long wanted = h - static_cast<long>(hlp::HeaderSizeBytes);
    long available = helpState.fileSize - static_cast<long>(hlp::HeaderSizeBytes);
    if (wanted > available) wanted = available;
    if (wanted <= 0) return;
    index.block = ui::AllocateBlock(static_cast<uint32_t>(wanted));
    if (!index.block) {
        index.noMemory = true;
        return;
    }
    index.bytes = static_cast<std::size_t>(ReadHelpFile(index.block, static_cast<int>(wanted)));
}

void WriteTwoDigits(int n) { ui::Write(ui::NumberText(n, 2, '0').view()); }

}  // namespace


void ShowPageIndicator(int page, int pageCount) {
    ui::SelectWindow(kPathWindow);
    ui::GoTo(1, 1);
    if (pageCount > 1) {
        ui::Write("Page = ");
        WriteTwoDigits(page);
        ui::Write(" of ");
        WriteTwoDigits(pageCount);
    } else {
        ui::Write("                ");
        ui::messageLines.line1 = "Press F10 To Return To Menu";
        ui::messageLines.line2 = "";
        ui::ShowPrompt(-1);
    }
    ui::SelectWindow(ui::win::Work);
}

void ShowHelpPage(int page, int pageCount) {
    ui::SelectWindow(ui::win::Work);
    ui::ClearWindow();
    ShowPageIndicator(page, pageCount);
    HelpFileSource source;
    HelpPage text;
    DecodeHelpPage(source, text);
    // Each line goes to its own row and is cut at the window's width, so the
    // work area never wraps or scrolls whatever the file holds.
    const ui::Window w = ui::WindowRect(ui::win::Work);
    const std::size_t width = static_cast<std::size_t>(w.right - w.left + 1);
    for (int i = 0; i < text.lineCount; ++i) {
        std::string_view line = text.lines[static_cast<std::size_t>(i)].view();
        if (line.size() > width) line = line.substr(0, width);
        ui::GoTo(1, i + 1);
        ui::WriteNoScroll(line);
    }
    ui::GoTo(1, 1);
}

void PrintHelpTopic(long firstPage, int pageCount, int labelSet) {
    const long resume = helpState.position;
    SeekHelpFile(firstPage);
    const int sheets = (pageCount + 1) / 2;
    if (print::BeginPrint()) {
        HelpFileSource source;
        HelpPage text;
        for (int p = 1; p <= pageCount && print::printState.printResult == print::kPrintOk; ++p) {
            if (p % 2 == 1) print::PrintPageHeader(false, "", "HELP PRINT");
            // The page as the screen shows it (at most 15 lines, each cut
            // at the line buffer), so a damaged file cannot push the text
            // past the footer or across the paper.
            DecodeHelpPage(source, text);
            for (int i = 0; i < text.lineCount; ++i) {
                std::string_view line = text.lines[static_cast<std::size_t>(i)].view();
                print::PrintTab(2);
                // Without the blank the screen puts in front.  Control bytes
                // would be printer commands (form feed, escape sequences): a
                // damaged file prints a dot instead.
                for (std::size_t c = 1; c < line.size(); ++c) {
                    auto ch = static_cast<uint8_t>(line[c]);
                    print::PrintChar(ch < 0x20 ? '.' : ch);
                }
                print::PrintNewLines(1);
            }
            print::PrintNewLines(3);
            if (p % 2 == 0 || p == pageCount) print::PrintPageFooter(p / 2 + p % 2, sheets);
        }
    }
    print::EndPrint(labelSet);
    SeekHelpFile(resume);
}

uint8_t HelpViewer(int topicNumber, int labelSet) {
    if (!OpenHelpFile()) {
        ui::ShowStatus(true, false, ui::status::kHelpFileNotFound);
        return viewer::FileMissing;
    }
    uint8_t key = ui::key::F10;
    {
        LoadedIndex index;
        LoadIndex(index);
        if (index.noMemory) {
            CloseHelpFile();
            return viewer::NoHelp;
        }
        ui::ShowPrompt(ui::prompt::kHelpPaging);
        ui::ShowStatus(0);

        helpState.topicAsked = topicNumber;
        int wanted = topicNumber;
        bool search = true;
        bool done = false;
        while (!done) {
            if (search) {
                search = false;
                std::optional<HelpIndexEntry> e;
                if (wanted >= 0 && wanted <= 0xFFFF)
                    e = FindHelpTopic(index.block, index.bytes, static_cast<uint16_t>(wanted));
                long first = e ? index.textArea + static_cast<long>(e->offset) : 0;
                // A topic whose text would start past the end of the file
                // has nothing to show: it counts as missing.
                if (!e || first >= helpState.fileSize) {
                    key = viewer::NoHelp;
                    ui::ShowStatus(true, false, ui::status::kNoHelp);
                    ui::Beep();
                    ui::Delay(1000);
                    break;
                }
                helpState.topicShown = wanted;
                helpState.pageCount = UsablePageCount(e->pages);
                helpState.page = 1;
                helpState.firstPage = first;
                helpState.pageStart[0] = first;
                SeekHelpFile(first);
                // A single-page topic puts its own "Press F10" line on the
                // message line; the paging prompt must come back when F1, F2
                // or F9 moves on from there to a topic of several pages.
                ui::ShowPrompt(ui::prompt::kHelpPaging);
                ShowHelpPage(1, helpState.pageCount);
                if (wanted == topic::ProgramInformation) {
                    WriteProgramInformation();
                    ui::SelectWindow(ui::win::Work);
                }
            }
            ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
            uint8_t k = ui::lastKeyCode;
            auto pageDown = [&] {
                if (helpState.page >= helpState.pageCount) {
                    ui::Beep();
                    return;
                }
                helpState.pageStart[static_cast<std::size_t>(helpState.page)] = helpState.position;
                ++helpState.page;
                ShowHelpPage(helpState.page, helpState.pageCount);
            };
            switch (k) {
                case ui::key::PgDn:
                    pageDown();
                    break;
                case ui::key::PgUp:
                    if (helpState.page <= 1) {
                        ui::Beep();
                    } else {
                        --helpState.page;
                        SeekHelpFile(helpState.pageStart[static_cast<std::size_t>(helpState.page - 1)]);
                        ShowHelpPage(helpState.page, helpState.pageCount);
                    }
                    break;
                case ui::key::F1:
                    if (helpState.topicShown == helpState.topicAsked) {
                        if (helpState.page < helpState.pageCount) {
                            pageDown();
                        } else {
                            wanted = helpState.chapterBase;
                            search = true;
                        }
                    } else {
                        wanted = helpState.topicAsked;
                        search = true;
                    }
                    break;
                case ui::key::Home:
                    wanted = helpState.topicAsked;
                    search = true;
                    break;
                case ui::key::F2:
                    wanted = topic::KeyboardHelp;
                    search = true;
                    break;
                case ui::key::F9:
                    wanted = topic::ProgramInformation;
                    search = true;
                    break;
                case ui::key::F5:
                    if (helpState.topicShown == topic::ProgramInformation)
                        print::PrintScreen(true, true, true, 1, 1, labelSet);
                    else
                        PrintHelpTopic(helpState.firstPage, helpState.pageCount, labelSet);
                    break;
                case ui::key::F10:
                case ui::key::Esc:
                    key = ui::key::F10;
                    done = true;
                    break;
                default:
                    ui::Beep();
                    break;
            }
        }
    }
    CloseHelpFile();
    return key;
}

void ShowHelp(int topicNumber, int labelSet) {
    helpState.chapterBase = topicNumber / 1000 * 1000;
    const ui::TwoLines savedMessage = ui::messageLines;
    // The work area and the rule above it (screen columns 1-79, rows 6-21),
    // kept here rather than in the one pop-up save area, which a message box
    // or a module may be using.
    const ui::SavedRectangle saved = ui::SaveRectangle(1, 6, 79, 21);

    ui::SelectWindow(ui::win::Work);
    ui::NormalColour();
    const bool byShiftF1 = ui::lastKeyCode == ui::key::ShiftF1;
    const bool squelch = topicNumber == topic::SquelchCodes;
    const int ownLabels = squelch ? kSquelchLabelSet : ui::labelset::Help;
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, squelch ? ":SQUELCH" : ":HELP", ownLabels);
    ui::ShowStatus(true, false, ui::status::kPleaseWait);

    uint8_t key = byShiftF1 ? ui::key::ShiftF1 : HelpViewer(topicNumber, ownLabels);
    bool fileMissing = false;
    while (key != ui::key::Leave) {
        // A missing help file ends help at once, for every topic.
        if (key == viewer::FileMissing) {
            fileMissing = true;
            key = ui::key::F10;
        }
        if (key == ui::key::F10 || key == ui::key::Esc) {
            ui::lastKeyCode = key;
            ui::LeaveScreen();  // clears the work area; Esc asks for the main menu
            key = ui::key::Leave;
            break;
        }
        if (key == ui::key::F1) {
            key = HelpViewer(topicNumber, ownLabels);
        } else if (!squelch && key == ui::key::ShiftF1) {
            key = HelpViewer(helpState.chapterBase, ownLabels);
        } else if (!squelch && key == ui::key::F2) {
            key = HelpViewer(topic::KeyboardHelp, ownLabels);
        } else if (!squelch && key == ui::key::F9) {
            key = HelpViewer(topic::ProgramInformation, ownLabels);
        } else {
            ui::Beep();
            ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
            key = ui::lastKeyCode;
        }
    }

    ui::LeaveScreenContext(savedPath, labelSet);
    ui::RestoreRectangle(saved);
    ui::messageLines = savedMessage;
    helpState.chapterBase = 0;
    ui::ShowPrompt(-1);
    // Leaving the help screen empties the status line; say again why help
    // ended, so the message is not gone before it could be read.
    if (fileMissing) ui::ShowStatus(true, false, ui::status::kHelpFileNotFound);
}

}  // namespace help
