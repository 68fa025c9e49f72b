// The program itself, as the launcher starts it on the virtual PC: start-up,
// the title screen, the main menu loop and the exit sequence.
#pragma once
#include <cstdint>

#include "base/pstring.h"

namespace shell {

// Runs the program from start-up to exit; returns the exit status (0).
int RunProgram();

// Sizes of the two decoded codeplug records as the DOS pool is asked for them.
constexpr uint32_t kPersonalityRecordBytes = 9244;
constexpr uint32_t kRadioWideRecordBytes = 1778;

// What the shell keeps between start-up and exit.
struct ShellState {
    Str41 mainSavedPath;              // the path saved on entering the main menu
    uint8_t* personalityBlock = nullptr;  // the pool blocks taken for the records
    uint8_t* radioWideBlock = nullptr;
    bool setupForced = false;         // the configuration could not be read
    void Reset() { *this = ShellState{}; }
};
extern ShellState shellState;

// The pieces of RunProgram, in the order it runs them.
// Start-up up to the main menu's screen context; false when the codeplug
// records could not be allocated (the box was shown and the exit sequence
// has run).
bool StartUp();
void ShowTitleScreen();
// Until the exit confirmation is answered with F10.
void MainLoop();
// One pass of the main menu: the menu, one key, its activity.
void MainMenuPass();
// The confirmation box (two forms, by codeplug state); true for F10.
bool ConfirmExit();
// The exit sequence from step `fromStep` (1, or 2 after a failed start-up).
void ExitSequence(int fromStep);

// Programs the selected COM port for 9600 baud 8N1.
void ProgramSelectedPort();

}  // namespace shell
