// The flows the GET/SAVE menu runs: READ, GET, SAVE, PROGRAM and CLONE.
// Each enters its own screen context and always leaves it again, restoring
// the menu's path and the label set it was given.
#pragma once
#include <cstdint>

namespace getsave {

// Radio -> image -> records.  State 2 on success.
void ReadFlow(uint8_t* image, int labelSet);
// Records -> image -> the connected radio (serial number must match).
void ProgramFlow(uint8_t* image, int labelSet);
// Records -> image -> a second radio of the same model and band, which
// keeps its own serial number and alignment.
void CloneFlow(uint8_t* image, int labelSet);
// Reads the radio and compares it with the records in memory, which stay
// as they are: "Radio Matches The Codeplug." or the list of what differs.
void VerifyRadioFlow(uint8_t* image, int labelSet);
// Archive transfers; they come with the archive.
void GetFlow(int labelSet);
void SaveFlow(uint8_t* image, int labelSet);

// Validates and decodes both areas of the image into a codeplug of its own
// and, when that succeeds, makes it the loaded codeplug (state 2, current
// serial and model, header model line).  errorWord is 0 on success; on a
// refusal the codeplug in memory and its state are left as they were.
void AcceptCodeplug(const uint8_t* image, uint16_t& errorWord);

// Forgets which radios' last PROGRAM or CLONE did not finish (a READ of
// one of them warns; a PROGRAM that finishes clears its note).
void ResetProgramNotes();

// Fills the part of the buffer that the transfers use with 0xFF.
void FillImage(uint8_t* image);

}  // namespace getsave
