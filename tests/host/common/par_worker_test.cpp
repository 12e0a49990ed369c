// The par worker: the par of the dealt board from its own thread, the
// window told when it is ready, hints answered from its hint thread, no par
// for a board the deal does not give, and a game on a real machine that
// follows every hint and wins in par clicks.
#include "host/common/par_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "game/game.h"
#include "pc/key_codes.h"
#include "pc/machine.h"
#include "player/replay_link.h"

namespace host {
namespace {

constexpr uint32_t kNoon_cs = 12u * 360000u;
constexpr uint32_t kHalfPastNine_cs = 9u * 360000u + 30u * 6000u;

// A quicker search than the window's: the same rules, the par of fewer
// trials, so that the tests take seconds, also under the sanitizers.
solver::Effort Quick() {
  solver::Effort effort;
  effort.moves = 30000;
  effort.seeds = 1;
  return effort;
}

class ParWorkerTest : public ::testing::Test {
 public:
  // Before the worker, so that they outlast it: its destructor waits for its
  // threads, whose last call may still wake the test.
  std::mutex mutex;
  std::condition_variable changed;
  int readyCalls = 0;

  // The worker's call from its thread only wakes the test's, as it wakes
  // the window's: the worker is read on the test's thread alone.
  ParWorker worker{[this] {
                     std::lock_guard lock(mutex);
                     ++readyCalls;
                     changed.notify_all();
                   },
                   Quick(), false};

  // Waits until the worker has the par known, or none.
  bool AwaitReady() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [this] {
      const ParWorker::State state = worker.Current();
      return state == ParWorker::State::kKnown || state == ParWorker::State::kUnavailable;
    });
  }

  // Asks for a hint and waits for its answer.
  std::optional<ParWorker::HintAnswer> AskAndWait(const game::BoardColours& board, int clicks) {
    worker.AskHint(board, clicks);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      if (auto answer = worker.TakeHint()) return answer;
      std::unique_lock lock(mutex);
      const int seen = readyCalls;
      if (!changed.wait_until(lock, until, [&] { return readyCalls != seen; })) {
        return std::nullopt;
      }
    }
  }
};

TEST_F(ParWorkerTest, GivesTheSolversParForTheDealtBoard) {
  for (const int16_t mode : {int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(mode == 1 ? "normal" : "hard");
    {
      std::lock_guard lock(mutex);
      readyCalls = 0;
    }
    const solver::Deal deal = solver::DealFor(mode, kNoon_cs);
    worker.Start(mode, kNoon_cs, deal.board);
    ASSERT_TRUE(AwaitReady());
    ASSERT_EQ(worker.Current(), ParWorker::State::kKnown);
    const solver::Solution solution = solver::Solve(deal.board, deal.directions, Quick());
    EXPECT_EQ(worker.Par(), solution.Par());
    // The par so far came first: the window was woken more than once.
    {
      std::lock_guard lock(mutex);
      EXPECT_GT(readyCalls, 1);
    }

    // The first hint is the first click of the par's game; none once the
    // board is solved.
    const auto hint = AskAndWait(deal.board, 0);
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->board, deal.board);
    EXPECT_EQ(hint->clicksSoFar, 0);
    EXPECT_EQ(hint->cell, solution.clicks.front());
    game::BoardColours solved{};
    const auto none = AskAndWait(solved, 3);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->cell.has_value());
  }
}

// Asked the moment the board is dealt, the hint waits for the par's game
// rather than answering from a game of its own.
TEST_F(ParWorkerTest, AHintAskedBeforeTheParFollowsTheParsGame) {
  const solver::Deal deal = solver::DealFor(1, kHalfPastNine_cs);
  worker.Start(1, kHalfPastNine_cs, deal.board);
  const auto hint = AskAndWait(deal.board, 0);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(worker.Current(), ParWorker::State::kKnown);
  EXPECT_EQ(hint->cell, solver::Solve(deal.board, deal.directions, Quick()).clicks.front());
}

TEST_F(ParWorkerTest, NoParForABoardTheClockDoesNotDeal) {
  game::BoardColours other = solver::DealFor(1, kNoon_cs).board;
  other[0][0] = static_cast<int16_t>((other[0][0] + 1) % 8);
  worker.Start(1, kNoon_cs, other);
  ASSERT_TRUE(AwaitReady());
  EXPECT_EQ(worker.Current(), ParWorker::State::kUnavailable);
  const auto hint = AskAndWait(other, 0);
  ASSERT_TRUE(hint.has_value());
  EXPECT_FALSE(hint->cell.has_value());
}

TEST_F(ParWorkerTest, NothingBeforeTheDeal) {
  EXPECT_EQ(worker.Current(), ParWorker::State::kIdle);
  worker.AskHint(solver::DealFor(1, kNoon_cs).board, 0);
  EXPECT_FALSE(worker.TakeHint().has_value());
}

