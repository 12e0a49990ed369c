#include "host/common/par_worker.h"

#include <pthread.h>
#include <sched.h>

#include <stdexcept>
#include <utility>

namespace host {

// One game's solving. The par thread may outlive the worker (a new board
// dealt while it still solves the old one): it then finishes on its own and
// its answer is dropped.
struct ParWorker::Job {
  std::atomic<int> state{static_cast<int>(State::kComputing)};
  std::atomic<int> par{0};
  std::atomic<bool> wanted{true};
  // Written by the par thread before it stores kKnown or kUnavailable (the
  // par so far, kImproving, comes before it); then the hint thread's alone.
  std::optional<solver::HintPlan> plan;
};

// What the window's thread and the hint thread pass each other; the par
// thread only knocks on it when it is done.
struct ParWorker::Desk {
  std::mutex mutex;
  std::condition_variable changed;
  struct Question {
    std::shared_ptr<Job> job;
    game::BoardColours board{};
    int clicksSoFar = 0;
  };
  std::optional<Question> question;
  std::shared_ptr<Job> answerJob;
  std::optional<HintAnswer> answer;
  bool stop = false;
};

ParWorker::ParWorker(std::function<void()> ready, const solver::Effort& effort, bool onlyWhenIdle)
    : ready_(std::move(ready)),
      effort_(effort),
      onlyWhenIdle_(onlyWhenIdle),
      desk_(std::make_shared<Desk>()) {
  hintThread_ = std::thread([this] { AnswerHints(); });
}

ParWorker::~ParWorker() {
  if (job_) job_->wanted = false;
  {
    std::lock_guard lock(desk_->mutex);
    desk_->stop = true;
  }
  desk_->changed.notify_all();
  hintThread_.join();
}

void ParWorker::Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt) {
  if (job_) job_->wanted = false;
  job_ = std::make_shared<Job>();
  {
    std::lock_guard lock(desk_->mutex);
    desk_->question.reset();
    desk_->answer.reset();
    desk_->answerJob.reset();
  }
  // Even the deal is made again on the thread: it draws all the coin
  // pictures first, which the window's thread has no time for.
  std::thread([job = job_, desk = desk_, gameMode, clock_cs, dealt, ready = ready_,
               effort = effort_, onlyWhenIdle = onlyWhenIdle_]() {
    // The solver works only when a processor has nothing else to do, so
    // that the window's thread never waits for one.
    const sched_param idle{};
    if (onlyWhenIdle) pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    State result = State::kUnavailable;
    try {
      const solver::Deal deal = solver::DealFor(gameMode, clock_cs);
      // A deal the solver does not see as the game does is no board to give
      // a par or hints for.
      if (deal.board == dealt) {
        // The par so far, shown while the search goes on.
        const auto shorter = [&job, &ready](int par) {
          job->par = par;
          job->state = static_cast<int>(State::kImproving);
          if (job->wanted && ready) ready();
        };
        const solver::Solution solution =
            solver::Solve(deal.board, deal.directions, effort, shorter);
        job->plan.emplace(deal.directions);
        job->plan->Follow(deal.board, 0, solution.clicks);
        job->par = solution.Par();
        result = State::kKnown;
      }
    } catch (const std::exception&) {
      // The solver refuses only boards no game deals: no par to show.
      job->plan.reset();
    }
    {
      std::lock_guard lock(desk->mutex);
      job->state = static_cast<int>(result);
    }
    desk->changed.notify_all();
    if (job->wanted && ready) ready();
  }).detach();
}

ParWorker::State ParWorker::Current() const {
  if (!job_) return State::kIdle;
  return static_cast<State>(job_->state.load());
}

int ParWorker::Par() const { return job_ ? job_->par.load() : 0; }

void ParWorker::AskHint(const game::BoardColours& current, int clicksSoFar) {
  if (!job_) return;
  {
    std::lock_guard lock(desk_->mutex);
    desk_->question = Desk::Question{job_, current, clicksSoFar};
  }
  desk_->changed.notify_all();
}

std::optional<ParWorker::HintAnswer> ParWorker::TakeHint() {
  std::lock_guard lock(desk_->mutex);
  if (!desk_->answer || desk_->answerJob != job_) return std::nullopt;
  std::optional<HintAnswer> answer = std::move(desk_->answer);
  desk_->answer.reset();
  return answer;
}

void ParWorker::AnswerHints() {
  Desk& desk = *desk_;
  std::unique_lock lock(desk.mutex);
  for (;;) {
    // A question waits for its game's par: the par's game is the one the
    // hints follow from the deal.
    desk.changed.wait(lock, [&] {
      if (desk.stop) return true;
      if (!desk.question) return false;
      const auto state = static_cast<State>(desk.question->job->state.load());
      return state == State::kKnown || state == State::kUnavailable;
    });
    if (desk.stop) return;
    const Desk::Question question = std::move(*desk.question);
    desk.question.reset();
    lock.unlock();
    HintAnswer answer;
    answer.board = question.board;
    answer.clicksSoFar = question.clicksSoFar;
    if (question.job->plan && !solver::IsSolved(question.board)) {
      try {
        answer.cell = question.job->plan->Next(question.board, question.clicksSoFar);
      } catch (const std::invalid_argument&) {
        // A position no game reaches (a click count out of range): no hint.
      }
    }
    lock.lock();
    desk.answerJob = question.job;
    desk.answer = answer;
    lock.unlock();
    if (question.job->wanted && ready_) ready_();
    lock.lock();
  }
}

}  // namespace host
