// What a function that this release does not have shows instead of
// pretending to work: a screen of its own (for whole activities) or a box
// (for a function asked for in the middle of another screen).
#pragma once
#include <string_view>

namespace shell {

constexpr std::string_view kNotInReleaseLine1 = "This Function Is Not";
constexpr std::string_view kNotInReleaseLine2 = "In This Release.";

// A screen with the path suffix and title given, saying that the function is
// not in this release.  F1 shows help topic helpTopic; F10 returns one
// level, Esc to the main menu.  The caller's activity and key labels
// (labelSet) come back on return.
void NotInReleaseScreen(std::string_view suffix, std::string_view title, int helpTopic,
                        int labelSet);

// The same news in a message box (F2 CONTINUE) naming the function; the key
// labels of labelSet are drawn again when it closes.
void NotInReleaseBox(std::string_view function, int labelSet);

}  // namespace shell
