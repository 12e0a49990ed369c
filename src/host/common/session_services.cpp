/*
 * Adapts the hosts' workers to the interfaces the player's session calls. Par and hint requests
 * pass straight to the worker, and its states and answers are translated into the session's own
 * types. A result goes to the file first and then to the history, from which the best is read.
 */
#include "host/common/session_services.h"

namespace host {

void WorkerPar::Start(int16_t gameMode, uint32_t clock_cs, const game::BoardColours& dealt) {
  worker_.Start(gameMode, clock_cs, dealt);
}

player::ParState WorkerPar::Current() const {
  switch (worker_.Current()) {
    case ParWorker::State::kComputing:
      return player::ParState::kComputing;
    case ParWorker::State::kImproving:
      return player::ParState::kImproving;
    case ParWorker::State::kKnown:
      return player::ParState::kKnown;
    case ParWorker::State::kUnavailable:
      return player::ParState::kUnavailable;
    case ParWorker::State::kIdle:
      break;
  }
  return player::ParState::kNone;
}

int WorkerPar::Par() const { return worker_.Par(); }

void WorkerPar::AskHint(const game::BoardColours& board, int clicksSoFar) {
  worker_.AskHint(board, clicksSoFar);
}

std::optional<player::HintAnswer> WorkerPar::TakeHint() {
  std::optional<ParWorker::HintAnswer> answer = worker_.TakeHint();
  if (!answer) return std::nullopt;
  player::HintAnswer hint;
  hint.board = answer->board;
  hint.clicksSoFar = answer->clicksSoFar;
  // An answer without a cell is still returned, with its cell left empty; nullopt means that there
  // was no answer to take.
  if (answer->cell) hint.cell = player::BoardCell{answer->cell->column, answer->cell->row};
  return hint;
}

void FileResults::Keep(const player::ResultRecord& record) {
  // With no file in use the record is dropped, and the history does not learn it either.
  if (file_ == nullptr) return;
  player::ResultRecord dated = record;
  // A daily game comes dated with its board's date.
  if (dated.date.empty()) dated.date = LocalDate();
  // The history learns only what the file accepted, so the best never counts a record whose append
  // failed.
  if (file_->Append(dated)) history_.Add(dated);
}

std::optional<int> FileResults::Best(int16_t gameMode) const { return history_.Best(gameMode); }

}  // namespace host