// The answer to a question about the game before a new deal is not given
// for the new game.
TEST_F(ParWorkerTest, AnswersForTheGameBeforeAreDropped) {
  const solver::Deal first = solver::DealFor(1, kNoon_cs);
  worker.Start(1, kNoon_cs, first.board);
  ASSERT_TRUE(AskAndWait(first.board, 0).has_value());
  worker.AskHint(first.board, 0);
  const solver::Deal second = solver::DealFor(1, kHalfPastNine_cs);
  worker.Start(1, kHalfPastNine_cs, second.board);
  const auto hint = AskAndWait(second.board, 0);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->board, second.board);
}

// A player on a real machine: answers the mode prompt, makes its own clicks
// first, then at every wait of the game asks the worker for a hint, as the
// window's H does, and clicks the cell it names; any key after the win.
class HintFollower : public pc::Host {
 public:
  HintFollower(ParWorkerTest& test, char modeKey, std::vector<solver::Cell> ownClicks)
      : test_(test), modeKey_(modeKey), ownClicks_(std::move(ownClicks)) {}

  void Attach(const game::Game& game) { game_ = &game; }

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    if (++polls > 5'000'000) throw std::runtime_error("the game never ended");
    Act(machine);
    if (kind == pc::PollKind::kClock) {
      machine.AdvanceTime(machine.Clock().PitClocksUntilNextTick());
    } else {
      machine.AdvanceTime(pc::kPitClocksPerSecond / 1000);
    }
    (void)idle;
  }

  int hints = 0;
  bool hintMissing = false;
  uint64_t polls = 0;

 private:
  void Press(pc::Machine& machine, char key) {
    const auto press = pc::KeyForCharacter(key);
    machine.PressKey(press->stroke, press->entersBuffer);
  }

  void Act(pc::Machine& machine) {
    const game::GameView view = game_->View();
    if (buttonDown_) {
      machine.SetButton(pc::kLeftButton, false);
      buttonDown_ = false;
      return;
    }
    switch (view.CurrentPhase()) {
      case game::Phase::kModePrompt:
        if (!modeKeyed_) Press(machine, modeKey_);
        modeKeyed_ = true;
        break;
      case game::Phase::kPlaying: {
        if (!view.PointerShown() || view.ClickCount() == clickedAt_) break;
        if (!started_) {
          // The par thread starts once the board is dealt, as in the window.
          test_.worker.Start(view.GameMode(), startClock_, view.Board());
          started_ = true;
        }
        const int clicks = view.ClickCount();
        solver::Cell cell;
        if (static_cast<std::size_t>(clicks) < ownClicks_.size()) {
          cell = ownClicks_[static_cast<std::size_t>(clicks)];
        } else {
          const auto answer = test_.AskAndWait(view.Board(), clicks);
          if (!answer || !answer->cell) {
            hintMissing = true;
            throw std::runtime_error("no hint");
          }
          ++hints;
          cell = *answer->cell;
        }
        const player::ScreenPoint middle = player::CellMiddle({cell.column, cell.row});
        machine.MovePointer(middle.x * pc::kMouseUnitsPerPixelX, middle.y);
        machine.SetButton(pc::kLeftButton, true);
        buttonDown_ = true;
        clickedAt_ = clicks;
        break;
      }
      case game::Phase::kCelebrating:
      case game::Phase::kWaitingForKey:
      case game::Phase::kClosingNotice:
        if (polls % 1000 == 0) Press(machine, 'a');
        break;
      default:
        break;
    }
  }

 public:
  uint32_t startClock_ = 0;

 private:
  ParWorkerTest& test_;
  char modeKey_;
  std::vector<solver::Cell> ownClicks_;
  const game::Game* game_ = nullptr;
  bool modeKeyed_ = false;
  bool started_ = false;
  bool buttonDown_ = false;
  int clickedAt_ = -1;
};

TEST_F(ParWorkerTest, FollowingEveryHintWinsOnARealMachine) {
  struct Case {
    const char* name;
    char modeKey;
    std::vector<solver::Cell> ownClicks;
  };
  const std::vector<Case> cases = {
      {"normal, hints from the deal", '1', {}},
      {"hard, hints from the deal", '0', {}},
      {"normal, hints after three clicks of the player's", '1', {{5, 2}, {0, 7}, {11, 4}}},
      {"hard, hints after three clicks of the player's", '0', {{3, 3}, {9, 1}, {9, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Machine machine(pc::MachineOptions{true, true, kHalfPastNine_cs});
    HintFollower player(*this, c.modeKey, c.ownClicks);
    player.startClock_ = kHalfPastNine_cs;
    machine.SetHost(&player);
    game::Game game(machine);
    player.Attach(game);
    EXPECT_EQ(game.Main(), 0);
    const game::GameView view = game.View();
    ASSERT_EQ(view.HowEnded(), game::Ending::kWin);
    EXPECT_FALSE(player.hintMissing);
    EXPECT_EQ(view.PlayerClicks(), static_cast<int>(c.ownClicks.size()) + player.hints);
    if (c.ownClicks.empty()) {
      const solver::Deal deal = solver::DealFor(c.modeKey == '1' ? 1 : 0, kHalfPastNine_cs);
      EXPECT_EQ(view.PlayerClicks(), solver::Solve(deal.board, deal.directions, Quick()).Par());
    }
  }
}

}  // namespace
}  // namespace host
