// The par worker: the par of the dealt board from its own thread, the
// window told when it is ready, hints from the position reached, and no par
// for a board the deal does not give.
#include "host/sdl/par_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace host {
namespace {

constexpr uint32_t kNoon_cs = 12u * 360000u;

class ParWorkerTest : public ::testing::Test {
 protected:
  ParWorker worker{[this] {
    std::lock_guard lock(mutex);
    ++readyCalls;
    const ParWorker::State state = worker.Current();
    if (state == ParWorker::State::kImproving) shown.push_back(worker.Par());
    done = done || state == ParWorker::State::kKnown || state == ParWorker::State::kUnavailable;
    changed.notify_all();
  }};

  // Waits for the worker's last call from its thread: the par known, or none.
  bool AwaitReady() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [this] { return done; });
  }

  std::mutex mutex;
  std::condition_variable changed;
  int readyCalls = 0;
  bool done = false;
  std::vector<int> shown;  // the par so far at each call while the search went on
};

TEST_F(ParWorkerTest, GivesTheSolversParForTheDealtBoard) {
  for (const int16_t mode : {int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(mode == 1 ? "normal" : "hard");
    {
      std::lock_guard lock(mutex);
      readyCalls = 0;
      done = false;
      shown.clear();
    }
    const solver::Deal deal = solver::DealFor(mode, kNoon_cs);
    worker.Start(mode, kNoon_cs, deal.board);
    ASSERT_TRUE(AwaitReady());
    ASSERT_EQ(worker.Current(), ParWorker::State::kKnown);
    const int par = solver::Solve(deal.board, deal.directions).Par();
    EXPECT_EQ(worker.Par(), par);
    // The par so far came first, only ever falling, to the par; then the
    // par once more, known.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(readyCalls, static_cast<int>(shown.size()) + 1);
    for (std::size_t k = 1; k < shown.size(); ++k) EXPECT_LT(shown[k], shown[k - 1]);
    EXPECT_EQ(shown.back(), par);

    // A hint is a cell of the board, and none once the board is solved.
    const auto hint = worker.Hint(deal.board, 0);
    ASSERT_TRUE(hint.has_value());
    EXPECT_GE(hint->column, 0);
    EXPECT_LT(hint->column, 12);
    EXPECT_GE(hint->row, 0);
    EXPECT_LT(hint->row, 8);
    game::BoardColours solved{};
    EXPECT_FALSE(worker.Hint(solved, 3).has_value());
  }
}

TEST_F(ParWorkerTest, NoParForABoardTheClockDoesNotDeal) {
  game::BoardColours other = solver::DealFor(1, kNoon_cs).board;
  other[0][0] = static_cast<int16_t>((other[0][0] + 1) % 8);
  worker.Start(1, kNoon_cs, other);
  ASSERT_TRUE(AwaitReady());
  EXPECT_EQ(worker.Current(), ParWorker::State::kUnavailable);
  EXPECT_FALSE(worker.Hint(other, 0).has_value());
}

TEST_F(ParWorkerTest, NothingBeforeTheDeal) {
  EXPECT_EQ(worker.Current(), ParWorker::State::kIdle);
  EXPECT_FALSE(worker.Hint(solver::DealFor(1, kNoon_cs).board, 0).has_value());
}

}  // namespace
}  // namespace host
