// What the live player does with the player's keys once the session has
// said what they are: in play (another machine asked for, a panel due, the
// screen's own toggles, the key left to the game) and at the closing
// notice (the answer that ends the wait, or the notice shown again).
#include "host/common/live_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace host {
namespace {

using player::PlayerKey;
using Panel = LivePlayer::Panel;

class FakeScreen : public PlayerScreen {
 public:
  void Present(const pc::Frame&, const std::vector<PictureRect>&, const player::Canvas*) override {
    ++presents;
  }
  void ShowStrip(bool shown) override { stripShown = shown; }
  int StripHeight() const override { return player::kStripHeight_px; }
  void SetTitle(const std::string& shown) override { title = shown; }
  void SetIcon(const player::CoinPicture&, const std::array<uint32_t, 16>&) override {}
  void ToggleFullScreen() override { ++fullScreenToggles; }
  std::chrono::nanoseconds FrameInterval() const override { return std::chrono::milliseconds(16); }
  bool CopyText(const std::string& text) override {
    copied = text;
    return true;
  }

  int presents = 0;
  bool stripShown = true;
  std::string title;
  int fullScreenToggles = 0;
  std::string copied;
};

// Before any game is attached: what the keys do stands on the session's
// answer alone. Each case has a player of its own.
class LivePlayerKeys : public ::testing::Test {
 protected:
  pc::Machine machine_;
};

TEST_F(LivePlayerKeys, InPlayAKeyAsksForAMachineOrAPanelOrTheScreensToggle) {
  enum class Then { kToGame, kTaken, kNewBoard, kSameBoard };
  struct Case {
    const char* what;
    PlayerKey key;
    bool repeat;
    Then then;
    std::optional<Panel> panel;
    int fullScreenToggles;
    bool stripShown;
  };
  const Case cases[] = {
      {"F2: a new board", PlayerKey::kNewBoard, false, Then::kNewBoard, {}, 0, true},
      {"F3: the same board", PlayerKey::kSameBoard, false, Then::kSameBoard, {}, 0, true},
      {"Shift+F3: the same board",
       PlayerKey::kSameBoardAtPrompt,
       false,
       Then::kSameBoard,
       {},
       0,
       true},
      {"F2 held: no second machine", PlayerKey::kNewBoard, true, Then::kTaken, {}, 0, true},
      {"F1: the help", PlayerKey::kHelp, false, Then::kTaken, Panel::kHelp, 0, true},
      {"F4: the statistics", PlayerKey::kStatistics, false, Then::kTaken, Panel::kStatistics, 0,
       true},
      {"F4 held: none", PlayerKey::kStatistics, true, Then::kTaken, {}, 0, true},
      {"F11: full screen", PlayerKey::kFullScreen, false, Then::kTaken, {}, 1, true},
      {"F5: the plain picture", PlayerKey::kPlain, false, Then::kTaken, {}, 0, false},
      {"an arrow with no board: the game's", PlayerKey::kUp, false, Then::kToGame, {}, 0, true},
      {"any other key: the game's", PlayerKey::kOther, false, Then::kToGame, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeScreen screen;
    LivePlayer player(screen, nullptr, false, {});
    Then then = Then::kTaken;
    try {
      if (!player.Act(machine_, c.key, c.repeat, PlayerInput::kNoKey, 0)) then = Then::kToGame;
    } catch (const PlayAgain& again) {
      then = again.sameBoard ? Then::kSameBoard : Then::kNewBoard;
      EXPECT_FALSE(again.daily);
    }
    EXPECT_EQ(then, c.then);
    EXPECT_EQ(player.PanelDue(), c.panel);
    EXPECT_EQ(screen.fullScreenToggles, c.fullScreenToggles);
    EXPECT_EQ(screen.stripShown, c.stripShown);
  }
}

TEST_F(LivePlayerKeys, AtTheClosingNoticeAKeyAnswersOrShowsTheNoticeAgain) {
  struct Case {
    const char* what;
    PlayerKey key;
    std::optional<AfterRun> after;
    bool present;
    std::optional<Panel> panel;
  };
  const Case cases[] = {
      {"N: a new board", PlayerKey::kLetterN, AfterRun::kNewBoard, false, {}},
      {"F2: a new board", PlayerKey::kNewBoard, AfterRun::kNewBoard, false, {}},
      {"R: the same board", PlayerKey::kLetterR, AfterRun::kSameBoard, false, {}},
      {"Shift+F2: a new board", PlayerKey::kNewBoardAtPrompt, AfterRun::kNewBoard, false, {}},
      {"Shift+F3: the same board", PlayerKey::kSameBoardAtPrompt, AfterRun::kSameBoard, false, {}},
      {"F11: the notice again, full screen", PlayerKey::kFullScreen, std::nullopt, true, {}},
      {"F4: the statistics, then the notice", PlayerKey::kStatistics, std::nullopt, true,
       Panel::kStatistics},
      {"U, no game quit: closes", PlayerKey::kUndo, AfterRun::kClose, false, {}},
      {"any other key: closes", PlayerKey::kOther, AfterRun::kClose, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeScreen screen;
    LivePlayer player(screen, nullptr, false, {});
    const LivePlayer::NoticeReply reply = player.NoticeKey(machine_, c.key, false, false, 0);
    EXPECT_EQ(reply.after, c.after);
    EXPECT_EQ(reply.present, c.present);
    EXPECT_EQ(player.PanelDue(), c.panel);
  }
  // A held key's repeat and a modifier alone leave the notice as it is.
  FakeScreen screen;
  LivePlayer player(screen, nullptr, false, {});
  for (const auto& [repeat, modifier] : {std::pair{true, false}, std::pair{false, true}}) {
    const LivePlayer::NoticeReply reply =
        player.NoticeKey(machine_, PlayerKey::kLetterN, repeat, modifier, 0);
    EXPECT_FALSE(reply.after);
    EXPECT_FALSE(reply.present);
  }
}

// With a panel up, a key closes it, but full screen keeps it and draws it
// again, and a repeat or a modifier alone does nothing.
TEST_F(LivePlayerKeys, APanelClosesOnAKeyButFullScreen) {
  struct Case {
    const char* what;
    PlayerKey key;
    bool repeat;
    bool modifier;
    bool open;
    int fullScreenToggles;
  };
  const Case cases[] = {
      {"any key closes", PlayerKey::kOther, false, false, false, 0},
      {"F2 closes", PlayerKey::kNewBoard, false, false, false, 0},
      {"full screen", PlayerKey::kFullScreen, false, false, true, 1},
      {"a repeat", PlayerKey::kHelp, true, false, true, 0},
      {"Shift alone", PlayerKey::kOther, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeScreen screen;
    LivePlayer player(screen, nullptr, false, {});
    EXPECT_EQ(player.PanelKey(machine_, Panel::kHelp, c.key, c.repeat, c.modifier), c.open);
    EXPECT_EQ(screen.fullScreenToggles, c.fullScreenToggles);
    EXPECT_EQ(screen.presents, c.fullScreenToggles) << "the panel drawn again in full screen";
  }
}

}  // namespace
}  // namespace host
