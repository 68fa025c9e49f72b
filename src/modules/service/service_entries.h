// Module 1's entries, one function each; the table in service_module.cpp
// hands them to the program.
#pragma once
#include <cstdint>

#include "base/pstring.h"

namespace service {

void Service(int labelSet);
void ClonePreparation(uint16_t* errorCode, uint8_t* stopFlag, int labelSet,
                      uint8_t* reportedFlag);
void TestFrequency(int contextValue, Str17& text);
void ProgramAlignment(const uint8_t* image, uint16_t* errorCode, uint8_t* takenFromRadio,
                      int labelSet);

}  // namespace service
