#include "host/sdl/par_worker.h"

#include <stdexcept>
#include <thread>

namespace host {

// What the thread and the window share. The thread may outlive the worker
// (a new board dealt while it still solves the old one): it then finishes
// on its own and its answer is dropped.
struct ParWorker::Job {
  std::atomic<int> state{static_cast<int>(State::kComputing)};
  std::atomic<int> par{0};
  std::atomic<bool> wanted{true};
};

ParWorker::~ParWorker() {
  if (job_) job_->wanted = false;
}

void ParWorker::Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt) {
  if (job_) job_->wanted = false;
  job_.reset();
  directions_.reset();
  solver::Deal deal = solver::DealFor(gameMode, clock_cs);
  job_ = std::make_shared<Job>();
  // A deal the solver does not see as the game does is no board to give a
  // par or hints for.
  if (deal.board != dealt) {
    job_->state = static_cast<int>(State::kUnavailable);
    return;
  }
  directions_ = deal.directions;
  std::thread([job = job_, deal = std::move(deal), ready = ready_]() {
    State result = State::kUnavailable;
    try {
      job->par = solver::Solve(deal.board, deal.directions).Par();
      result = State::kKnown;
    } catch (const std::exception&) {
      // The solver refuses only boards no game deals: no par to show.
    }
    job->state = static_cast<int>(result);
    if (job->wanted && ready) ready();
  }).detach();
}

ParWorker::State ParWorker::Current() const {
  if (!job_) return State::kIdle;
  return static_cast<State>(job_->state.load());
}

int ParWorker::Par() const { return job_ ? job_->par.load() : 0; }

std::optional<solver::Cell> ParWorker::Hint(const game::BoardColours& current,
                                            int clicksSoFar) const {
  if (!directions_ || clicksSoFar < 0 || solver::IsSolved(current)) return std::nullopt;
  try {
    return solver::Hint(current, *directions_, clicksSoFar);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace host
