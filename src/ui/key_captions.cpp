// The key caption table: two lines under the key names for every label set
// of every activity.  The texts are the program's own, blank for blank.
#include <array>

#include "ui/menu.h"

namespace ui {

namespace {

// One row of the table. The activity and label set together form the key, and nothing checks that
// a pair is unique: the search stops at the first match, so a second row with the same pair would
// never be returned. Rows are filled by position and both numbers are ints, so swapping them still
// compiles.
struct CaptionSet {
    // Activity number as passed to KeyCaptions, except that 1 is turned into 0 before the search.
    // A row entered here under activity 1 could therefore never be found.
    int activity;
    // Has a meaning only together with the activity: set 4 under activity 3 has other texts than
    // set 4 under activity 9. The numbers may have gaps, as in activity 0, which has sets 1, 3, 5
    // and 10.
    int labelSet;
    // Upper line first, then lower. A two-word caption is held together by its column alone, so
    // adding or dropping one blank shifts every caption to the right of it on that line and parts
    // it from its other half.
    CaptionLines lines;
};

// Shared by set 1 of activities 0, 5 and 9, so an edit here changes all three. The upper line ends
// in a blank after EXIT, which is its one difference from kServiceHelp.
constexpr CaptionLines kMainHelp{
    "MORE   KEYBOARD                  PRINT                           OTHER     EXIT ",
    "HELP     HELP                     HELP                            HELP     HELP"};
// Shared by set 1 of activities 2 and 3. Set 1 of activity 4 carries the same words but spells
// them out in its own row, because PRINT stands one column further right there; a change of
// wording has to be made in that row too.
constexpr CaptionLines kServiceHelp{
    "MORE   KEYBOARD                  PRINT                           OTHER     EXIT",
    "HELP     HELP                     HELP                            HELP     HELP"};
// Captions without any words, used as set 10 by activities 0, 3, 4, 5 and 9. Activity 2 has no set
// 10, so asking for it ends in the empty result of KeyCaptions instead.
constexpr CaptionLines kBoxSet{"", " "};
// Shared by set 6 of activities 3 and 5. It shows how the two lines pair up: eight columns come
// before CHANGE in the upper line (HELP and four blanks) and eight blanks before ARCHIVE in the
// lower, so the two read as one caption, with PRINT over the second ARCHIVE.
constexpr CaptionLines kArchivePrint{
    "HELP    CHANGE                    PRINT                                    EXIT",
    "        ARCHIVE                  ARCHIVE"};

constexpr std::array kCaptions{
    // Main menu (activity 1 shows these too).
    CaptionSet{0, 1, kMainHelp},
    CaptionSet{0, 3,
               {"HELP   SERVICE    GET    CHANGE   PRINT                          SETUP     EXIT",
                "                  SAVE    VIEW                                            TO DO"}},
    CaptionSet{0, 5,
               {"HELP                                                                       EXIT",
                ""}},
    CaptionSet{0, 10, kBoxSet},

    // SERVICE.
    CaptionSet{2, 1, kServiceHelp},
    CaptionSet{2, 2,
               {"HELP   ALIGNMENT                         BOARD   CONTROL                   EXIT",
                "                                        REPLACE HEAD CHANGE"}},
    CaptionSet{2, 3,
               {"HELP           DEVIATION        REF OSC            TX                      EXIT",
                "                  SET             WARP           POWER"}},
    CaptionSet{2, 4,
               {"HELP                             PRINT   TOGGLE         PROGRAM            EXIT",
                "                                 SCREEN   PTT            VALUE"}},
    CaptionSet{2, 5,
               {"HELP    LOGIC            PA BD         SQ / AUDIO     INTERCONNECT         EXIT",
                "       OR RF BD                            BD              BD"}},
    CaptionSet{2, 6,
               {"HELP                             PRINT                  PROGRAM            EXIT",
                "                                 SCREEN                  RADIO"}},
    CaptionSet{2, 7,
               {"HELP   REF XTAL    TX     WARP     CAL     CAL    CAL     CAL     DRIVE    EXIT",
                "         DATA    POWER    FREQ    POWER    DEV     KT     DKT     LIMIT"}},
    CaptionSet{2, 8,
               {"HELP                                                     75W DRV  100W DRV EXIT",
                "                                                          LIMIT    LIMIT"}},
    CaptionSet{2, 9,
               {"                                         TOGGLE                    SET     EXIT",
                "                                           PTT                   90 WATTS"}},
    CaptionSet{2, 11,
               {"HELP                               CAL                   75W DRV 100W DRV  EXIT",
                "                                  POWER                   LIMIT   LIMIT"}},
    CaptionSet{2, 12,
               {"HELP                              RESET                  PROGRAM           EXIT",
                "                                  RADIO                   RADIO"}},
    CaptionSet{2, 13,
               {"HELP             CANCEL           PRINT     RADIO        PROGRAM            EXIT",
                "                 CHANGES          SCREEN   INFO EDIT      RADIO"}},
    CaptionSet{2, 14,
               {"HELP                                                    PROGRAM            EXIT",
                "                                                         RADIO"}},
    CaptionSet{2, 15,
               {"HELP                                                                       EXIT",
                "                                                        "}},

    // GET/SAVE.
    CaptionSet{3, 1, kServiceHelp},
    CaptionSet{3, 2,
               {"HELP     READ     GET            CLONE            SAVE   PROGRAM  VERIFY   EXIT",
                "       CODEPLUG   FILE           RADIO            FILE   CODEPLUG  RADIO"}},
    CaptionSet{3, 4,
               {"HELP    CHANGE                    PRINT  ENTER    GET     GET              EXIT",
                "        ARCHIVE                  ARCHIVE  S/N   CURRENT SELECTED"}},
    CaptionSet{3, 6, kArchivePrint},
    CaptionSet{3, 7,
               {"HELP    CHANGE                                            SAVE             EXIT",
                "        ARCHIVE                                           FILE"}},
    CaptionSet{3, 8,
               {"HELP    CHANGE                                            MAKE            ABORT",
                "        BACKUP                                           BACKUP          BACKUP"}},
    CaptionSet{3, 10, kBoxSet},

    // CHANGE/VIEW.
    CaptionSet{4, 1,
               {"MORE   KEYBOARD                   PRINT                          OTHER     EXIT",
                "HELP     HELP                     HELP                            HELP     HELP"}},
    CaptionSet{4, 2,
               {"HELP    RADIO   CHANNEL CHANGES   MODE                                     EXIT",
                "        CONFIG    GRID            CONFIG"}},
    CaptionSet{4, 3,
               {"HELP              MKT            PRINT            SCAN   SIGNALING UNDO    EXIT",
                "                 CONFIG          SCREEN          CONFIG  OPTIONS"}},
    CaptionSet{4, 4,
               {"HELP     GOTO   PREVIOUS  NEXT   PRINT                             UNDO    EXIT",
                "         MKT #    MKT     MKT    SCREEN"}},
    CaptionSet{4, 5,
               {"HELP                             PRINT                   CHANGE            EXIT",
                "                                 SCREEN                   VIEW"}},
    CaptionSet{4, 6,
               {"HELP                              PRINT                            UNDO    EXIT",
                "                                  SCREEN"}},
    CaptionSet{4, 7,
               {"HELP     GOTO   PREVIOUS  NEXT   PRINT    SCAN            MODE     UNDO    EXIT",
                "         MODE     MODE    MODE   SCREEN   LIST           UTILITY"}},
    CaptionSet{4, 8,
               {"HELP     GOTO   PREVIOUS  NEXT   PRINT           ERASE             UNDO    EXIT",
                "         MODE     MODE    MODE   SCREEN           LIST"}},
    CaptionSet{4, 9,
               {"HELP                                                     EXECUTE   UNDO    EXIT",
                "                                                         UTILITY"}},
    CaptionSet{4, 10, kBoxSet},
    CaptionSet{4, 11,
               {"HELP     FIND    MARK    COPY   PRINT   PASTE   INSERT   UNDO    MORE    EXIT",
                "                                        OVER    COPY            KEYS"}},
    CaptionSet{4, 12,
               {"HELP     FIND    MOVE    MOVE   PRINT  DELETE    SCAN    REDO    MORE    EXIT",
                "         NEXT     UP     DOWN           MODES    LISTS            KEYS"}},
    CaptionSet{4, 14,
               {"HELP    CHANGES    CSV     CSV   PRINT                    UNDO    MORE    EXIT",
                "                   OUT     IN                                     KEYS"}},
    CaptionSet{4, 15,
               {"HELP                             PRINT                                     EXIT",
                ""}},
    CaptionSet{4, 13,
               {"HELP                             PRINT                    UNDO             EXIT",
                ""}},

    // PRINT.
    CaptionSet{5, 1, kMainHelp},
    CaptionSet{5, 3,
               {"HELP     RADIO                           ARCHIVE  ALIGN                    EXIT",
                "         CONFIG                           FILES  SUMMARY"}},
    CaptionSet{5, 6, kArchivePrint},
    CaptionSet{5, 10, kBoxSet},

    // SETUP.
    CaptionSet{9, 1, kMainHelp},
    CaptionSet{9, 2,
               {"HELP               PC                            SCREEN                    EXIT",
                "                 CONFIG                          COLOR"}},
    CaptionSet{9, 4,
               {"HELP              COMM           PRINT                    SAVE   RESET     EXIT",
                "                  TEST           SCREEN                         DEFAULT"}},
    CaptionSet{9, 5,
               {"HELP                             PRINT                    SAVE   RESET     EXIT",
                "                                 SCREEN                         DEFAULT"}},
    CaptionSet{9, 10, kBoxSet},
};

}  // namespace

// Finds the two lines by a linear search on the exact pair. For example, activity 1 with set 3 is
// looked up as 0 and 3 and gives the lines with SERVICE and SETUP, while activity 5 with set 2
// matches no row and gives the empty result.
CaptionLines KeyCaptions(int activityNumber, int labelSet) {
    // This has to come before the loop, since no row is stored under activity 1. It covers every
    // label set, so activity 1 also gets set 10 of activity 0.
    if (activityNumber == 1) activityNumber = 0;
    // Both numbers must match; there is no fallback to another activity or to a default set when
    // only one of them does.
    for (const CaptionSet& s : kCaptions)
        if (s.activity == activityNumber && s.labelSet == labelSet) return s.lines;
    // A pair without a row is not reported as an error; the caller gets a default CaptionLines. A
    // new label set therefore needs its own row above.
    return {};
}

}  // namespace ui
