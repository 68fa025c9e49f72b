// The screens of SERVICE below its menu.
#pragma once

namespace service {

void AlignmentMenu(int labelSet);      // key labels 3
void ChangesScreen(int labelSet);      // key labels 13
void BoardReplacement(int labelSet);   // key labels 5, then 12 and 7
void ControlHeadChange(int labelSet);  // key labels 6
void DriveLimitMenu(int labelSet);     // key labels 8 (11 once a limit is programmed), then 9
void CrystalDataScreen(int labelSet);  // key labels 14
void RadioInfoEdit(int labelSet);      // key labels 15

// Whether any alignment value the radio holds now differs from what it
// held when SERVICE started.
bool AlignmentChanged();

}  // namespace service
