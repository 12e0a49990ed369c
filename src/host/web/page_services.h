// The page's solver and results behind the player session's interfaces
// (player/session.h). What only the browser can do (run the workers, read
// and write localStorage) stays in page.js, behind PageWorkers and
// PageStorage; what is kept of it (which answer is for which game and
// position, which lines are results) is here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_view.h"
#include "player/board_geometry.h"
#include "player/result_record.h"
#include "player/session.h"

namespace host::web {

// The solver's workers, as page.js runs them. Their answers come back to
// PagePar::ParReply and PagePar::HintReply with the numbers they were asked
// with.
class PageWorkers {
 public:
  virtual ~PageWorkers() = default;
  // The par's searches for the board dealt at clock_cs, split over workers
  // of their own: how many, 0 when there are none.
  virtual int AskPar(int game, int16_t gameMode, uint32_t clock_cs) = 0;
  // A hint for the position after `clicks` clicks; `last`: the board given
  // is the one before the last click, which is `last`. False when there is
  // no worker to ask.
  virtual bool AskHint(int game, int question, int16_t gameMode, uint32_t clock_cs, int clicks,
                       const game::BoardColours& board, std::optional<player::BoardCell> last) = 0;
};

class PagePar : public player::ParSource {
 public:
  explicit PagePar(PageWorkers& workers) : workers_(workers) {}

  void Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt) override;
  player::ParState Current() const override { return state_; }
  int Par() const override { return least_; }
  void AskHint(const game::BoardColours& board, int clicksSoFar) override;
  std::optional<player::HintAnswer> TakeHint() override;

  // A worker's par (< 0: it found none); `final` false for the par so far.
  // Answers for another game than this one are dropped.
  void ParReply(int game, int par, bool final);
  // The hint worker's cell (column < 0: none).
  void HintReply(int game, int question, int column, int row);
  // Asks before the player does, so that a hint comes at once: for the
  // position the game waits in, or, while a click's flip still shows, for
  // the position after it from the board before it.
  void AskAhead(const game::BoardColours& board, int clicks,
                std::optional<player::BoardCell> last = std::nullopt);

 private:
  struct Question {
    int id = 0;
    game::BoardColours board{};
    int clicks = 0;
    // `board` is the one before the last click: the position is known by
    // its clicks alone until the game waits in it.
    bool beforeLast = false;
    bool answered = false;
    std::optional<player::BoardCell> cell;
  };
  Question* Find(const game::BoardColours& board, int clicks);
  Question& Ask(const game::BoardColours& board, int clicks, std::optional<player::BoardCell> last);

  PageWorkers& workers_;
  int game_ = 0;
  int16_t gameMode_ = 1;
  uint32_t clock_cs_ = 0;
  player::ParState state_ = player::ParState::kNone;
  int least_ = -1;
  int waiting_ = 0;
  bool failed_ = false;
  int nextQuestion_ = 1;
  std::vector<Question> questions_;
  // The question the session asked last, until its answer is taken.
  std::optional<int> asked_;
};

// localStorage, as page.js reaches it.
class PageStorage {
 public:
  virtual ~PageStorage() = default;
  // The stored value; none when there is none or the browser refuses it.
  virtual std::optional<std::string> Load() = 0;
  virtual void Save(const std::string& text) = 0;
  // Adds lines to the value kept aside; false when they could not be kept.
  virtual bool SetAside(const std::string& lines) = 0;
  // What the page says of the results kept.
  virtual void Note(const std::string& text) = 0;
  // The local date, YYYY-MM-DD.
  virtual std::string Today() = 0;
};

// The key the results are stored under, and the one lines that are not
// results go aside under.
inline constexpr std::string_view kResultsKey = "tessaro.results";
inline constexpr std::string_view kResultsAsideKey = "tessaro.results.aside";

// The results in localStorage: the results file's column line, then one
// line a game. A value this page cannot read, whole or in part, is replaced
// by what it can; the lines it cannot read go aside, not lost.
class PageResults : public player::ResultStore {
 public:
  explicit PageResults(PageStorage& storage) : storage_(storage) {}

  // The results as stored, mended first when they need it.
  std::string Read();
  // The board whose best is asked for, and the results read again.
  void Use(uint32_t clock_cs);

  void Keep(const player::ResultRecord& record) override;
  std::optional<int> Best(int16_t gameMode) const override;

 private:
  PageStorage& storage_;
  uint32_t clock_cs_ = 0;
  std::vector<player::ResultRecord> records_;
};

// The results as a value of localStorage holds them.
std::string ResultsText(const std::vector<player::ResultRecord>& records);

}  // namespace host::web
