// The page's solver and results behind the session's interfaces: which
// worker answer counts for which game and position, and what a stored
// value of results becomes (kept, mended, its unread lines set aside).
#include "host/web/page_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::web::PagePar;
using host::web::PageResults;
using player::ParState;

// Records what PagePar asks and never answers by itself. Each test passes the replies to PagePar
// by hand, which lets it choose their order, repeat them or send them late.
class FakeWorkers : public host::web::PageWorkers {
 public:
  // Keeps the game number PagePar made up for the question, which a reply must carry to count. The
  // result is how many shares the search is split into; 0 plays a browser with no workers.
  int AskPar(int game, int16_t, uint32_t) override {
    parGame = game;
    return parts;
  }
  // Notes only whether a last click came with the question, not which cell it was: that is enough
  // to tell a question asked from the board before the click.
  bool AskHint(int game, int question, int16_t, uint32_t, int clicks, const game::BoardColours&,
               std::optional<player::BoardCell> last) override {
    hints.push_back({game, question, clicks, last.has_value()});
    return true;
  }
  struct Hint {
    int game;
    int question;
    int clicks;
    bool fromBoardBefore;
  };
  int parts = 2;
  int parGame = 0;
  std::vector<Hint> hints;
};

// One colour in every cell, so boards of different numbers are sure to differ and boards of the
// same number to be equal.
game::BoardColours Board(int16_t colour) {
  game::BoardColours board{};
  for (auto& column : board) column.fill(colour);
  return board;
}

TEST(PagePar, FollowsTheSplitSearchToItsPar) {
  struct Reply {
    int par;
    bool final;
  };
  struct Case {
    const char* name;
    int parts;
    std::vector<Reply> replies;
    ParState state;
    int par;
  };
  // With two shares, 30 and then a final 28 still leave one share out, so the state is kImproving;
  // the final 29 completes the count and the least, 28, stands. A final -1 is a share that failed:
  // the par is then kUnavailable, though Par() still gives the 28 found. With one share, the final
  // 28 ends the search and the later 20 changes nothing.
  const std::vector<Case> cases = {
      {"no workers", 0, {}, ParState::kUnavailable, -1},
      {"asked", 2, {}, ParState::kComputing, -1},
      {"a par so far", 2, {{30, false}}, ParState::kImproving, 30},
      {"one share done", 2, {{30, false}, {28, true}}, ParState::kImproving, 28},
      {"the least of all shares", 2, {{30, false}, {28, true}, {29, true}}, ParState::kKnown, 28},
      {"a share that failed", 2, {{28, true}, {-1, true}}, ParState::kUnavailable, 28},
      {"a share's answer twice", 1, {{28, true}, {20, true}}, ParState::kKnown, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorkers workers;
    workers.parts = c.parts;
    PagePar par(workers);
    EXPECT_EQ(par.Current(), ParState::kNone);
    par.Start(1, 4529678, Board(0));
    // Read from the fake after Start, since the number a reply must carry is the one PagePar
    // passed to AskPar.
    for (const Reply& reply : c.replies) par.ParReply(workers.parGame, reply.par, reply.final);
    EXPECT_EQ(par.Current(), c.state);
    EXPECT_EQ(par.Par(), c.par);
  }
}

TEST(PagePar, DropsTheAnswersOfAnEarlierGame) {
  FakeWorkers workers;
  PagePar par(workers);
  par.Start(1, 100, Board(0));
  // Kept now because the second Start overwrites parGame in the fake.
  const int first = workers.parGame;
  par.AskHint(Board(1), 0);
  const int question = workers.hints.back().question;
  par.Start(1, 200, Board(0));
  // Two final answers, as many as the fake has shares: were they counted for the new game, its par
  // would be known at 20 instead of still computing.
  par.ParReply(first, 20, true);
  par.ParReply(first, 20, true);
  par.HintReply(first, question, 3, 4);
  EXPECT_EQ(par.Current(), ParState::kComputing);
  EXPECT_FALSE(par.TakeHint());
}

TEST(PagePar, AHintAskedAheadIsTheOneTheSessionTakes) {
  FakeWorkers workers;
  PagePar par(workers);
  par.Start(1, 100, Board(0));
  // The game waits with its pointer up: asked ahead, once.
  par.AskAhead(Board(0), 0);
  // The same board and click count again is the same position, so no second question goes out.
  par.AskAhead(Board(0), 0);
  ASSERT_EQ(workers.hints.size(), 1u);
  par.HintReply(workers.parGame, workers.hints[0].question, 4, 3);
  // The player's H: the answer is in already, no new question.
  par.AskHint(Board(0), 0);
  EXPECT_EQ(workers.hints.size(), 1u);
  const auto answer = par.TakeHint();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->board, Board(0));
  EXPECT_EQ(answer->clicksSoFar, 0);
  EXPECT_EQ(answer->cell, (player::BoardCell{4, 3}));
  EXPECT_FALSE(par.TakeHint()) << "an answer is taken once";

  // A click: asked from the board before it while the flip is drawn, and
  // that question is the position's once the game waits in it.
  par.AskAhead(Board(0), 1, player::BoardCell{4, 3});
  // The flip is drawn over many looks, and each may ask again; one question has to do for them
  // all.
  par.AskAhead(Board(0), 1, player::BoardCell{4, 3});
  ASSERT_EQ(workers.hints.size(), 2u);
  EXPECT_TRUE(workers.hints[1].fromBoardBefore);
  // Board(2) plays the board after the click. Its click count, 1, matches the question already
  // out, so that question is taken over, not asked anew.
  par.AskAhead(Board(2), 1);
  EXPECT_EQ(workers.hints.size(), 2u);
  par.AskHint(Board(2), 1);
  EXPECT_FALSE(par.TakeHint()) << "no answer yet";
  // A cell of -1, -1 is the solver's answer that it has none. It still counts as an answer, so
  // TakeHint gives one with an empty cell.
  par.HintReply(workers.parGame, workers.hints[1].question, -1, -1);
  const auto none = par.TakeHint();
  ASSERT_TRUE(none);
  // The answer names the board the game now waits in, not Board(0), from which the question was
  // asked.
  EXPECT_EQ(none->board, Board(2));
  EXPECT_FALSE(none->cell) << "the solver had no cell";

  // Another position: another question.
  par.AskHint(Board(3), 2);
  EXPECT_EQ(workers.hints.size(), 3u);
}

