// What the page reads of the game: the cells of the clicks as the game took
// them (the replay link's moves), whatever the pointer does during a flip,
// and where the game is, through a whole game played by the headless host.
#include "host/web/page_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/common/script.h"
#include "host/headless/headless_host.h"

namespace {

using host::web::PagePhase;
using host::web::PageState;

// The headless host, with the page's view looking on at every poll as the
// page's host has it.
class ObservedHost : public pc::Host {
 public:
  ObservedHost(host::HeadlessHost& inner, host::web::PageView& view, const game::Game*& game)
      : inner_(inner), view_(view), game_(game) {}
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    if (game_ != nullptr) {
      view_.Observe(*game_, machine);
      phases_.push_back(
          static_cast<PagePhase>(view_.Update(*game_, machine).words[PageState::kPhase]));
    }
    inner_.OnPoll(machine, kind, idle);
  }
  std::vector<PagePhase> phases_;

 private:
  host::HeadlessHost& inner_;
  host::web::PageView& view_;
  const game::Game*& game_;
};

struct Played {
  std::vector<int32_t> clicks;
  PageState state;
  std::vector<PagePhase> phases;
};

Played Play(const std::vector<std::string>& lines) {
  const std::string path =
      testing::TempDir() + "page_view_test_" + std::to_string(getpid()) + ".script";
  {
    std::ofstream file(path);
    for (const std::string& line : lines) file << line << "\n";
  }
  host::ScriptReader script(path);
  host::HeadlessHost headless(script);
  host::web::PageView view;
  view.Start(12u * 60u * 60u * 100u);
  const game::Game* watched = nullptr;
  ObservedHost observed(headless, view, watched);
  pc::Machine machine;
  machine.SetHost(&observed);
  game::Game game(machine);
  watched = &game;
  EXPECT_EQ(game.Main(), 0);
  std::remove(path.c_str());
  view.End(0);
  Played played{view.Clicks(), view.State(), observed.phases_};
  played.state = view.Update(game, machine);
  return played;
}

TEST(PageView, RecordsTheClickedCellsEvenWhenThePointerMovesDuringTheFlip) {
  const Played played = Play({
      "settle",
      "key 1",
      "settle",
      // Away from the coin at once, while its run still flips.
      "click 112 87",
      "move 287 187",
      "settle",
      "click 12 12",
      "settle",
      // Pressed and released off the last column's edge: the driver's limit
      // keeps the pointer on column 11.
      "move 319 100",
      "press",
      "ticks 1",
      "release",
      "move 0 0",
      "settle",
      "key Escape",
      "settle",
      "key x",
  });
  EXPECT_EQ(played.clicks, (std::vector<int32_t>{4, 3, 0, 0, 11, 4}));
  EXPECT_EQ(played.state.words[PageState::kClicks], 3);
  EXPECT_EQ(played.state.words[PageState::kClicksRecorded], 3);
  EXPECT_EQ(played.state.words[PageState::kOutcome], int32_t(host::web::PageOutcome::kQuit));
  EXPECT_EQ(played.state.words[PageState::kMode], 1);
  EXPECT_EQ(played.state.words[PageState::kPhase], int32_t(PagePhase::kEnded));
}

TEST(PageView, FollowsTheGameThroughItsPhasesInOrder) {
  const Played played = Play(
      {"settle", "key 0", "settle", "click 112 87", "settle", "key Escape", "settle", "key x"});
  std::vector<PagePhase> order;
  for (const PagePhase phase : played.phases) {
    if (order.empty() || order.back() != phase) order.push_back(phase);
  }
  // Making the pieces does not poll: the first poll is the mode prompt's.
  EXPECT_EQ(order, (std::vector<PagePhase>{PagePhase::kModePrompt, PagePhase::kPlaying,
                                           PagePhase::kWaiting, PagePhase::kEnded}));
  EXPECT_EQ(played.state.words[PageState::kMode], 0);
}

}  // namespace
