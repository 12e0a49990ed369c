/*
 * Paints the whole panel afresh from figures already worked out, keeping nothing between calls.
 * DrawStatisticsPanel clears the canvas first, since everything after it draws on top, then takes
 * one of three ways: the caller's note, the note for an empty history, or the table, two plots and
 * a legend. Wording and scales come from FigureRows and PlotFrameOf, so only places and colours
 * are settled here. Text is placed by cells of 8 pixels, which is why its length is counted in
 * characters and not bytes.
 */
#include "player/statistics_panel.h"

#include <algorithm>
#include <string>

#include "pc/video_adapter.h"

namespace player {

namespace {

constexpr int kCell_px = 8;
constexpr int kColumns = 40;
constexpr uint32_t kText = pc::kStandardColours[7];
constexpr uint32_t kTitle = pc::kStandardColours[14];
constexpr uint32_t kHeading = pc::kStandardColours[15];
constexpr uint32_t kAxis = pc::kStandardColours[8];
constexpr uint32_t kWon = pc::kStandardColours[10];
constexpr uint32_t kNotWon = pc::kStandardColours[12];
constexpr uint32_t kNoPar = pc::kStandardColours[7];

// The table: a label, then each mode's figure ending at its column.
constexpr int kNormalEnd_col = 30;
constexpr int kHardEnd_col = 40;
constexpr int kHeadingY_px = 12;
// Six rows fit above the plots: they end at 20 + 6 * 8 = 68, and a seventh would run into the
// first title at 72.
constexpr int kFirstFigureY_px = 20;

// Each plot: its title, the area the bars stand in, and under it a row of
// marks for the games without a bar. One slot a game, the newest right.
constexpr int kFirstPlotY_px = 72;
// The marks under a plot end 49 pixels down, within the pitch of 52; the second plot starts at 124
// and so stays above the legend at 178.
constexpr int kPlotPitch_px = 52;
constexpr int kPlotTop_px = 10;  // below the plot's title
constexpr int kPlotHeight_px = 36;
constexpr int kSlot_px = 5;
// 320 - 50 * 5 = 70, so a full set of slots ends exactly at the right edge, and the scale has the
// 70 pixels on the left.
constexpr int kPlotLeft_px = 320 - static_cast<int>(kPlottedGames) * kSlot_px;
constexpr int kLegendY_px = 178;
constexpr int kClosingY_px = 190;

int Length(std::string_view utf8) { return static_cast<int>(Utf8Characters(utf8).size()); }

void Centred(Canvas& panel, int y, std::string_view text, uint32_t rgb) {
  // "Statistics" has 10 characters and starts at cell (40 - 10) / 2 = 15, pixel 120. Text wider
  // than the line would get a negative start, so it begins at 0 instead.
  panel.Text(std::max(0, (kColumns - Length(text)) / 2) * kCell_px, y, text, rgb);
}

// Text whose last cell ends at column `end`.
void RightAligned(Canvas& panel, int end, int y, std::string_view text, uint32_t rgb) {
  panel.Text((end - Length(text)) * kCell_px, y, text, rgb);
}

void DrawFigures(Canvas& panel, const Statistics& figures) {
  RightAligned(panel, kNormalEnd_col, kHeadingY_px, ModeName(1), kHeading);
  RightAligned(panel, kHardEnd_col, kHeadingY_px, ModeName(0), kHeading);
  int y = kFirstFigureY_px;
  for (const FigureRow& row : FigureRows(figures)) {
    panel.Text(0, y, row.label, kText);
    RightAligned(panel, kNormalEnd_col, y, row.normal, kText);
    RightAligned(panel, kHardEnd_col, y, row.hard, kText);
    y += kCell_px;
  }
}

void DrawPlot(Canvas& panel, int y, int gameMode, const ModeFigures& figures) {
  const auto& games = figures.last;
  const PlotFrame plot = PlotFrameOf(gameMode, figures);
  panel.Text(0, y, plot.title, kHeading);

  const int top = y + kPlotTop_px;
  const int bottom = top + kPlotHeight_px - 1;
  const int high = plot.high;
  const int low = plot.low;
  // Puts `high` on the top row and `low` on the bottom one: with high 3 and low 0, a value of 1
  // lies 2 * 35 / 3 = 23 rows below the top. PlotFrame has high at 1 or more and low at 0 or less,
  // so the divisor is at least 1 and the zero line falls inside the area.
  const auto yOf = [&](int value) {
    return top + static_cast<int>(static_cast<int64_t>(high - value) * (kPlotHeight_px - 1) /
                                  (static_cast<int64_t>(high) - low));
  };
  const int zero = yOf(0);
  panel.Fill(kPlotLeft_px - 2, top, 1, kPlotHeight_px, kAxis);
  panel.Fill(kPlotLeft_px - 2, zero, kSlot_px * static_cast<int>(kPlottedGames) + 2, 1, kAxis);
  // 66 / 8 gives column 8, so the labels end at pixel 64, clear of the axis at 68.
  const int labelEnd_col = (kPlotLeft_px - 4) / kCell_px;
  RightAligned(panel, labelEnd_col, top, OverParText(high), kText);
  RightAligned(panel, labelEnd_col, bottom - kCell_px + 1, OverParText(low), kText);

  int x = kPlotLeft_px;
  for (const PlottedGame& game : games) {
    if (game.overPar) {
      // A bar from the zero line to the value, two pixels at the least, so
      // that a game at par stands out from the line.
      const int at = yOf(*game.overPar);
      int from = std::min(at, zero);
      int to = std::max(at, zero);
      if (to - from < 1) from = to - 1;
      panel.Fill(x, from, kSlot_px - 1, to - from + 1, kWon);
    } else {
      // A game without clicks over par has no height to show; the mark's colour tells a win of
      // unknown par from a game not won.
      panel.Fill(x, bottom + 2, kSlot_px - 1, 2, game.outcome == Outcome::kWin ? kNoPar : kNotWon);
    }
    x += kSlot_px;
  }
}

void DrawLegend(Canvas& panel) {
  int x = 0;
  for (const auto& [rgb, what] : {std::pair{kWon, " won  "}, std::pair{kNotWon, " not won  "},
                                  std::pair{kNoPar, " won, par unknown"}}) {
    // Text returns the x at which the next piece starts, so the blanks inside the labels are what
    // spaces the entries.
    x = panel.Text(x, kLegendY_px, "\u25A0", rgb);
    x = panel.Text(x, kLegendY_px, what, kText);
  }
}

void DrawLines(Canvas& panel, int y, std::string_view lines) {
  for (;;) {
    const size_t end = lines.find('\n');
    // On the last line `end` is npos and substr takes all that remains. An empty line still moves
    // y down a row, which keeps the gap in kNoGamesNote.
    Centred(panel, y, lines.substr(0, end), kText);
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 1);
    y += kCell_px;
  }
}

}  // namespace

void DrawStatisticsPanel(Canvas& panel, const std::optional<Statistics>& figures,
                         std::string_view note) {
  panel.Fill(0, 0, panel.Width(), panel.Height(), 0);
  Centred(panel, 0, "Statistics", kTitle);
  if (!figures) {
    DrawLines(panel, 88, note);
  } else if (figures->Empty()) {
    DrawLines(panel, 88, kNoGamesNote);
  } else {
    DrawFigures(panel, *figures);
    DrawPlot(panel, kFirstPlotY_px, 1, figures->modes[1]);
    DrawPlot(panel, kFirstPlotY_px + kPlotPitch_px, 0, figures->modes[0]);
    DrawLegend(panel);
  }
  Centred(panel, kClosingY_px, "Any key goes back", kText);
}

}  // namespace player
