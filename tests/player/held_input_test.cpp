// When a press the player made reaches the game: held while the game is busy
// or would throw it away, one at a time, and what came after it only once
// the game has read it.
#include "player/held_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player_fixtures.h"

namespace {

using game::Phase;
using player::Hearing;
using player::HeldAction;
using player::PollFacts;
using testing_support::KeyTyped;
using testing_support::LeftButton;
using testing_support::PointerTo;

PollFacts Facts(Phase phase, bool idle, bool pointerShown = true,
                pc::PollKind kind = pc::PollKind::kInput) {
  PollFacts facts;
  facts.phase = phase;
  facts.idle = idle;
  facts.pointerShown = pointerShown;
  facts.kind = kind;
  return facts;
}

TEST(HeldInputTest, HearingOfAPressByPhase) {
  struct Case {
    const char* name;
    HeldAction press;
    PollFacts facts;
    bool celebrationReading;
    Hearing expected;
  };
  PollFacts celebrationWithKey = Facts(Phase::kCelebrating, false);
  celebrationWithKey.keysWaiting = true;
  const std::vector<Case> cases = {
      {"key while making the pieces", KeyTyped("1"), Facts(Phase::kStarting, false), false,
       Hearing::kLater},
      {"key at the waiting prompt", KeyTyped("1"), Facts(Phase::kModePrompt, true), false,
       Hearing::kNow},
      {"key during a flip", KeyTyped("x"), Facts(Phase::kPlaying, false, false), false,
       Hearing::kLater},
      {"key before the summary waits", KeyTyped("x"), Facts(Phase::kWaitingForKey, false), false,
       Hearing::kLater},
      {"key at the summary's wait", KeyTyped("x"), Facts(Phase::kWaitingForKey, true), false,
       Hearing::kNow},
      {"key as the celebration throws keys away", KeyTyped("x"), Facts(Phase::kCelebrating, false),
       false, Hearing::kLater},
      {"key once the celebration reads them", KeyTyped("x"), Facts(Phase::kCelebrating, false),
       true, Hearing::kNow},
      {"second key in the celebration", KeyTyped("x"), celebrationWithKey, true, Hearing::kLater},
      {"key at the closing notice", KeyTyped("x"), Facts(Phase::kClosingNotice, true), false,
       Hearing::kNever},
      {"button at the main loop's wait", LeftButton(true), Facts(Phase::kPlaying, true), false,
       Hearing::kNow},
      {"button during a flip", LeftButton(true), Facts(Phase::kPlaying, false, false), false,
       Hearing::kLater},
      {"button at the release wait", LeftButton(true), Facts(Phase::kPlaying, true, false), false,
       Hearing::kLater},
      {"button at the prompt", LeftButton(true), Facts(Phase::kModePrompt, true), false,
       Hearing::kNever},
      {"button in the summary", LeftButton(true), Facts(Phase::kWaitingForKey, true), false,
       Hearing::kNever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(player::HearingOf(c.press, c.facts, c.celebrationReading), c.expected);
  }
}

// Taps during a flip: each becomes a click where it was made, in order.
TEST(HeldInputTest, TapsDuringAFlipComeOneAtATimeWithTheirPlaces) {
  player::HeldInput held;
  std::vector<std::string> delivered;
  const auto apply = [&delivered](const HeldAction& a) {
    switch (a.kind) {
      case HeldAction::Kind::kMove:
        delivered.push_back("move " + std::to_string(a.x_units));
        break;
      case HeldAction::Kind::kButton:
        delivered.push_back(a.down ? "down" : "up");
        break;
      case HeldAction::Kind::kKey:
        delivered.push_back("key " + a.scriptName);
        break;
    }
  };
  for (int x : {100, 200}) {
    held.Push(PointerTo(x, 50));
    held.Push(LeftButton(true));
    held.Push(LeftButton(false));
  }
  EXPECT_EQ(held.HeldPresses(), 2);
  // A flip is going on: only the first move goes.
  EXPECT_TRUE(held.Deliver(Facts(Phase::kPlaying, false, false, pc::PollKind::kClock), apply));
  EXPECT_EQ(delivered, std::vector<std::string>({"move 100"}));
  // The main loop waits: the first press goes, and nothing after it until
  // the game has read it.
  PollFacts waiting = Facts(Phase::kPlaying, true);
  held.Deliver(waiting, apply);
  PollFacts unread = Facts(Phase::kPlaying, false);
  unread.pressUnread = true;
  EXPECT_FALSE(held.Deliver(unread, apply));
  EXPECT_EQ(delivered, std::vector<std::string>({"move 100", "down"}));
  // Read: the release and the next place go, the next press waits for the
  // flip to end.
  held.Deliver(Facts(Phase::kPlaying, false, false, pc::PollKind::kClock), apply);
  EXPECT_EQ(delivered, std::vector<std::string>({"move 100", "down", "up", "move 200"}));
  EXPECT_EQ(held.HeldPresses(), 1);
  held.Deliver(waiting, apply);
  held.Deliver(Facts(Phase::kPlaying, false), apply);
  EXPECT_EQ(delivered,
            std::vector<std::string>({"move 100", "down", "up", "move 200", "down", "up"}));
  EXPECT_TRUE(held.Empty());
}

// Two keys during the celebration: the first ends it, the second the
// summary after it; none goes to the reads that throw keys away.
TEST(HeldInputTest, TwoKeysInTheCelebrationEndItAndTheSummary) {
  player::HeldInput held;
  std::vector<std::string> delivered;
  const auto apply = [&delivered](const HeldAction& a) { delivered.push_back(a.scriptName); };
  held.Push(KeyTyped("a"));
  held.Push(KeyTyped("b"));
  held.Deliver(Facts(Phase::kCelebrating, false), apply);
  EXPECT_TRUE(delivered.empty()) << "the celebration's first reads throw keys away";
  held.Deliver(Facts(Phase::kCelebrating, false, false, pc::PollKind::kClock), apply);
  EXPECT_EQ(delivered, std::vector<std::string>({"a"}));
  // Read, and the pass still flips: the second key is not the celebration's.
  held.Deliver(Facts(Phase::kCelebrating, false, false, pc::PollKind::kClock), apply);
  held.Deliver(Facts(Phase::kWaitingForKey, false), apply);
  EXPECT_EQ(delivered, std::vector<std::string>({"a"}));
  held.Deliver(Facts(Phase::kWaitingForKey, true), apply);
  EXPECT_EQ(delivered, std::vector<std::string>({"a", "b"}));
}

}  // namespace
