/*
 * Turns kept game results into figures for each game mode, and those figures into JSON, table rows
 * and plot frames. StatisticsOfText reads the results line by line and hands each parsed record to
 * a StatisticsGatherer, which keeps running tallies in modes_, indexed by game mode: 0 hard, 1
 * normal. Figures works the final numbers out of those tallies without changing them, so more
 * records may be added afterwards. StatisticsJson then writes them together with what FigureRows
 * and PlotFrameOf derive from the same Statistics, so the texts and the numbers agree.
 */
#include "player/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace player {

namespace {

// A par far above any game's clicks is no par this program gives; its
// clicks over par are held at this floor, which keeps the histogram's
// values within the clicks' own 16-bit range.
constexpr int kLeastOverPar = -32768;

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kWin:
      return "win";
    case Outcome::kQuit:
      return "quit";
    case Outcome::kLeft:
      return "left";
  }
  return "quit";
}

// The value at `index` (from 0) of the values the histogram counts, in
// order.
int NthValue(const std::map<int, int64_t>& histogram, int64_t index) {
  for (const auto& [value, count] : histogram) {
    if (index < count) return value;
    index -= count;
  }
  // An index past the last value gives the largest one, and an empty histogram gives 0.
  return histogram.empty() ? 0 : histogram.rbegin()->first;
}

// The JSON is written by appending to one string: the page carries this
// code, and every temporary string costs it.
void PutInteger(std::string& json, int64_t value) {
  // The longest int64_t takes 20 characters with its sign, so to_chars can't run out of room here.
  // It writes no terminating zero, hence the append by range.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  json.append(digits, end);
}

// A whole number or a half, as the median of whole numbers is: "3", "-2",
// "+5.5" (with `plusSign`), without a floating-point format.
void PutHalves(std::string& json, double value, bool plusSign) {
  // Counted in halves, 5.5 is 11: 11 / 2 gives "5" and the odd remainder adds ".5". The sign is
  // written apart because -0.5 is -1 half, whose whole part 0 would lose it.
  const int64_t halves = std::llround(value * 2);
  if (plusSign && halves > 0) json += '+';
  if (halves < 0) json += '-';
  const int64_t size = halves < 0 ? -halves : halves;
  PutInteger(json, size / 2);
  if (size % 2 != 0) json += ".5";
}

void PutNumber(std::string& json, std::optional<double> value) {
  if (value) {
    PutHalves(json, *value, false);
  } else {
    // A missing figure is null, so that a reader can tell it from a real 0.
    json += "null";
  }
}

// Text as a JSON string: the labels and notes are plain text of this
// program's own, with line feeds.
void PutString(std::string& json, std::string_view text) {
  json += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    if (c == '\n') {
      json += "\\n";
      continue;
    }
    json += c;
  }
  json += '"';
}

}  // namespace

void StatisticsGatherer::Clear() { modes_ = {}; }

void StatisticsGatherer::Add(const ResultRecord& record) {
  // The mode is used as an index into modes_ below, so a record with any other mode is left out
  // altogether.
  if (record.gameMode != 0 && record.gameMode != 1) return;
  Mode& mode = modes_[static_cast<size_t>(record.gameMode)];
  ++mode.played;
  PlottedGame game;
  game.outcome = record.outcome;
  if (record.outcome == Outcome::kWin) {
    ++mode.won;
    if (record.par && record.clicks >= 0) {
      game.overPar = std::max(kLeastOverPar, record.clicks - *record.par);
      ++mode.overPar[*game.overPar];
      // Goes up with the histogram, so the median knows how many values there are without summing
      // the counts.
      ++mode.overParCount;
    }
    // Only a win marked daily and bearing a readable date counts towards the runs; day numbers
    // make neighbouring dates differ by 1.
    if (const auto date = ParseDate(record.date); date && record.daily) {
      AddDailyWin(mode, DayNumber(*date));
    }
  }
  if (mode.lastCount < kPlottedGames) {
    mode.last[mode.lastCount++] = game;
  } else {
    // Once full, the array is a ring: the new game overwrites the oldest, at lastStart, and the
    // next slot becomes the oldest.
    mode.last[mode.lastStart] = game;
    mode.lastStart = (mode.lastStart + 1) % kPlottedGames;
  }
}

