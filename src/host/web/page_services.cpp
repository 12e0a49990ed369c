#include "host/web/page_services.h"

#include <algorithm>
#include <string_view>

namespace host::web {

namespace {

// Questions kept at once: the one asked ahead for the position the game
// waits in, the one for the position after a click, and the session's.
constexpr size_t kQuestionsKept = 4;

// The lines of a stored value that are neither the column line nor a
// result this program writes, as they were, and the number of the first.
struct UnreadLines {
  std::string lines;
  int count = 0;
  int first = 0;
};

std::vector<player::ResultRecord> ParseResults(std::string_view text, UnreadLines& unread) {
  std::vector<player::ResultRecord> records;
  // The lines are of the version the first line names (the first pages
  // stored the columns of version 1 alone). With no version named, a line
  // may be of either form.
  std::optional<int> version;
  for (int number = 1; !text.empty(); ++number) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const auto named = number == 1 ? player::ResultsVersionOf(line) : std::nullopt;
    if (named) version = named;
    auto record = player::ParseResult(line, version.value_or(player::kResultsVersion));
    if (!record && !version) record = player::ParseResult(line, 2);
    if (record) {
      records.push_back(*record);
    } else if (!line.empty() && !named &&
               !(number == 2 && version && line == player::ResultColumns(*version))) {
      if (unread.first == 0) unread.first = number;
      ++unread.count;
      unread.lines += std::string(line) + '\n';
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return records;
}

// What the page says of lines it set aside (or could not).
std::string AsideNote(const UnreadLines& unread, bool kept) {
  const std::string_view firstLine =
      std::string_view(unread.lines).substr(0, unread.lines.find('\n'));
  // At most 60 characters of it, as UTF-16 counts them: a code point
  // outside the first plane is two.
  size_t cut = 0;
  int units = 0;
  while (cut < firstLine.size()) {
    const auto lead = static_cast<unsigned char>(firstLine[cut]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const int width = length == 4 ? 2 : 1;
    if (units + width > 60) break;
    units += width;
    cut += length;
  }
  std::string note = "The results kept in this browser held ";
  note += unread.count == 1 ? "a line that is not a result"
                            : std::to_string(unread.count) + " lines that are not results";
  note += " (the first is line " + std::to_string(unread.first) + ": \"" +
          std::string(firstLine.substr(0, cut)) + "\"). ";
  note += kept ? "They are set aside under " + std::string(kResultsAsideKey) + " and not counted."
               : std::string("They could not be set aside and are dropped.");
  return note;
}

}  // namespace

void PagePar::Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours&) {
  ++game_;
  gameMode_ = gameMode;
  clock_cs_ = clock_cs;
  least_ = -1;
  failed_ = false;
  questions_.clear();
  asked_.reset();
  waiting_ = workers_.AskPar(game_, gameMode, clock_cs);
  state_ = waiting_ > 0 ? player::ParState::kComputing : player::ParState::kUnavailable;
}

void PagePar::ParReply(int game, int par, bool final) {
  if (game != game_ || waiting_ == 0) return;
  // The par is the shortest game any search found, whatever the split.
  if (par >= 0 && (least_ < 0 || par < least_)) least_ = par;
  if (final) {
    --waiting_;
    failed_ = failed_ || par < 0;
  }
  if (failed_) {
    state_ = player::ParState::kUnavailable;
  } else if (waiting_ > 0) {
    state_ = least_ >= 0 ? player::ParState::kImproving : player::ParState::kComputing;
  } else {
    state_ = player::ParState::kKnown;
  }
}

PagePar::Question* PagePar::Find(const game::BoardColours& board, int clicks) {
  for (Question& question : questions_) {
    if (question.clicks == clicks && !question.beforeLast && question.board == board) {
      return &question;
    }
  }
  return nullptr;
}

PagePar::Question& PagePar::Ask(const game::BoardColours& board, int clicks,
                                std::optional<player::BoardCell> last) {
  if (questions_.size() >= kQuestionsKept) {
    // The oldest goes, unless the session waits for it.
    const auto oldest = std::find_if(questions_.begin(), questions_.end(),
                                     [this](const auto& q) { return !asked_ || q.id != *asked_; });
    questions_.erase(oldest);
  }
  Question question;
  question.id = nextQuestion_++;
  question.board = board;
  question.clicks = clicks;
  question.beforeLast = last.has_value();
  questions_.push_back(question);
  workers_.AskHint(game_, question.id, gameMode_, clock_cs_, clicks, board, last);
  return questions_.back();
}

void PagePar::AskAhead(const game::BoardColours& board, int clicks,
                       std::optional<player::BoardCell> last) {
  if (state_ == player::ParState::kNone) return;
  if (last) {
    const bool asked = std::any_of(questions_.begin(), questions_.end(),
                                   [clicks](const auto& q) { return q.clicks == clicks; });
    if (!asked) Ask(board, clicks, last);
    return;
  }
  if (Find(board, clicks) != nullptr) return;
  // The position after a click, asked from the board before it, is this one
  // now that the game waits in it.
  for (Question& question : questions_) {
    if (question.beforeLast && question.clicks == clicks) {
      question.beforeLast = false;
      question.board = board;
      return;
    }
  }
  Ask(board, clicks, std::nullopt);
}

void PagePar::AskHint(const game::BoardColours& board, int clicksSoFar) {
  AskAhead(board, clicksSoFar);
  if (const Question* question = Find(board, clicksSoFar)) asked_ = question->id;
}

void PagePar::HintReply(int game, int question, int column, int row) {
  if (game != game_) return;
  for (Question& asked : questions_) {
    if (asked.id != question) continue;
    asked.answered = true;
    if (column >= 0) asked.cell = player::BoardCell{column, row};
  }
}

std::optional<player::HintAnswer> PagePar::TakeHint() {
  if (!asked_) return std::nullopt;
  for (const Question& question : questions_) {
    if (question.id != *asked_ || !question.answered) continue;
    asked_.reset();
    return player::HintAnswer{question.board, question.clicks, question.cell};
  }
  return std::nullopt;
}

std::string ResultsText(const std::vector<player::ResultRecord>& records) {
  std::string text = player::ResultsHeader();
  for (const player::ResultRecord& record : records) text += player::FormatResult(record) + '\n';
  return text;
}

std::string PageResults::Read() {
  const std::optional<std::string> stored = storage_.Load();
  UnreadLines unread;
  records_ = ParseResults(stored.value_or(""), unread);
  std::string clean = ResultsText(records_);
  if (stored && clean != *stored) {
    if (unread.count > 0) storage_.Note(AsideNote(unread, storage_.SetAside(unread.lines)));
    storage_.Save(clean);
  }
  return clean;
}

void PageResults::Use(uint32_t clock_cs) {
  clock_cs_ = clock_cs;
  Read();
}

void PageResults::Keep(const player::ResultRecord& record) {
  Read();
  player::ResultRecord dated = record;
  dated.date = storage_.Today();
  // A record this program could not read back is not kept.
  if (!player::ParseResult(player::FormatResult(dated))) return;
  records_.push_back(dated);
  storage_.Save(ResultsText(records_));
}

std::optional<int> PageResults::Best(int16_t gameMode) const {
  return player::BestOnBoard(records_, clock_cs_, gameMode);
}

}  // namespace host::web
