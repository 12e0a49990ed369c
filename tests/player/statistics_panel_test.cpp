// The statistics panel drawn for a fixed history: its texts read back off
// the pixels in the PC's font, and the plot's bars and marks where each
// game stands.
#include "player/statistics_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/fonts.h"
#include "pc/video_adapter.h"
#include "player/panels.h"

namespace {

using player::Outcome;
using player::ResultRecord;

constexpr uint32_t kGreen = pc::kStandardColours[10];
constexpr uint32_t kRed = pc::kStandardColours[12];
constexpr uint32_t kGrey = pc::kStandardColours[7];
constexpr uint32_t kYellow = pc::kStandardColours[14];

// The 40 characters of the text row whose top is `y`, read by their glyphs
// (a pixel of any colour is ink); '?' for a cell that is no character.
std::string RowAt(const player::Canvas& canvas, int y) {
  std::string row;
  for (int cell = 0; cell < canvas.Width() / 8; ++cell) {
    std::array<uint8_t, 8> glyph{};
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        if (canvas.At(cell * 8 + c, y + r) != 0) glyph[r] |= static_cast<uint8_t>(0x80 >> c);
      }
    }
    const int code = pc::CodeForGlyph8x8(glyph);
    row += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '?';
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

ResultRecord Game(int16_t mode, Outcome outcome, int clicks, std::optional<int> par,
                  std::string date = "2026-12-20", std::optional<uint32_t> clock = {}) {
  ResultRecord record;
  record.date = date;
  const player::Date day = *player::ParseDate(date);
  record.clock_cs = clock.value_or(12u * 360000u);
  if (!clock && outcome == Outcome::kWin && date != "2026-12-20") {
    record.clock_cs = player::DailyClock(day.year, day.month, day.day);
    record.daily = true;
  }
  record.gameMode = mode;
  record.outcome = outcome;
  record.clicks = clicks;
  record.flips = clicks;
  record.par = par;
  return record;
}

player::Statistics FixedHistory() {
  player::StatisticsGatherer gatherer({2026, 12, 24});
  for (const ResultRecord& record : {
           Game(1, Outcome::kWin, 41, 38),
           Game(1, Outcome::kQuit, 12, 38),
           Game(1, Outcome::kWin, 38, 38, "2026-12-23"),
           Game(1, Outcome::kWin, 44, 38, "2026-12-24"),
           Game(0, Outcome::kWin, 50, std::nullopt),
       }) {
    gatherer.Add(record);
  }
  return gatherer.Figures();
}

TEST(StatisticsPanel, FiguresOfEachModeSideBySide) {
  player::Canvas panel(player::kPanelWidth_px, player::kPanelHeight_px);
  player::DrawStatisticsPanel(panel, FixedHistory());
  const std::pair<int, std::string> rows[] = {
      {0, "               Statistics"},
      {12, "                        Normal      Hard"},
      {20, "Games played                 4         1"},
      {28, "Games won                    3         1"},
      {36, "Best over par                0         -"},
      {44, "Median over par             +3         -"},
      {52, "Daily wins in a row          2         0"},
      {60, "Longest daily run            2         0"},
      {72, "Normal: last 4 games, clicks over par"},
      {124, "Hard: last game, clicks over par"},
      {178, "? won  ? not won  ? won, par unknown"},
      {190, "           Any key goes back"},
  };
  for (const auto& [y, text] : rows) {
    SCOPED_TRACE(y);
    EXPECT_EQ(RowAt(panel, y), text);
  }
  // The title in the PC's yellow: the top row of the S's glyph.
  bool yellow = false;
  for (int x = 15 * 8; x < 16 * 8; ++x) yellow = yellow || panel.At(x, 0) == kYellow;
  EXPECT_TRUE(yellow);
}

TEST(StatisticsPanel, PlotHasABarOrAMarkForEachGame) {
  player::Canvas panel(player::kPanelWidth_px, player::kPanelHeight_px);
  player::DrawStatisticsPanel(panel, FixedHistory());
  // Normal's plot: +6 is the top of its scale, 0 the bottom; the area is 36
  // rows from y = 82, each game a slot of 5 pixels from x = 70.
  const int top = 82;
  const int bottom = top + 35;
  const auto column = [&](int slot) { return 70 + 5 * slot + 1; };
  const auto greenRows = [&](int slot) {
    int rows = 0;
    for (int y = top; y <= bottom; ++y) rows += panel.At(column(slot), y) == kGreen;
    return rows;
  };
  // Game 1, +3: half the height and the line; game 3, at par: two pixels on the line;
  // game 4, +6: the whole height.
  EXPECT_EQ(greenRows(0), 19);
  EXPECT_EQ(panel.At(column(0), top + 17), kGreen);
  EXPECT_EQ(panel.At(column(0), top + 16), 0u);
  EXPECT_EQ(greenRows(2), 2);
  EXPECT_EQ(greenRows(3), 36);
  EXPECT_EQ(RowAt(panel, top).substr(0, 8), "      +6");
  EXPECT_EQ(RowAt(panel, bottom - 7).substr(0, 8), "       0");
  // Game 2, a quit: no bar, a red mark under the area.
  EXPECT_EQ(greenRows(1), 0);
  EXPECT_EQ(panel.At(column(1), bottom + 2), kRed);
  EXPECT_EQ(panel.At(column(0), bottom + 2), 0u);
  // Nothing after the last game.
  EXPECT_EQ(greenRows(4), 0);
  EXPECT_EQ(panel.At(column(4), bottom + 2), 0u);
  // Hard's one game, a win whose par was not known: a grey mark.
  EXPECT_EQ(panel.At(column(0), bottom + 52 + 2), kGrey);
}

TEST(StatisticsPanel, EmptyHistoryAndNoFiguresSaySo) {
  player::Canvas panel(player::kPanelWidth_px, player::kPanelHeight_px);
  player::DrawStatisticsPanel(panel, player::Statistics{});
  EXPECT_EQ(RowAt(panel, 88), "           No games kept yet.");
  EXPECT_EQ(RowAt(panel, 20), "");

  player::DrawStatisticsPanel(panel, std::nullopt, "Reading the results\nplease wait");
  EXPECT_EQ(RowAt(panel, 88), "          Reading the results");
  EXPECT_EQ(RowAt(panel, 96), "              please wait");
  EXPECT_EQ(RowAt(panel, 190), "           Any key goes back");
}

}  // namespace