// Runs map their first day to their last, both included. They neither overlap nor touch, since a
// day that closes a gap joins its neighbours, so wins may come in any order. With runs 10-12 and
// 14-15, day 13 extends the first to 13, then takes over the end of the second and erases it,
// leaving 10-15.
void StatisticsGatherer::AddDailyWin(Mode& mode, int64_t day) {
  auto& runs = mode.dailyRuns;
  // The first run that starts after the day, and the one before it.
  auto after = runs.upper_bound(day);
  if (after != runs.begin()) {
    const auto before = std::prev(after);
    // The day is already inside a run: a second win on the same date changes nothing.
    if (before->second >= day) return;
    if (before->second == day - 1) {
      before->second = day;
      if (after != runs.end() && after->first == day + 1) {
        before->second = after->second;
        runs.erase(after);
      }
      return;
    }
  }
  if (after != runs.end() && after->first == day + 1) {
    // A run's first day is its key, so starting it a day earlier means putting it in anew. Its
    // last day is read first, because the erase invalidates the iterator.
    const int64_t last = after->second;
    runs.erase(after);
    runs.emplace(day, last);
    return;
  }
  runs.emplace(day, day);
}

ModeFigures StatisticsGatherer::FiguresOf(const Mode& mode) const {
  ModeFigures figures;
  figures.played = mode.played;
  figures.won = mode.won;
  if (!mode.overPar.empty()) {
    // The map is ordered by value, so its first key is the fewest clicks over par.
    figures.bestOverPar = mode.overPar.begin()->first;
    const int64_t n = mode.overParCount;
    // With an even count the median is the mean of the two middle values: for -1, 0, 3, 5 these
    // are at index 2 and 1, giving (0 + 3) / 2 = 1.5. With an odd count both are the same middle
    // value.
    const int upper = NthValue(mode.overPar, n / 2);
    const int lower = n % 2 == 1 ? upper : NthValue(mode.overPar, n / 2 - 1);
    figures.medianOverPar = (static_cast<double>(lower) + static_cast<double>(upper)) / 2;
  }
  for (const auto& [first, last] : mode.dailyRuns) {
    figures.longestRun_days = std::max(figures.longestRun_days, last - first + 1);
    // Today's daily win may still come: a run up to yesterday goes on.
    if (first <= today_ && last >= today_ - 1) {
      // At most one run gets here, as a day at least lies between two runs. Days after today are
      // not counted. If today is 20, a run 17-19 gives 3, while a run 17-18 is over and does not
      // count as current.
      figures.currentRun_days = std::min(last, today_) - first + 1;
    }
  }
  for (size_t k = 0; k < mode.lastCount; ++k) {
    // Starting at the oldest slot and wrapping round puts the games in the order they were added.
    figures.last.push_back(mode.last[(mode.lastStart + k) % kPlottedGames]);
  }
  return figures;
}

Statistics StatisticsGatherer::Figures() const {
  Statistics statistics;
  for (size_t m = 0; m < modes_.size(); ++m) statistics.modes[m] = FiguresOf(modes_[m]);
  return statistics;
}

