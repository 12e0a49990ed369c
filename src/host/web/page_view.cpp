#include "host/web/page_view.h"

#include <string>
#include <string_view>

#include "pc/screen_text.h"

namespace host::web {

namespace {

constexpr std::string_view kPromptText = "Press 1 for normal or 0 for hard";
constexpr std::string_view kWaitText = "Hit any key";
// The win's vertical line stands in text column 39, from the top row down,
// one character a row.
constexpr int kVerticalColumn = 38;

// The cells of a row of ScreenRows, one string a character.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < row.size();) {
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(row[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    cells.push_back(row.substr(i, length));
    i += length;
  }
  return cells;
}

}  // namespace

std::array<uint32_t, game::kPieceColours> CoinColours() {
  // A coin of colour c is drawn in screen colour c + 2, of the default palette.
  constexpr int kScreenColourOffset = 2;
  std::array<uint32_t, game::kPieceColours> colours{};
  for (int c = 0; c < game::kPieceColours; ++c) {
    colours[c] = pc::kStandardColours[static_cast<size_t>(c + kScreenColourOffset)];
  }
  return colours;
}

void PageView::Start(uint32_t clock_cs) {
  state_ = {};
  clicks_.clear();
  lastClickCount_ = 0;
  sawPrompt_ = false;
  ended_ = false;
  phaseGeneration_ = ~uint64_t{0};
  state_.words[PageState::kMode] = -1;
  state_.words[PageState::kStatus] = -1;
  state_.words[PageState::kClock_cs] = static_cast<int32_t>(clock_cs);
}

void PageView::Observe(const game::Game& game, const pc::Machine& machine) {
  // The game counts a click and then flips, and reads the pointer's cell
  // again only on its next pass: every poll between sees the clicked cell.
  if (game.ClickCount != lastClickCount_) {
    if (game.ClickCount == lastClickCount_ + 1) {
      clicks_.push_back(game.CurrentColumn);
      clicks_.push_back(game.CurrentRow);
    }
    lastClickCount_ = game.ClickCount;
  }
  auto& w = state_.words;
  w[PageState::kClicks] = game.ClickCount;
  w[PageState::kFlips] = game.FlipCount;
  w[PageState::kDirection] = game.CurrentDirection;
  w[PageState::kPointerIndex] = game.PointerIndex;
  w[PageState::kClicksRecorded] = static_cast<int32_t>(clicks_.size() / 2);
  w[PageState::kTicks] = static_cast<int32_t>(machine.Clock().TickCount());
  const pc::MouseDriver& mouse = machine.Mouse();
  w[PageState::kPointerShown] = mouse.PointerShown() ? 1 : 0;
  w[PageState::kPointerX] = mouse.X();
  w[PageState::kPointerY] = mouse.Y();
  for (int row = 0; row < 16; ++row) w[PageState::kPointerRows + row] = mouse.Picture()[16 + row];
}

const PageState& PageView::Update(const game::Game& game, const pc::Machine& machine) {
  Observe(game, machine);
  if (machine.Video().Generation() != phaseGeneration_ || ended_) {
    phaseGeneration_ = machine.Video().Generation();
    const PagePhase phase = PhaseOnScreen(machine);
    if (phase == PagePhase::kModePrompt) sawPrompt_ = true;
    state_.words[PageState::kPhase] = static_cast<int32_t>(phase);
  }
  if (sawPrompt_ && state_.words[PageState::kPhase] != int32_t(PagePhase::kModePrompt)) {
    state_.words[PageState::kMode] = game.GameMode;
  }
  return state_;
}

void PageView::End(int status) {
  ended_ = true;
  state_.words[PageState::kStatus] = status;
}

PagePhase PageView::PhaseOnScreen(const pc::Machine& machine) {
  auto& w = state_.words;
  if (ended_) return PagePhase::kEnded;
  const std::vector<std::string> rows = pc::ScreenRows(machine.Video());
  for (const std::string& row : rows) {
    const size_t wait = row.find(kWaitText);
    if (wait != std::string::npos) {
      const char mark = wait + kWaitText.size() < row.size() ? row[wait + kWaitText.size()] : ' ';
      w[PageState::kOutcome] = int32_t(mark == '!' ? PageOutcome::kQuit : PageOutcome::kWin);
      return PagePhase::kWaiting;
    }
    if (row.find(kPromptText) != std::string::npos) return PagePhase::kModePrompt;
  }
  std::string column;
  for (size_t r = 0; r < kWaitText.size() && r < rows.size(); ++r) {
    const std::vector<std::string> cells = Cells(rows[r]);
    if (cells.size() > size_t(kVerticalColumn)) column += cells[kVerticalColumn];
  }
  if (column == kWaitText) {
    w[PageState::kOutcome] = int32_t(PageOutcome::kWin);
    return PagePhase::kCelebrating;
  }
  return sawPrompt_ ? PagePhase::kPlaying : PagePhase::kStarting;
}

}  // namespace host::web
