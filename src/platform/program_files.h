// The files the program reads beside itself: the help file and the two
// module files.  A read looks for them on the current drive and then in the
// installed program folders (dosfs.h, loader.h).
#pragma once
#include <string_view>

namespace platform {

constexpr char kHelpFileName[] = "QX71.HLP";
// The file of module n (1 SERVICE, 2 CHANGE/VIEW) is kModuleFileNames[n - 1].
constexpr const char* kModuleFileNames[] = {"QX71OVL1.OVL", "QX71OVL2.OVL"};
constexpr std::string_view kProgramFiles[] = {kHelpFileName, kModuleFileNames[0],
                                              kModuleFileNames[1]};

}  // namespace platform
