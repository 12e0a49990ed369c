// A replay link on the page (#g=... or #clock=...&mode=...&moves=...) plays
// its game in real time, a click a moment after the game is ready for it;
// then, or as soon as the player does anything, the player goes on from
// there. The page's own input, given to the game as the player's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game_view.h"
#include "player/board_geometry.h"
#include "player/replay_link.h"

namespace host::web {

// The pause before each click, so that the player sees the game played.
inline constexpr double kReplayPause_ms = 500;

struct ReplayStep {
  std::optional<char> modeKey;  // the mode prompt's answer
  std::optional<player::BoardCell> click;
  // What the page says now; empty with `stopped`: nothing more to say.
  std::string note;
  bool stopped = false;
};

class PageReplay {
 public:
  // The note the page shows as it begins.
  std::string Start(const player::ReplayLink& link);
  // What to give the game now, where it stands at now_ms.
  ReplayStep Look(const game::GameView& view, double now_ms);
  ReplayStep Look(game::Phase phase, bool pointerShown, int clicks, double now_ms);
  // When the next click is due, while one is waited for.
  std::optional<double> WakeAt() const { return active_ ? due_ms_ : std::nullopt; }
  // True when it was playing.
  bool Stop();
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  char modeKey_ = '1';
  bool modeSent_ = false;
  std::vector<player::BoardCell> moves_;
  size_t next_ = 0;
  std::optional<double> due_ms_;
};

}  // namespace host::web
