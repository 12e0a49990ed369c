// What a player's key does where: one table of cases.
#include "player/player_keys.h"

#include <gtest/gtest.h>

#include "player/canvas.h"
#include "player/status_line.h"

namespace {

using game::Phase;
using player::KeyAction;
using player::KeySituation;
using player::PlayerKey;

// Runs player::ActionFor over a table of keys and situations, then holds the help text and the
// name tables to the limits their users rely on. A situation joins the game's phase with flags for
// the pointer, the open help, the notice and an offered game, and the same key can mean something
// else in each. The help tests tie HelpLines to KeysHelp, so the panel and the table of keys can't
// drift apart, and the last test ties each enumeration to its names by position.
TEST(PlayerKeys, ActionDependsOnWhereTheGameIs) {
  // The flags after the phase are, in order: the pointer is there, help is open, the notice is up,
  // the notice follows a quit, a game is offered. Flags left out at the end keep their defaults,
  // so a new field belongs at the end of KeySituation or these rows change their meaning.
  const KeySituation pointer{Phase::kPlaying, true, false, false};
  const KeySituation busy{Phase::kPlaying, false, false, false};
  const KeySituation waiting{Phase::kWaitingForKey, false, false, false};
  const KeySituation help{Phase::kPlaying, true, true, false};
  const KeySituation notice{Phase::kEnded, false, false, true};
  const KeySituation quitNotice{Phase::kEnded, false, false, true, true};
  // The pointer alone isn't enough for an undo: here it is there but the phase is a wait, and U
  // has to reach the game as an ordinary key.
  const KeySituation pointerAtSummary{Phase::kWaitingForKey, true, false, false};
  const KeySituation offered{Phase::kModePrompt, false, false, false, false, true};
  const KeySituation helpOffered{Phase::kModePrompt, false, true, false, false, true};
  struct Case {
    const char* name;
    PlayerKey key;
    KeySituation situation;
    KeyAction action;
  };
  // Open help comes before the rest: the keys tried with it only close it, even F2 and Ctrl+C. The
  // notice comes next and closes on a key with no meaning of its own there. R shows how far a
  // letter can shift: redo with the pointer, a plain key for the game while coins turn, and the
  // same board at the notice, even after a quit, where U still takes a click back.
  const Case cases[] = {
      {"arrow with pointer", PlayerKey::kLeft, pointer, KeyAction::kMovePointer},
      {"arrow while coins turn", PlayerKey::kLeft, busy, KeyAction::kToGame},
      {"space with pointer", PlayerKey::kButton, pointer, KeyAction::kButton},
      {"space at a wait", PlayerKey::kButton, waiting, KeyAction::kToGame},
      {"hint with pointer", PlayerKey::kHint, pointer, KeyAction::kHint},
      {"hint at a wait", PlayerKey::kHint, waiting, KeyAction::kToGame},
      {"help", PlayerKey::kHelp, waiting, KeyAction::kShowHelp},
      {"any key closes help", PlayerKey::kButton, help, KeyAction::kCloseHelp},
      {"F2 closes help first", PlayerKey::kNewBoard, help, KeyAction::kCloseHelp},
      {"F2", PlayerKey::kNewBoard, busy, KeyAction::kNewBoard},
      {"F3", PlayerKey::kSameBoard, waiting, KeyAction::kSameBoard},
      {"N while playing", PlayerKey::kLetterN, pointer, KeyAction::kToGame},
      {"N at the notice", PlayerKey::kLetterN, notice, KeyAction::kNewBoard},
      {"R at the notice", PlayerKey::kLetterR, notice, KeyAction::kSameBoard},
      {"other key at the notice", PlayerKey::kOther, notice, KeyAction::kClose},
      {"help at the notice", PlayerKey::kHelp, notice, KeyAction::kClose},
      {"full screen at the notice", PlayerKey::kFullScreen, notice, KeyAction::kToggleFullScreen},
      {"Shift+F2", PlayerKey::kNewBoardAtPrompt, busy, KeyAction::kNewBoardAtPrompt},
      {"Shift+F3", PlayerKey::kSameBoardAtPrompt, pointer, KeyAction::kSameBoardAtPrompt},
      {"Shift+F2 at the notice", PlayerKey::kNewBoardAtPrompt, notice,
       KeyAction::kNewBoardAtPrompt},
      {"Shift+F3 at the notice", PlayerKey::kSameBoardAtPrompt, notice,
       KeyAction::kSameBoardAtPrompt},
      {"Ctrl+C", PlayerKey::kCopyLink, waiting, KeyAction::kCopyLink},
      {"Ctrl+C at the notice", PlayerKey::kCopyLink, notice, KeyAction::kCopyLink},
      {"Ctrl+C closes help first", PlayerKey::kCopyLink, help, KeyAction::kCloseHelp},
      {"F4", PlayerKey::kStatistics, busy, KeyAction::kShowStatistics},
      {"F4 at the notice", PlayerKey::kStatistics, notice, KeyAction::kShowStatistics},
      {"F4 closes help first", PlayerKey::kStatistics, help, KeyAction::kCloseHelp},
      {"F5", PlayerKey::kPlain, busy, KeyAction::kTogglePlain},
      {"F6", PlayerKey::kMarks, pointer, KeyAction::kToggleMarks},
      {"U with pointer", PlayerKey::kUndo, pointer, KeyAction::kUndo},
      {"U while coins turn", PlayerKey::kUndo, busy, KeyAction::kToGame},
      {"U at the summary", PlayerKey::kUndo, pointerAtSummary, KeyAction::kToGame},
      {"U at the notice after Escape", PlayerKey::kUndo, quitNotice, KeyAction::kUndo},
      {"U at the notice after a win", PlayerKey::kUndo, notice, KeyAction::kClose},
      {"U closes help first", PlayerKey::kUndo, help, KeyAction::kCloseHelp},
      {"R with pointer", PlayerKey::kLetterR, pointer, KeyAction::kRedo},
      {"R while coins turn", PlayerKey::kLetterR, busy, KeyAction::kToGame},
      {"R at the notice after Escape", PlayerKey::kLetterR, quitNotice, KeyAction::kSameBoard},
      {"Ctrl+Y with pointer", PlayerKey::kRedo, pointer, KeyAction::kRedo},
      {"Ctrl+Y at the notice", PlayerKey::kRedo, quitNotice, KeyAction::kClose},
      {"C with a game offered", PlayerKey::kLetterC, offered, KeyAction::kContinue},
      {"C with none", PlayerKey::kLetterC, waiting, KeyAction::kToGame},
      {"C closes help first", PlayerKey::kLetterC, helpOffered, KeyAction::kCloseHelp},
      {"1 with a game offered", PlayerKey::kOther, offered, KeyAction::kToGame},
      {"Escape and the rest", PlayerKey::kOther, pointer, KeyAction::kToGame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name in the trace is what tells a failing row from the others, so each row needs its
    // own.
    EXPECT_EQ(player::ActionFor(c.key, c.situation), c.action);
  }
}

TEST(PlayerKeys, HelpFitsTheGamesTextScreenAndHoldsTheCoinRow) {
  const auto lines = player::HelpLines();
  int rows = 0;
  int coinRows = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // Width is counted in characters, not bytes, since a line may hold characters that take
    // several bytes in UTF-8.
    EXPECT_LE(player::CharacterCount(line), player::kStatusColumns);
    const bool coins = line == player::kCoinRow;
    coinRows += coins ? 1 : 0;
    // The coin row is one string in the list but takes kCoinRowLines rows on the screen, so
    // counting strings would let a panel through that runs off the bottom of the 25 rows.
    rows += coins ? player::kCoinRowLines : 1;
  }
  EXPECT_LE(rows, 25);
  EXPECT_EQ(coinRows, 1);
  for (const player::KeyHelp& key : player::KeysHelp()) {
    SCOPED_TRACE(std::string(key.keys));
    // Keys, a gap of two and the description share 40 columns: keys of 8 characters leave 30 for
    // the words.
    EXPECT_LE(player::CharacterCount(key.keys) + 2 + player::CharacterCount(key.what), 40);
    EXPECT_FALSE(key.names.empty() || key.brief.empty() || key.about.empty());
  }
}

// The panel lists every row of the table, its keys and its fewest words in
// that order, so that a key added to the table is on the panel.
TEST(PlayerKeys, HelpPanelListsEveryRowOfTheTable) {
  std::string panel;
  for (const std::string& line : player::HelpLines()) panel += line + "\n";
  // Each search starts behind the entry found before it, which is what makes this a test of order
  // and not just of presence.
  size_t from = 0;
  for (const player::KeyHelp& key : player::KeysHelp()) {
    // Exactly one space is expected between the keys and the brief words, so padding the panel
    // into columns would fail here.
    const std::string entry = std::string(key.keys) + " " + std::string(key.brief);
    const size_t at = panel.find(entry, from);
    EXPECT_NE(at, std::string::npos) << "no '" << entry << "' after the one before in:\n" << panel;
    // After a miss the place stays where it was, so one missing row is reported once and the rows
    // after it can still be found.
    if (at != std::string::npos) from = at + entry.size();
  }
}

// The page speaks to the table in numbers: every PlayerKey and KeyAction has
// one name, in the enumerations' order.
TEST(PlayerKeys, EveryKeyAndActionHasItsName) {
  const auto check = [](std::span<const player::EnumName> names, int count) {
    // The size has to match before names[k] is read below. A failed ASSERT leaves only this
    // lambda, so the second table is still checked.
    ASSERT_EQ(static_cast<int>(names.size()), count);
    for (int k = 0; k < count; ++k) {
      // Entry k must carry the value k, because a reader that has only the number can then use it
      // as an index.
      EXPECT_EQ(names[k].value, k);
      EXPECT_FALSE(names[k].name.empty());
      for (int other = 0; other < k; ++other) EXPECT_NE(names[other].name, names[k].name);
    }
  };
  // Up to the last of each enum.
  check(player::PlayerKeyNames(), static_cast<int>(player::PlayerKey::kLetterC) + 1);
  // Values count from 0, so the last enumerator plus one is the number of names. An enumerator
  // appended after kContinue, or after kLetterC above, has to take its place here.
  check(player::KeyActionNames(), static_cast<int>(player::KeyAction::kContinue) + 1);
}

}  // namespace