// A store of one value in memory. It counts the saves, so a test can tell a value left alone from
// one written again with the same text.
class FakeStorage : public host::web::PageStorage {
 public:
  std::optional<std::string> Load() override { return stored; }
  void Save(const std::string& text) override {
    stored = text;
    ++saves;
  }
  bool SetAside(const std::string& lines) override {
    // A refusal keeps nothing of the lines, as the last case of the mending test expects.
    if (!asideTaken) return false;
    aside += lines;
    return true;
  }
  void Note(const std::string& text) override { note = text; }
  // A fixed day, so the date of a kept line can be written out in the expected text.
  std::string Today() override { return "2026-12-25"; }
  std::optional<std::string> stored;
  int saves = 0;
  bool asideTaken = true;
  std::string aside;
  std::string note;
};

constexpr const char* kHeader =
    "# tessaro results 3\ndate\tclock\tmode\toutcome\tclicks\tflips\thints\tpar\tundos\tdaily\n";
constexpr const char* kKept = "2026-12-20\t12:00:00.00\tnormal\twin\t140\t900\t2\t128\t0\t0\n";
// As the pages before the undo and daily columns stored them: the column
// line alone, and eight fields a line.
constexpr const char* kOldHeader = "date\tclock\tmode\toutcome\tclicks\tflips\thints\tpar\n";
constexpr const char* kOldKept = "2026-12-20\t12:00:00.00\tnormal\twin\t140\t900\t2\t128\n";

TEST(PageResults, MendsAStoredValueAndSetsItsUnreadLinesAside) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool asideTaken;
    std::optional<std::string> saved;  // none: left as it was
    std::string aside;
    std::string note;
  };
  const std::string header = kHeader;
  // Eight fields, as an older line has, but with flips of -3; the last test shows that this alone
  // keeps a record out.
  const std::string wrapped = "2026-12-20\t12:00:00.00\tnormal\twin\t40\t-3\t0\t-\n";
  const std::vector<Case> cases = {
      {"none kept", std::nullopt, true, std::nullopt, "", ""},
      {"as this page writes it", header + kKept, true, std::nullopt, "", ""},
      {"the column line missing", std::string(kKept), true, header + kKept, "", ""},
      {"as an older page wrote it", std::string(kOldHeader) + kOldKept, true, header + kKept, "",
       ""},
      {"an older line, the column line missing", std::string(kOldKept), true, header + kKept, "",
       ""},
      {"a line that is not a result", wrapped + kKept, true, header + kKept, wrapped,
       "The results kept in this browser held a line that is not a result (the first is line 1: "
       "\"2026-12-20\t12:00:00.00\tnormal\twin\t40\t-3\t0\t-\"). They are set aside under "
       "tessaro.results.aside and not counted."},
      {"two, and no room aside", header + kKept + "x\n\ny\n", false, header + kKept, "",
       "The results kept in this browser held 2 lines that are not results (the first is line "
       "4: \"x\"). They could not be set aside and are dropped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStorage storage;
    storage.stored = c.stored;
    storage.asideTaken = c.asideTaken;
    PageResults results(storage);
    const std::string read = results.Read();
    // What is read is the mended text where there was something to mend, otherwise the stored text
    // as it was. With nothing stored it is the header alone, and that is not saved.
    EXPECT_EQ(read, c.saved.value_or(c.stored ? *c.stored : header));
    EXPECT_EQ(storage.saves, c.saved ? 1 : 0);
    if (c.saved) {
      EXPECT_EQ(storage.stored, c.saved);
    }
    EXPECT_EQ(storage.aside, c.aside);
    EXPECT_EQ(storage.note, c.note);
  }
}

TEST(PageResults, KeepsAGameDatedAndKnowsTheBoardsBest) {
  FakeStorage storage;
  storage.stored = std::string(kHeader) + kKept;
  PageResults results(storage);
  results.Use(12u * 60 * 60 * 100);
  EXPECT_EQ(results.Best(1), 140);
  EXPECT_EQ(results.Best(0), std::nullopt);
  player::ResultRecord won;
  // 4,320,000 hundredths of a second, which the stored line writes as 12:00:00.00.
  won.clock_cs = 12u * 60 * 60 * 100;
  won.outcome = player::Outcome::kWin;
  won.clicks = 130;
  won.flips = 800;
  won.par = 128;
  results.Keep(won);
  EXPECT_EQ(storage.stored, std::string(kHeader) + kKept +
                                "2026-12-25\t12:00:00.00\tnormal\twin\t130\t800\t0\t128\t0\t0\n");
  // The new 130 beats the stored 140, so a game counts for the best as soon as it is kept.
  EXPECT_EQ(results.Best(1), 130);
  // A record this page could not read back is not kept.
  player::ResultRecord wrong = won;
  wrong.flips = -3;
  results.Keep(wrong);
  // The one save is that of the won game: neither the reading before it nor the refused record
  // wrote anything.
  EXPECT_EQ(storage.saves, 1);
}

}  // namespace
