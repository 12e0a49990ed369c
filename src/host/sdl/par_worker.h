// The par of the board being played, worked out on a thread of its own so
// that no frame and no click waits for the solver. The window starts it once
// the mode is chosen (the deal and the directions are then known) and shows
// the par when it comes; a hint asks the solver on the window's thread,
// which is quick.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "game/game_view.h"
#include "solver/solver.h"

namespace host {

class ParWorker {
 public:
  // kImproving: Par() is the shortest game found so far; the search goes on.
  enum class State : uint8_t { kIdle, kComputing, kImproving, kKnown, kUnavailable };

  // `ready` is called on a thread of the solver when the par so far falls
  // and when the par is known (or the solver gave up), to wake the window's
  // thread.
  explicit ParWorker(std::function<void()> ready) : ready_(std::move(ready)) {}
  ~ParWorker();
  ParWorker(const ParWorker&) = delete;
  ParWorker& operator=(const ParWorker&) = delete;

  // The game dealt at clock_cs in gameMode: deals it again on the solver's
  // side and, when that is the board on the screen, solves it.
  void Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt);

  State Current() const;
  int Par() const;

  // The cell of the next click of the solver's shortest game from the
  // position reached; none when the board is solved or no deal is known.
  std::optional<solver::Cell> Hint(const game::BoardColours& current, int clicksSoFar) const;

 private:
  struct Job;

  std::function<void()> ready_;
  std::shared_ptr<Job> job_;
  int16_t gameMode_ = 1;
  uint32_t clock_cs_ = 0;
};

}  // namespace host
