// Control head change (key labels 6): after a control head of another
// class is fitted, or when READ warns "Control head does not match model
// number.", the control head class bits of the radio's codeplug (internal
// byte 0x20, bits 0-1) are set to the class of its model code, and the
// checksum over bytes 0x00-0x2D (byte 0x2E) is corrected, in the radio.
#include <string>

#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "help_screens/help.h"
#include "modules/service/service_screens.h"
#include "modules/service/service_session.h"
#include "print/printer_output.h"
#include "serial/radio_services.h"
#include "ui/keyboard.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/status_line.h"

namespace service {

namespace {

constexpr int kControlHeadHelp = help::topic::ControlHead;
constexpr uint8_t kClassBits = 0x03;
constexpr int kCovered = codeplug::off::kMobChecksum;  // bytes 0x00..0x2D

bool BusOk() { return serial::services.busStatus == 0; }

uint16_t Address(int offset) { return codeplug::OffsetToRadioAddress(offset); }

// Bytes 0x00..0x2E of the radio (what the checksum covers, and itself).
bool ReadHeader(uint8_t (&header)[kCovered + 1]) {
    serial::ReadRadioBlock(header, kCovered + 1, Address(0));
    return BusOk();
}

void Draw(int inRadio, int ofModel) {
    ui::NormalColour();
    ui::ClearWindow();
    CentreTitle("CONTROL HEAD CHANGE");
    WriteAt(16, 5, "Control Head Class In The Radio  : " + std::to_string(inRadio));
    WriteAt(16, 6, "Control Head Class Of The Model  : " + std::to_string(ofModel));
    if (inRadio == ofModel) {
        WriteAt(16, 8, "The control head class matches the model number.");
    } else {
        WriteAt(16, 8, "The control head class does not match the model.");
        WriteAt(16, 9, "F8 PROGRAM RADIO sets the class of the model.");
    }
}

bool Program(uint8_t (&header)[kCovered + 1], int ofModel) {
    const uint8_t wanted =
        static_cast<uint8_t>((header[codeplug::off::kOptionA] & ~kClassBits) | (ofModel & kClassBits));
    serial::WriteCodeplugByte(wanted, Address(codeplug::off::kOptionA));
    if (!BusOk()) return false;
    header[codeplug::off::kOptionA] = wanted;
    const uint8_t checksum = codeplug::ComputeImageChecksum(header, 0, kCovered);
    serial::WriteCodeplugByte(checksum, Address(codeplug::off::kMobChecksum));
    if (!BusOk()) return false;
    // Confirmed only by what the radio holds now.
    uint8_t readBack[kCovered + 1] = {};
    if (!ReadHeader(readBack)) return false;
    for (int i = 0; i <= kCovered; ++i) header[i] = readBack[i];
    return (readBack[codeplug::off::kOptionA] & kClassBits) == ofModel &&
           codeplug::ComputeImageChecksum(readBack, 0, kCovered) == readBack[codeplug::off::kMobChecksum];
}

}  // namespace

void ControlHeadChange(int labelSet) {
    Str41 savedPath;
    ui::EnterScreenContext(savedPath, ":CONTROL HEAD", labels::PrintProgram);
    const int ofModel = codeplug::ModelClassOf(session.modelCode);
    uint8_t header[kCovered + 1] = {};
    bool read = ReadHeader(header);
    if (read) Draw(header[codeplug::off::kOptionA] & kClassBits, ofModel);
    while (ui::lastKeyCode != ui::key::Leave) {
        if (EndedByOtherRadio()) break;
        ui::ShowPrompt(ui::prompt::kSelectFunctionKey);
        ui::ReadKey(ui::lastKeyCode, ui::keymode::Menu);
        switch (ui::lastKeyCode) {
            case ui::key::F1:
            case ui::key::ShiftF1: help::ShowHelp(kControlHeadHelp, labels::PrintProgram); break;
            case ui::key::F5: print::PrintScreen(true, true, true, 1, 1, labels::PrintProgram); break;
            case ui::key::F8:
                if (!read && !(read = ReadHeader(header))) break;  // the bus error is shown
                if (Program(header, ofModel)) {
                    Draw(header[codeplug::off::kOptionA] & kClassBits, ofModel);
                    ui::ShowStatus(ui::status::kOperationSuccessful);
                } else if (BusOk()) {
                    Draw(header[codeplug::off::kOptionA] & kClassBits, ofModel);
                    ShowStatusLines("Radio Did Not Take The Value:", " Radio NOT Programmed.");
                    ui::Beep();
                }
                break;
            default: ui::MenuOtherKey(); break;
        }
    }
    ui::LeaveScreenContext(savedPath, labelSet);
}

}  // namespace service
