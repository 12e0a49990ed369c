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
// Time follows the browser's clock, stepped by the window's replayable rules
// (host/common/real_time.h's StepAtPoll): the input reaches the machine at
// the points of its run where a headless replay of what it got gives it
// again, so that the game is played again the same from its log (an undo,
// a game continued).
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

// After a game has ended: sleeps until the player asks for another board
// (true), or until `rerunAsked` says the game is to be played again on a
// fresh machine (false, at the first wake that sees it), dropping every
// other event.
bool WaitForRestart(bool (*rerunAsked)()) noexcept;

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
  // Called first at every poll: true when the poll is someone else's (a
  // game played again from its log, unseen): nothing more happens at it.
  using PollTaker = std::function<bool(pc::Machine&, pc::PollKind, bool idle)>;
  void SetPollTaker(PollTaker taker) { taker_ = std::move(taker); }
  // Told of everything that reaches the machine, at its elapsed timer
  // clocks, before the machine has it.
  using DeliveryLog = void (*)(uint64_t elapsed_pit, const player::HeldAction&);
  void SetDeliveryLog(DeliveryLog log) { log_ = log; }
  // The machine's time is where a game played again left it: the host's
  // clock goes on from there, in step with the browser's from now.
  void Rebase(const pc::Machine& machine);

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
  // Takes the page's events and holds them for the game.
  void TakeEvents(const pc::Machine& machine);
  player::PollFacts FactsAt(const pc::Machine& machine, pc::PollKind kind, bool idle) const;
  // Moves the machine's time on as the poll allows, and delivers what is
  // held at a poll that may have it.
  void Step(pc::Machine& machine, pc::PollKind kind, bool idle, const player::PollFacts& facts);
  // Where the pointer will be once every move held has gone.
  DriverPoint PointerPlace(const pc::Machine& machine) const;
  double SinceStart_ms() const;

  double start_ms_;
  double lastYield_ms_;
  uint64_t shownGeneration_ = ~uint64_t{0};
  pc::Frame frame_;
  PollObserver observer_;
  PollTaker taker_;
  DeliveryLog log_ = nullptr;
  const game::Game* game_ = nullptr;
  player::HeldInput held_;
};

}  // namespace host::web
