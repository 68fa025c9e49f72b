// The numbered texts of the status line and the message line, without
// drawing: code with no screen (the files' checks, the command-line tool)
// says the same words.
#include <array>

#include "base/status_texts.h"

namespace base {
namespace {

// The numbered texts: callers, the modules included, pick them by number,
// so the order is part of the interface.
constexpr std::array<MessageText, 76> kStatusMessages{{
    {"Accessing Serial Bus.", ""},  // 1
    {"Please Wait.", ""},  // 2
    {"Initializing Memory.  Please Wait.", ""},  // 3
    {"Decoding Codeplug Data. Please Wait.", ""},  // 4
    {"Use UP / DOWN Arrows To Change Value.", ""},  // 5
    {"Use Function Keys For Selection.", ""},  // 6
    {"Key Not Defined.  See Menu Below.", ""},  // 7
    {"Replacement Procedures Must Be", " Performed In Sequence."},  // 8
    {"Help File Not Found.", ""},  // 9
    {"Transmitter Must Be Keyed Before", " Adjusting Value."},  // 10
    {"Transmitter Must Be De-Keyed Before", " Programming New Value."},  // 11
    {"Adjustment At MINIMUM Value.", ""},  // 12
    {"Adjustment At MAXIMUM Value.", ""},  // 13
    {"Blank RECEIVE Frequencies Not Allowed.", ""},  // 14
    {"Value Outside Range For This Model.", " Please Refer To Service Manual."},  // 15
    {"Value Out Of Range.", ""},  // 16
    {"Value Out Of Range.  Set To MAX.", ""},  // 17
    {"Value Out Of Range.  Set To MIN.", ""},  // 18
    {"Not Available For This Model;", " Please Refer To Catalog Sheet."},  // 19
    {"Not A Valid Entry.", ""},  // 20
    {"Not A Valid Code.", ""},  // 21
    {"Conventional-Only Model.", ""},  // 22
    {"Trunking-Only Model.", ""},  // 23
    {"No HELP Available.", ""},  // 24
    {"Reading Codeplug From Archive Disk.", ""},  // 25
    {"Saving Data To Archive Disk.", ""},  // 26
    {"Path Does Not Exist.", ""},  // 27
    {"Archive File Not Found.", ""},  // 28
    {"S/N Not In Archive.", ""},  // 29
    {"S/N Already In Archive.", ""},  // 30
    {"Archive Updated OK.", ""},  // 31
    {"Archive NOT Updated.", ""},  // 32
    {"Radio Communications OK.", ""},  // 33
    {"Radio Communications Failed.", ""},  // 34
    {"No Trunking SYSTEM Has Been Defined.", ""},  // 35
    {"No Trunking PERSONALITY Has Been", " Defined."},  // 36
    {"UHF Control Channels Found Under", " F6 - Edit Frequencies"},  // 37
    {"Neither Siren or PA selected", ""},  // 38
    {"No Conventional Mode Has Been Defined.", ""},  // 39
    {"Printing. Please Wait.", ""},  // 40
    {"Print Complete.", ""},  // 41
    {"Printer Out of Paper. Print Aborted.", ""},  // 42
    {"Printer Not Ready.", ""},  // 43
    {"Print Aborted.", ""},  // 44
    {"Serial Bus Failure: Bus Timeout.", ""},  // 45
    {"Serial Bus Failure: Busy Line Locked.", ""},  // 46
    {"Serial Bus Failure: Power Fault.", ""},  // 47
    {"Serial Bus Failure: Protocol Error.", ""},  // 48
    {"Serial Bus Failure.", ""},  // 49
    {"SCAN LIST Full. Must Delete Other", " Entry First."},  // 50
    {"SCAN Not Enabled.", ""},  // 51
    {"SCAN Configured For Operator Select.", " Mode Slave List Not Allowed."},  // 52
    {"This Option is Disabled.", ""},  // 53
    {"Operation Successful", ""},  // 54
    {"PHONE Is Disabled.", ""},  // 55
    {"Status/Message options are disabled", ""},  // 56
    {"SHROUDNET Is Disabled.", ""},  // 57
    {"DATA OPTIONS Are Disabled.", ""},  // 58
    {"Status 59", ""},  // 59
    {"Value Outside NORMAL Operating Range", " For This Model."},  // 60
    {"Not A Valid Mode.", ""},  // 61
    {"Loading Overlay. Please Wait.", ""},  // 62
    {"QSD Call Not Available for This Model", ""},  // 63
    {"QSD Call Not Enabled", ""},  // 64
    {"QSD Call List Not Enabled.", ""},  // 65
    {"No System IDs Loaded", ""},  // 66
    {"System IDs Loaded Successfully", ""},  // 67
    {"Scan OFF Hub Is Disabled", ""},  // 68
    {"This Feature Is Disabled In This", " BETA Version."},  // 69
    {"This Feature Is Disabled In This", " Special Version."},  // 70
    {"Duplicate Entry Is Invalid.", ""},  // 71
    {"Even Talkgroups Are Invalid.", ""},  // 72
    {"Entered Value Causes The Available", "Number of Modes to Exceed MAX MODES"},  // 73
    {"Too Many Modes Exits on Current", "Personality to Allow Add Operation"},  // 74
    {"If a New Mode is Desired, Enter NEW.", ""},  // 75
    {"Error Occured, Contact Your Supervisor", ""},  // 76
}};

constexpr std::array<MessageText, 85> kPrompts{{
    {"Select Function Key F1 - F10.", ""},  // 1
    {"Press F10 To Return To Previous Menu.", ""},  // 2
    {"Press F2 To Continue.", ""},  // 3
    {"Press F10 To Abort.", ""},  // 4
    {"Use UP / DOWN Arrows To Enable.", ""},  // 5
    {"Use UP / DOWN Arrows To Adjust Value.", ""},  // 6
    {"Use UP / DOWN Arrows To Select Type.", ""},  // 7
    {"Use UP / DOWN Arrows To Select.", ""},  // 8
    {"Refer To Service Manual For Complete", " Alignment Procedure."},  // 9
    {"Please Wait.", ""},  // 10
    {"Enter Value.", ""},  // 11
    {"Enter Frequency In Hz.", ""},  // 12
    {"Enter Path Name.", ""},  // 13
    {"View Only. Field May NOT Be Changed.", ""},  // 14
    {"Enter Radio Model Number.", " Press F1 (HELP) For Model # List."},  // 15
    {"Enter Radio Serial Number Directly.", ""},  // 16
    {"Press Enter To Move To Next Field.", ""},  // 17
    {"Press F8 AGAIN To Program Radio.", ""},  // 18
    {"Press F10 To Return To Menu.", ""},  // 19
    {"Enter Frequency In MHz.  Ex:  48.2000", ""},  // 20
    {"Enter Frequency In MHz.  Ex:  159.4200", ""},  // 21
    {"Enter Frequency In MHz.  Ex:  451.6500", ""},  // 22
    {"Enter Frequency In MHz.  Ex:  860.9625", ""},  // 23
    {"Enter Frequency In MHz.  Ex:  896.0125", ""},  // 24
    {"Enter KT Frequency In Hz.   Ex:  192.8", " or Enter KT Code Directly  Ex:  7A"},  // 25
    {"Enter DKT Code.  Ex:  031", ""},  // 26
    {"Enter NAME (1-8 Characters).", " Ex: DISPATCH"},  // 27
    {"Enter NAME (1-11 Characters).", " Ex: DISPATCH 01"},  // 28
    {"Press F2 To Retry Or", " Press F10 To Abort."},  // 29
    {"Enter HOME Mode.", ""},  // 30
    {"Enter MODE #.", ""},  // 31
    {"Enter CHANNEL #.", ""},  // 32
    {"Use PgUp / PgDn To View Help.", " Press F10 To Return To Menu."},  // 33
    {"Function Not Available While Keyed.", ""},  // 34
    {"Enter Trunking FLEET ID.  Ex:  12A", ""},  // 35
    {"Enter Trunking SYSTEM ID.  Ex:  153B", ""},  // 36
    {"Enter Trunking INDIVIDUAL ID.", " Ex:  30B"},  // 37
    {"Enter Trunking INDIVIDUAL ID.", " Ex:  130B"},  // 38
    {"Enter SIZECODE: A-K, M, O, or Q.", ""},  // 39
    {"Enter DECIMAL ID.  Ex:  040400", ""},  // 40
    {"Enter Frequency In Hz.  Ex:  105.88", ""},  // 41
    {"Enter Trunking SUBFLEET. Ex: 04", ""},  // 42
    {"Enter Trunking TALKGROUP.  Ex: 01F", ""},  // 43
    {"Enter Trunking USER GROUP.  Ex: 005", ""},  // 44
    {"MODE Names Are Disabled.", " Refer To Radio-Wide Configuration."},  // 45
    {"Master TOT Is Disabled.", " Refer To Radio-Wide Configuration."},  // 46
    {"QSD Signalling Is Disabled.", " Refer To Conventional Configuration."},  // 47
    {"PHONE Is Disabled.", " Refer To Conventional Configuration."},  // 48
    {"PHONE Is Disabled.", " Refer To Personality Configuration."},  // 49
    {"Enter UNIT ID.  Ex:  1478", ""},  // 50
    {"Enter GROUP ID.  Ex:  43", ""},  // 51
    {"Enter FLEET ID.  Ex:  3", ""},  // 52
    {"Use PgUp / PgDn To View More.", ""},  // 53
    {"Operation Successful", ""},  // 54
    {"Enter Phone Number (16 Digit Max).", " Use \"P\" For Pause.  Ex:  9P5551234"},  // 55
    {"Press F8 To Program TARGET Radio", " or F10 To Return To Menu."},  // 56
    {"Enter OPTIONAL Customer Name or ID;", " Press F8 To Save File."},  // 57
    {"Enter OPTIONAL Customer Name or ID.", ""},  // 58
    {"Enter Serial Number To Be Added To DBF", ""},  // 59
    {"Not Applicable For CSQ Mode.", ""},  // 60
    {"Master Override Is Disabled.", " Refer To Radio-Wide Configuration."},  // 61
    {"Loading Overlay. Please Wait.", ""},  // 62
    {" Enter DTMF Unit ID (1 to 6 Digits)", " Use \"P\" For Pause.  Ex:  9P1234"},  // 63
    {" Enter Value or ", " Use Up / Down Arrows to Select."},  // 64
    {" Use Up / Down Arrows To Select,", "  Or Use PgUp / PgDn To View More."},  // 65
    {"Enter QSD-1200 UNIT ID. Ex:  1478", ""},  // 66
    {"Enter QSD-1200 GROUP ID.  Ex:  43", ""},  // 67
    {"Enter QSD-1200 FLEET ID.  Ex:  3", ""},  // 68
    {" Refer To Radio-Wide Configuration.", "QSD-1200 Signalling Is Disabled."},  // 69
    {"Enter Frequency In MHz.  Ex:  32.4000", ""},  // 70
    {"Enter Frequency In MHz.  Ex:  38.8000", ""},  // 71
    {"Enter Frequency In MHz.  Ex: 141.2600", ""},  // 72
    {"Enter Frequency In MHz.  Ex: 422.0000", ""},  // 73
    {"Enter Frequency In MHz.  Ex: 474.8000", ""},  // 74
    {"Enter Frequency In MHz.  Ex: 505.6600", ""},  // 75
    {"Enter Network ID. Ex: 0455", ""},  // 76
    {"Use Up/Dn Arrows to Adjust List.", ""},  // 77
    {"Enter NAME (1-7 Characters).", " Ex: PHONE 1; Ex: MODE 01"},  // 78
    {"Enter Alpha Character (A-Z).", ""},  // 79
    {"Enter Keyboard Character.", ""},  // 80
    {"Enter Trunking TALKGROUP. Ex: 800003", ""},  // 81
    {"Enter Trunking INDIVIDUAL ID.", " Ex:  700005"},  // 82
    {"Enter Trunking USER GROUP. Ex: 800003", ""},  // 83
    {"Enter Phone Number (43 Digit Max).", " Use \"P\" For Pause.  Ex:  9P5551234"},  // 84
    {"Select Function Key F1 - F10.", " Use PgUp / PgDn To View More."},  // 85
}};

template <std::size_t N>
MessageText Lookup(const std::array<MessageText, N>& table, int number) {
    if (number < 1 || number > static_cast<int>(N)) return {};
    return table[static_cast<std::size_t>(number - 1)];
}

}  // namespace

MessageText StatusMessageText(int number) { return Lookup(kStatusMessages, number); }
MessageText PromptText(int number) { return Lookup(kPrompts, number); }

}  // namespace base
