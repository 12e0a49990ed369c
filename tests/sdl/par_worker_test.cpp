// The par worker: the par of the dealt board from its own thread, the
// window told when it is ready, hints from the position reached, and no par
// for a board the deal does not give.
#include "host/sdl/par_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace host {
namespace {

constexpr uint32_t kNoon_cs = 12u * 360000u;

class ParWorkerTest : public ::testing::Test {
 protected:
  ParWorker worker{[this] {
    std::lock_guard lock(mutex);
    ++readyCalls;
    changed.notify_all();
  }};

  // Waits for the worker's call from its thread.
  bool AwaitReady() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [this] { return readyCalls > 0; });
  }

  std::mutex mutex;
  std::condition_variable changed;
  int readyCalls = 0;
};

TEST_F(ParWorkerTest, GivesTheSolversParForTheDealtBoard) {
  for (const int16_t mode : {int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(mode == 1 ? "normal" : "hard");
    readyCalls = 0;
    const solver::Deal deal = solver::DealFor(mode, kNoon_cs);
    worker.Start(mode, kNoon_cs, deal.board);
    ASSERT_TRUE(AwaitReady());
    EXPECT_EQ(readyCalls, 1);
    ASSERT_EQ(worker.Current(), ParWorker::State::kKnown);
    EXPECT_EQ(worker.Par(), solver::Solve(deal.board, deal.directions).Par());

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
