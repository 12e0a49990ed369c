// The tables page.js shares with the program, as a script the build writes
// (tessaro_page_facts) and the module runs before page.js: the board's
// geometry, the numbers of the player's keys and their actions, the
// browser's keys that make each player key, the page's phases, the words of
// its state and its events, and the keys the page's help and buttons list.
// The page copies none of them by hand.
#pragma once

#include <string>

namespace host::web {

// Defines `TessaroFacts`, one frozen object.
std::string PageFactsScript();

}  // namespace host::web
