// The par of the board being played and the hints on it, worked out on
// threads of their own so that no frame and no key waits for the solver.
// The window starts the worker once the mode is chosen (the deal and the
// directions are then known); one thread solves the board, and shows the
// par when it comes; another answers hints from the solver's shortest game
// (solver/hint_plan.h), so that a player who follows every hint wins, in par
// clicks from the deal.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "game/game_view.h"
#include "solver/hint_plan.h"
#include "solver/solver.h"

namespace host {

class ParWorker {
 public:
  // kImproving: Par() is the shortest game found so far; the search goes on.
  enum class State : uint8_t { kIdle, kComputing, kImproving, kKnown, kUnavailable };

  // The answer to AskHint: the position asked about and its hint; no cell
  // when the board is solved or no deal is known.
  struct HintAnswer {
    game::BoardColours board{};
    int clicksSoFar = 0;
    std::optional<solver::Cell> cell;
  };

  // `ready` is called on a worker's thread when the par is known (or the
  // solver gave up) and when a hint is answered, to wake the window's
  // thread.
  // `effort` is the solver's, as --solve makes it unless a test asks for a
  // quicker search. `onlyWhenIdle`: the par is worked out only on processors
  // that have nothing else to do, as the window wants; a test on a busy
  // machine asks for its share of time all the same.
  explicit ParWorker(std::function<void()> ready, const solver::Effort& effort = {},
                     bool onlyWhenIdle = true);
  ~ParWorker();
  ParWorker(const ParWorker&) = delete;
  ParWorker& operator=(const ParWorker&) = delete;

  // The game dealt at clock_cs in gameMode: deals it again on the solver's
  // side and, when that is the board on the screen, solves it. The hints
  // asked for the game before are forgotten.
  void Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt);

  State Current() const;
  int Par() const;

  // Asks for the next click of the solver's game from the position reached
  // after clicksSoFar clicks of the game started last. One question at a
  // time: a question the hint thread has not taken up yet is replaced. A
  // hint asked before the par is known is answered once it is, from the
  // par's own game.
  void AskHint(const game::BoardColours& current, int clicksSoFar);
  // The answer to the last question taken up, once; none before it comes.
  std::optional<HintAnswer> TakeHint();

 private:
  struct Job;
  struct Desk;
  void AnswerHints();

  std::function<void()> ready_;
  solver::Effort effort_;
  bool onlyWhenIdle_ = true;
  std::shared_ptr<Job> job_;
  std::shared_ptr<Desk> desk_;
  std::thread hintThread_;
};

}  // namespace host
