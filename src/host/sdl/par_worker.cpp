#include "host/sdl/par_worker.h"

#include <pthread.h>
#include <sched.h>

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
  // Written by the thread before it stores a state other than kComputing,
  // read by the window only after it has seen that state.
  std::optional<solver::Directions> directions;
};

ParWorker::~ParWorker() {
  if (job_) job_->wanted = false;
}

void ParWorker::Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt) {
  if (job_) job_->wanted = false;
  job_ = std::make_shared<Job>();
  gameMode_ = gameMode;
  clock_cs_ = clock_cs;
  // Even the deal is made again on the thread: it draws all the coin
  // pictures first, which the window's thread has no time for.
  std::thread([job = job_, gameMode, clock_cs, dealt, ready = ready_]() {
    // The solver works only when a processor has nothing else to do, so
    // that the window's thread never waits for one.
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    State result = State::kUnavailable;
    try {
      const solver::Deal deal = solver::DealFor(gameMode, clock_cs);
      // A deal the solver does not see as the game does is no board to give
      // a par or hints for.
      if (deal.board == dealt) {
        job->directions = deal.directions;
        // The par so far, shown while the search goes on.
        const auto shorter = [&job, &ready](int par) {
          job->par = par;
          job->state = static_cast<int>(State::kImproving);
          if (job->wanted && ready) ready();
        };
        job->par = solver::Solve(deal.board, deal.directions, {}, shorter).Par();
        result = State::kKnown;
      }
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
  if (!job_ || clicksSoFar < 0 || solver::IsSolved(current)) return std::nullopt;
  try {
    if (Current() == State::kComputing || Current() == State::kImproving) {
      // Asked before the thread is done: the directions are dealt here.
      return solver::Hint(current, solver::DealFor(gameMode_, clock_cs_).directions, clicksSoFar);
    }
    if (!job_->directions) return std::nullopt;
    return solver::Hint(current, *job_->directions, clicksSoFar);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace host
