// The game kept to continue: its text reads back equal, and a text that is
// damaged, of another format or of another version is refused with the
// reason, never read as some other game.
#include "player/kept_game.h"

#include <gtest/gtest.h>

#include <string>

#include "player/player_fixtures.h"

namespace {

using player::HeldAction;
using player::KeptGame;

// The damage cases below search this game's text for its literal times, marks and version, so a
// number changed here must be changed there too.
KeptGame AGame() {
  KeptGame game;
  game.programVersion = "1.1.0";
  game.clock_cs = 3723040;
  for (int column = 0; column < game::kColumns; ++column) {
    for (int row = 0; row < game::kRows; ++row) {
      // Colours run from 0 to 7: column 1, row 2 gives 7, and column 2, row 2 wraps to 0.
      // Neighbours differ, so a board read back shifted or with its axes swapped does not compare
      // equal.
      game.board[column][row] = static_cast<int16_t>((column + 3 * row) % 8);
    }
  }
  game.undos = 2;
  const HeldAction key = testing_support::KeyTyped("1");
  const HeldAction space = testing_support::KeyTyped("Space");
  const HeldAction move = testing_support::PointerTo(171, 65);
  const HeldAction press = testing_support::LeftButton(true);
  const HeldAction release = testing_support::LeftButton(false);
  // Marks 2 and 5 are the places, counted from 0, of the two presses. Assign refuses marks that
  // are not presses in rising order, and times that go back; equal times, as for the first move
  // and press, are allowed.
  game.log.Assign({{27306, key},
                   {54613, move},
                   {54613, press},
                   {55706, release},
                   {70000, space},
                   {81000, press},
                   {81500, release}},
                  {2, 5});
  return game;
}

void ExpectSame(const KeptGame& a, const KeptGame& b) {
  EXPECT_EQ(a.programVersion, b.programVersion);
  EXPECT_EQ(a.clock_cs, b.clock_cs);
  EXPECT_EQ(a.board, b.board);
  EXPECT_EQ(a.undos, b.undos);
  EXPECT_TRUE(a.log == b.log);
}

TEST(KeptGame, ReadsBackWhatItWrites) {
  const KeptGame game = AGame();
  const std::string text = player::FormatKeptGame(game);
  // The head is held to literal text, so a format change made alike in writer and reader still
  // fails here.
  EXPECT_TRUE(text.starts_with("# tessaro unfinished game 1\nversion 1.1.0\nclock 3723040\n"));
  const auto read = player::ParseKeptGame(text, "1.1.0");
  // The reason is fetched only when the assertion fails, which is when the variant holds a string.
  ASSERT_TRUE(std::holds_alternative<KeptGame>(read)) << std::get<std::string>(read);
  ExpectSame(std::get<KeptGame>(read), game);

  // A game without entries or clicks must survive too. It still needs its version, which the
  // parser compares with the one it is given.
  KeptGame empty;
  empty.programVersion = "1.1.0";
  const auto readEmpty = player::ParseKeptGame(player::FormatKeptGame(empty), "1.1.0");
  ASSERT_TRUE(std::holds_alternative<KeptGame>(readEmpty));
  ExpectSame(std::get<KeptGame>(readEmpty), empty);
}

// Each damage to a good text, and the reason it is refused for.
TEST(KeptGame, RefusesWhatIsNotWholeOrNotOurs) {
  const std::string good = player::FormatKeptGame(AGame());
  // If the text sought is not there, find returns npos and replace throws, so an outdated literal
  // cannot pass as an undamaged text.
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  // The format and version cases leave the check line as it was, yet must give their own reasons
  // and not damage. Moving a mark from 5 to 6 puts it on a release.
  const Case cases[] = {
      {"empty", "", "it is damaged"},
      {"not ours", "date\tclock\n", "it is damaged"},
      {"a later format", replaced("unfinished game 1", "unfinished game 2"),
       "it is of another format"},
      {"another version", replaced("version 1.1.0", "version 1.0.9"),
       "it is kept by Tessaro 1.0.9"},
      {"torn at the end", good.substr(0, good.size() - 1), "it is damaged"},
      {"torn in the middle", good.substr(0, good.size() / 2), "it is damaged"},
      {"a time changed", replaced("move 54613", "move 54614"), "it is damaged"},
      {"a click moved", replaced("clicks 2 2 5", "clicks 2 2 6"), "it is damaged"},
      {"a line lost", replaced("button 55706 1 0\n", ""), "it is damaged"},
      {"the check changed", replaced("check ", "check 0"), "it is damaged"},
      {"a line added after", good + "key 1 49 2 1 1\n", "it is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = player::ParseKeptGame(c.text, "1.1.0");
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), c.reason);
  }
}

// The status line offers the kept game by its board's clock and its clicks,
// and says why one is refused.
TEST(KeptGame, TheNotesNameTheBoardAndTheClicks) {
  struct Case {
    int clicks;
    const char* note;
  };
  for (const Case& c :
       {Case{0, "C continues 09:07:20.58, 0 clicks"}, Case{1, "C continues 09:07:20.58, 1 click"},
        Case{3, "C continues 09:07:20.58, 3 clicks"}}) {
    SCOPED_TRACE(c.note);
    KeptGame game;
    // 3284058 hundredths are 9 hours (3240000), 7 minutes (42000) and 20.58 seconds (2058).
    game.clock_cs = 3284058;
    HeldAction press;
    press.kind = HeldAction::Kind::kButton;
    press.buttonBit = pc::kLeftButton;
    press.down = true;
    // Each press is marked before the next is added, because MarkClick marks just the last press,
    // and only once.
    for (int click = 0; click < c.clicks; ++click) {
      game.log.Add(static_cast<uint64_t>(click) * 1000, press);
      game.log.MarkClick();
    }
    EXPECT_EQ(player::OfferNote(game), c.note);
  }
  EXPECT_EQ(player::RefusalNote("it is damaged"), "Not continued: it is damaged");
}

}  // namespace
