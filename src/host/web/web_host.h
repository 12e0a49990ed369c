// The host behind the web page.
//
// The game runs as it ran on a PC: it polls, and never returns to its
// caller until it ends. In a browser nothing happens (no event, no timer, no
// picture) until the script returns, so every poll is a point where the host
// may give control back to the browser through Asyncify and take it again
// later. It sleeps as the window does (host/common/poll_policy.h), and shows
// the pending frame before every sleep:
//
//   - an idle input poll (the program is only waiting for the player) sleeps
//     until the page queues an event: no timer at all, so a page waiting for
//     a key costs nothing;
//   - a clock poll that sees no new tick sleeps until the next tick is due,
//     or until an event comes first;
//   - any other poll comes back at once, except that at most every
//     kBusyYield_ms of real time it shows the pending frame and lets the
//     browser run, so that a program busy polling never freezes the page.
//
// Time follows the browser's clock, kept in step as the window keeps it
// (host/common/real_time.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game/game.h"
#include "host/common/screen_geometry.h"
#include "pc/machine.h"
#include "player/board_geometry.h"
#include "player/held_input.h"

namespace host::web {

// Thrown from a poll when the player asks for another board: it unwinds the
// game, whatever it was doing, back to the page's main loop, which deals the
// board the session was asked for.
struct RestartRequest {};

// After a game has ended: sleeps until the player asks for another board,
// dropping every other event.
RestartRequest WaitForRestart() noexcept;

class WebHost : public pc::Host {
 public:
  WebHost();

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override;

  // Draws the screen when it has changed since it was last drawn.
  void ShowFrame(const pc::Machine& machine);

  // Called at the start of every poll, before anything is delivered: it
  // may hold input for the game, and say when it wants to look again (in
  // NowMs()'s time) should the game only wait for the player until then.
  using PollObserver = std::function<std::optional<double>()>;
  void SetPollObserver(PollObserver observer) { observer_ = std::move(observer); }

  // Input of the page's own for the game, delivered as the player's is
  // (a hint's pointer move, a replay's clicks and keys).
  void MoveToCell(player::BoardCell cell);
  void Click();
  void TypeKey(char key);

  // The game whose phase says when a press is heard (player/held_input.h).
  void SetGame(const game::Game* game) { game_ = game; }
  // Presses the player made that the game has not taken yet: held here, or
  // keys waiting in the keyboard buffer.
  int PressesWaiting(const pc::Machine& machine) const;

 private:
  // Takes the page's events and delivers what the game can hear now.
  // Returns whether anything reached the machine.
  bool DeliverEvents(pc::Machine& machine, pc::PollKind kind, bool idle);
  void FollowClock(pc::Machine& machine);
  // Where the pointer will be once every move held has gone.
  DriverPoint PointerPlace(const pc::Machine& machine) const;
  double SinceStart_ms() const;

  double start_ms_;
  double lastYield_ms_;
  uint64_t shownGeneration_ = ~uint64_t{0};
  pc::Frame frame_;
  PollObserver observer_;
  const game::Game* game_ = nullptr;
  player::HeldInput held_;
};

}  // namespace host::web
