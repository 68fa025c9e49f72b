// What a function that this release does not have shows instead of
// pretending to work: a box naming the function, asked for in the middle of
// another screen.
#pragma once
#include <string_view>

namespace services {

constexpr std::string_view kNotInReleaseLine1 = "This Function Is Not";
constexpr std::string_view kNotInReleaseLine2 = "In This Release.";

// The news in a message box (F2 CONTINUE) naming the function; the key
// labels of labelSet are drawn again when it closes.
void NotInReleaseBox(std::string_view function, int labelSet);

}  // namespace services
