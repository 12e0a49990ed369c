#include "player/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace player {

namespace {

// A par far above any game's clicks is no par this program gives; its
// clicks over par are held at this floor, which keeps the histogram's
// values within the clicks' own 16-bit range.
constexpr int kLeastOverPar = -32768;

std::string_view ModeName(size_t gameMode) { return gameMode == 0 ? "hard" : "normal"; }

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
  return histogram.empty() ? 0 : histogram.rbegin()->first;
}

// Text as a JSON string: the labels and notes are plain text of this
// program's own, with line feeds.
std::string StringJson(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    if (c == '\n') {
      json += "\\n";
      continue;
    }
    json += c;
  }
  return json + "\"";
}

std::string NumberJson(std::optional<double> value) {
  if (!value) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%g", *value);
  return text;
}

}  // namespace

void StatisticsGatherer::Clear() { modes_ = {}; }

void StatisticsGatherer::Add(const ResultRecord& record) {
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
      ++mode.overParCount;
    }
    if (const auto date = ParseDate(record.date);
        date && record.clock_cs == DailyClock(date->year, date->month, date->day)) {
      AddDailyWin(mode, DayNumber(*date));
    }
  }
  mode.last.push_back(game);
  if (mode.last.size() > kPlottedGames) mode.last.pop_front();
}

void StatisticsGatherer::AddDailyWin(Mode& mode, int64_t day) {
  auto& runs = mode.dailyRuns;
  // The first run that starts after the day, and the one before it.
  auto after = runs.upper_bound(day);
  if (after != runs.begin()) {
    const auto before = std::prev(after);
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
    figures.bestOverPar = mode.overPar.begin()->first;
    const int64_t n = mode.overParCount;
    const int upper = NthValue(mode.overPar, n / 2);
    const int lower = n % 2 == 1 ? upper : NthValue(mode.overPar, n / 2 - 1);
    figures.medianOverPar = (static_cast<double>(lower) + static_cast<double>(upper)) / 2;
  }
  for (const auto& [first, last] : mode.dailyRuns) {
    figures.longestRun_days = std::max(figures.longestRun_days, last - first + 1);
    // Today's daily win may still come: a run up to yesterday goes on.
    if (first <= today_ && last >= today_ - 1) {
      figures.currentRun_days = std::min(last, today_) - first + 1;
    }
  }
  figures.last.assign(mode.last.begin(), mode.last.end());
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
    if (first) version = ResultsVersionOf(line).value_or(kResultsVersion);
    if (const auto record = ParseResult(line, version)) gatherer.Add(*record);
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
    if (m == 0) json += ",";
    json += "\"" + std::string(ModeName(m)) + "\":{";
    json += "\"played\":" + std::to_string(figures.played);
    json += ",\"won\":" + std::to_string(figures.won);
    json += ",\"best\":" + NumberJson(figures.bestOverPar);
    json += ",\"median\":" + NumberJson(figures.medianOverPar);
    json += ",\"currentRun\":" + std::to_string(figures.currentRun_days);
    json += ",\"longestRun\":" + std::to_string(figures.longestRun_days);
    json += ",\"last\":[";
    for (size_t g = 0; g < figures.last.size(); ++g) {
      if (g > 0) json += ",";
      json += "{\"outcome\":\"" + std::string(OutcomeName(figures.last[g].outcome)) + "\"";
      json += ",\"overPar\":" + NumberJson(figures.last[g].overPar) + "}";
    }
    json += "]}";
  }
  json += ",\"rows\":[";
  bool first = true;
  for (const FigureRow& row : FigureRows(statistics)) {
    if (!first) json += ",";
    first = false;
    json += "[" + StringJson(row.label) + "," + StringJson(row.normal) + "," +
            StringJson(row.hard) + "]";
  }
  json += "],\"note\":" + StringJson(statistics.Empty() ? kNoGamesNote : "");
  return json + "}";
}

std::vector<FigureRow> FigureRows(const Statistics& statistics) {
  using Figure = std::string (*)(const ModeFigures&);
  constexpr std::pair<std::string_view, Figure> kRows[] = {
      {"Games played", [](const ModeFigures& m) { return std::to_string(m.played); }},
      {"Games won", [](const ModeFigures& m) { return std::to_string(m.won); }},
      {"Best over par",
       [](const ModeFigures& m) {
         return OverParText(m.bestOverPar ? std::optional<double>(*m.bestOverPar) : std::nullopt);
       }},
      {"Median over par", [](const ModeFigures& m) { return OverParText(m.medianOverPar); }},
      {"Daily wins in a row",
       [](const ModeFigures& m) { return std::to_string(m.currentRun_days); }},
      {"Longest daily run", [](const ModeFigures& m) { return std::to_string(m.longestRun_days); }},
  };
  std::vector<FigureRow> rows;
  for (const auto& [label, figure] : kRows) {
    rows.push_back({label, figure(statistics.modes[1]), figure(statistics.modes[0])});
  }
  return rows;
}

std::string OverParText(std::optional<double> overPar) {
  if (!overPar) return "-";
  char text[32];
  std::snprintf(text, sizeof text, *overPar > 0 ? "%+g" : "%g", *overPar);
  return text;
}

}  // namespace player