Statistics StatisticsOfText(std::string_view text, const Date& today) {
  StatisticsGatherer gatherer(today);
  int version = kResultsVersion;
  for (bool first = true; !text.empty(); first = false) {
    const size_t end = text.find('\n');
    const std::string_view line = WithoutLineEnd(text.substr(0, end));
    // The first line may state the version for the lines that follow; without one, kResultsVersion
    // is assumed. The line is still tried as a result below, so text that starts straight with a
    // record does not lose it.
    if (first) version = ResultsVersionOf(line).value_or(kResultsVersion);
    if (const auto record = ParseResult(line, version)) gatherer.Add(*record);
    // The last line may lack its line feed. Without this break, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return gatherer.Figures();
}

std::string StatisticsJson(const Statistics& statistics) {
  std::string json = "{";
  // Normal play first, as the game's prompt offers it.
  for (const size_t m : {size_t{1}, size_t{0}}) {
    const ModeFigures& figures = statistics.modes[m];
    // The comma belongs to the hard part because it is written second; changing the loop's order
    // means moving it.
    json += m == 1 ? "\"normal\":{\"played\":" : ",\"hard\":{\"played\":";
    PutInteger(json, figures.played);
    json += ",\"won\":";
    PutInteger(json, figures.won);
    json += ",\"best\":";
    PutNumber(json, figures.bestOverPar);
    json += ",\"median\":";
    PutNumber(json, figures.medianOverPar);
    json += ",\"currentRun\":";
    PutInteger(json, figures.currentRun_days);
    json += ",\"longestRun\":";
    PutInteger(json, figures.longestRun_days);
    json += ",\"last\":[";
    for (size_t g = 0; g < figures.last.size(); ++g) {
      json += g > 0 ? ",{\"outcome\":" : "{\"outcome\":";
      PutString(json, OutcomeName(figures.last[g].outcome));
      json += ",\"overPar\":";
      PutNumber(json, figures.last[g].overPar);
      json += '}';
    }
    const PlotFrame plot = PlotFrameOf(static_cast<int>(m), figures);
    json += "],\"plot\":{\"title\":";
    PutString(json, plot.title);
    json += ",\"high\":";
    PutInteger(json, plot.high);
    json += ",\"low\":";
    PutInteger(json, plot.low);
    json += "}}";
  }
  json += ",\"rows\":[";
  const std::vector<FigureRow> rows = FigureRows(statistics);
  for (size_t r = 0; r < rows.size(); ++r) {
    json += r > 0 ? ",[" : "[";
    PutString(json, rows[r].label);
    json += ',';
    PutString(json, rows[r].normal);
    json += ',';
    PutString(json, rows[r].hard);
    json += ']';
  }
  json += "],\"note\":";
  PutString(json, statistics.Empty() ? kNoGamesNote : "");
  json += '}';
  return json;
}

std::vector<FigureRow> FigureRows(const Statistics& statistics) {
  constexpr std::array<std::string_view, 6> kLabels = {"Games played",        "Games won",
                                                       "Best over par",       "Median over par",
                                                       "Daily wins in a row", "Longest daily run"};
  // A mode's texts in the order of the labels.
  const auto texts = [](const ModeFigures& m) {
    // These must stay in step with kLabels, since rows are paired by index alone.
    return std::array<std::string, 6>{
        std::to_string(m.played),
        std::to_string(m.won),
        OverParText(m.bestOverPar ? std::optional<double>(*m.bestOverPar) : std::nullopt),
        OverParText(m.medianOverPar),
        std::to_string(m.currentRun_days),
        std::to_string(m.longestRun_days)};
  };
  const auto normal = texts(statistics.modes[1]);
  const auto hard = texts(statistics.modes[0]);
  std::vector<FigureRow> rows;
  for (size_t k = 0; k < kLabels.size(); ++k) rows.push_back({kLabels[k], normal[k], hard[k]});
  return rows;
}

std::string_view ModeName(int gameMode) { return gameMode == 0 ? "Hard" : "Normal"; }

PlotFrame PlotFrameOf(int gameMode, const ModeFigures& figures) {
  const auto& games = figures.last;
  PlotFrame plot;
  plot.title = ModeName(gameMode);
  if (games.empty()) {
    plot.title += ": no games kept";
  } else if (games.size() == 1) {
    plot.title += ": last game, clicks over par";
  } else {
    plot.title += ": last ";
    PutInteger(plot.title, static_cast<int64_t>(games.size()));
    plot.title += " games, clicks over par";
  }
  for (const PlottedGame& game : games) {
    // A game without a value over par, such as one quit or left, does not widen the range, though
    // the title's count includes it.
    if (!game.overPar) continue;
    plot.high = std::max(plot.high, *game.overPar);
    plot.low = std::min(plot.low, *game.overPar);
  }
  return plot;
}

// Gives "-" for no value, and a plus sign only above par: "+5.5", "0", "-2".
std::string OverParText(std::optional<double> overPar) {
  if (!overPar) return "-";
  std::string text;
  PutHalves(text, *overPar, true);
  return text;
}

}  // namespace player
