#include "player/replay_link.h"

#include <stdexcept>

#include "player/result_record.h"

namespace player {

namespace {

constexpr int kColumns = 12;
constexpr int kRows = 8;
constexpr int kCellPitch_px = 25;
constexpr int kHalfCell_px = 12;

}  // namespace

std::string EncodeMoves(std::span<const BoardCell> moves) {
  std::string text;
  text.reserve(moves.size() * 2);
  for (const BoardCell& cell : moves) {
    if (cell.column < 0 || cell.column >= kColumns || cell.row < 0 || cell.row >= kRows) {
      throw std::invalid_argument("cell (" + std::to_string(cell.column) + ", " +
                                  std::to_string(cell.row) + ") is off the board");
    }
    text += static_cast<char>('a' + cell.column);
    text += static_cast<char>('1' + cell.row);
  }
  return text;
}

std::optional<std::vector<BoardCell>> DecodeMoves(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<BoardCell> moves;
  moves.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int column = text[i] - 'a';
    const int row = text[i + 1] - '1';
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return std::nullopt;
    moves.push_back({column, row});
  }
  return moves;
}

std::string FormatReplayLink(const ReplayLink& link) {
  return "#clock=" + FormatClockText(link.clock_cs) +
         (link.gameMode == 1 ? "&mode=normal" : "&mode=hard") + "&moves=" + EncodeMoves(link.moves);
}

std::optional<ReplayLink> ParseReplayLink(std::string_view fragment) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  ReplayLink link;
  bool clock = false;
  bool mode = false;
  bool moves = false;
  while (!fragment.empty()) {
    const size_t end = fragment.find('&');
    const std::string_view entry = fragment.substr(0, end);
    const size_t equals = entry.find('=');
    const std::string_view key = entry.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : entry.substr(equals + 1);
    if (key == "clock") {
      const auto parsed = ParseClockText(value);
      if (clock || !parsed) return std::nullopt;
      link.clock_cs = *parsed;
      clock = true;
    } else if (key == "mode") {
      if (mode || (value != "normal" && value != "hard")) return std::nullopt;
      link.gameMode = value == "normal" ? 1 : 0;
      mode = true;
    } else if (key == "moves") {
      auto parsed = DecodeMoves(value);
      if (moves || !parsed) return std::nullopt;
      link.moves = std::move(*parsed);
      moves = true;
    }
    if (end == std::string_view::npos) break;
    fragment.remove_prefix(end + 1);
  }
  if (!clock || !mode || !moves) return std::nullopt;
  return link;
}

ScreenPoint CellMiddle(const BoardCell& cell) {
  return {cell.column * kCellPitch_px + kHalfCell_px, cell.row * kCellPitch_px + kHalfCell_px};
}

std::optional<BoardCell> CellAt(int x, int y) {
  if (x < 0 || y < 0) return std::nullopt;
  const BoardCell cell{x / kCellPitch_px, y / kCellPitch_px};
  if (cell.column >= kColumns || cell.row >= kRows) return std::nullopt;
  return cell;
}

}  // namespace player
