// What the page says beside the picture for those who do not read it (the
// live text, the canvas's label and the tab's title), and how it takes the
// player's keys: the page's own reading of the shared key table.
#pragma once

#include <string>
#include <string_view>

#include "host/web/page_view.h"
#include "player/player_keys.h"

namespace host::web {

struct PageWords {
  std::string says;   // where the game is, in a sentence
  std::string title;  // the tab's title
  // Beside the pointer's picture: the way the next flip goes.
  std::string nextFlip;
};
// `note`: the player session's word for the player (a share text copied),
// said after where the game is.
PageWords WordsFor(const PageState& state, std::string_view note = {});

// A new board or the same board, on the page, always stops at the mode
// prompt for the player: the keys that ask for one are the keys that ask
// for it at the prompt. N and R ask for one only after a run.
player::PlayerKey PageKey(player::PlayerKey key, bool afterRun);

}  // namespace host::web
