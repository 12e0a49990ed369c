/*
 * Plays the game on an emulated machine with scripted input and checks its state each time it
 * polls. The machine calls the host's OnPoll, which first compares the board, counters and pointer
 * with what it saw at the poll before, then either advances the clock or delivers the next inputs.
 * A broken rule is thrown as InvariantBroken and reaches the caller; running out of inputs is
 * thrown too, but ends the play normally. Inputs come from any InputSource, or are decoded from
 * raw bytes by PlayBytes.
 */
#include "checked_game.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "pc/fonts.h"

namespace checked {

namespace {

// These pointer limits serve twice: seeing them set in the mouse driver starts the full checks,
// and from then on the pointer must stay inside them.
constexpr int kMinX_units = 10;
constexpr int kMaxX_units = 572;
constexpr int kMinY_units = 5;
constexpr int kMaxY_units = 195;
constexpr uint64_t kBusyPoll_pit = pc::kPitClocksPerSecond / 1000;

// Keeps a reference to the source, which must outlive it, and its own copy of the setup. Attach
// must come before the first poll, because Check dereferences `game_`.
class CheckedHost : public pc::Host {
 public:
  CheckedHost(InputSource& source, const GameSetup& setup) : source_(source), setup_(setup) {}
  void Attach(game::Game& game) { game_ = &game; }
  const GameStats& Stats() const { return stats_; }

  // The checks run before time moves or input arrives, so they see just what the game did since
  // the last poll.
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    ++stats_.polls;
    Check(machine, kind);
    const uint64_t now = machine.Clock().Elapsed();
    // A wait is still running, so no input is taken. The step never passes the deadline: a clock
    // wait goes at most to the next tick, a busy poll at most a millisecond, and an idle one jumps
    // the whole way.
    if (now < deadline_) {
      uint64_t step = deadline_ - now;
      if (kind == pc::PollKind::kClock) {
        step = std::min(step, machine.Clock().PitClocksUntilNextTick());
      } else if (!idle) {
        step = std::min(step, kBusyPoll_pit);
      }
      machine.AdvanceTime(step);
      return;
    }
    // A wait on the clock needs a tick; a busy loop takes a little time.
    machine.AdvanceTime(kind == pc::PollKind::kClock ? machine.Clock().PitClocksUntilNextTick()
                                                     : kBusyPoll_pit);
    // Inputs marked samePoll arrive together, before the game runs again. A wait among them holds
    // back only later polls; those after it in the group are still delivered now. The throw
    // unwinds through the game's Main to PlayCheckedGame.
    for (;;) {
      const std::optional<Input> input = source_.Next();
      if (!input) throw InputsEnded{};
      Deliver(machine, *input);
      if (!input->samePoll) break;
    }
  }

 private:
  using Cell = std::array<int, 2>;

  void Deliver(pc::Machine& machine, const Input& input) {
    switch (input.kind) {
      case Input::Kind::kKey:
        machine.PressKey(input.key.stroke, input.key.entersBuffer);
        // Counts each key that leaves the buffer full, whether or not that key entered it.
        if (machine.Keys().Count() == pc::Keyboard::kCapacity) ++stats_.fullKeyBuffers;
        break;
      case Input::Kind::kMove:
        machine.MovePointer(input.x_units, input.y_units);
        break;
      case Input::Kind::kPress:
      case Input::Kind::kRelease:
        machine.SetButton(input.button, input.kind == Input::Kind::kPress);
        break;
      case Input::Kind::kWait:
        deadline_ = machine.Clock().Elapsed() + input.wait_pit;
        break;
    }
  }

  [[noreturn]] void Broken(const std::string& what) const {
    throw InvariantBroken(what + " (poll " + std::to_string(stats_.polls) + ", click " +
                          std::to_string(stats_.clicks) + ")");
  }

  // The click check must precede the board check: it lays out the run that the first turned coin
  // is matched against.
  void Check(pc::Machine& machine, pc::PollKind kind) {
    const game::Game& game = *game_;
    if (machine.Video().DroppedWrites() != 0) Broken("a write outside the screen");
    for (int c = 0; c < game::kColumns; ++c) {
      for (int r = 0; r < game::kRows; ++r) {
        if (game.Board[c][r] < 0 || game.Board[c][r] >= game::kPieceColours) {
          Broken("Board[" + std::to_string(c) + "][" + std::to_string(r) + "] is " +
                 std::to_string(game.Board[c][r]));
        }
      }
    }
    // Until the mouse has the expected range, only the screen and colour checks above apply. SetUp
    // then runs once, at that poll.
    if (!stats_.setUp) {
      const pc::MouseDriver& mouse = machine.Mouse();
      if (mouse.MinX() != kMinX_units || mouse.MaxX() != kMaxX_units ||
          mouse.MinY() != kMinY_units || mouse.MaxY() != kMaxY_units) {
        return;
      }
      SetUp();
    }
    CheckPointer(machine);
    CheckClick(kind);
    CheckBoard();
    // At an input poll the flip must be over and the counter settled; between such polls the two
    // may differ. Both sides are cut to 16 bits so that the count may wrap: from 32767, three
    // coins give 0x8002, which FlipCount holds as -32766.
    if (kind == pc::PollKind::kInput) {
      if (inRun_) EndRun(machine);
      if (static_cast<uint16_t>(flips0_ + stats_.coinsTurned) !=
          static_cast<uint16_t>(game.FlipCount)) {
        Broken("FlipCount " + std::to_string(game.FlipCount) + " after " +
               std::to_string(stats_.coinsTurned) + " coins turned from " +
               std::to_string(flips0_));
      }
    }
  }

  // Overwrites the counters first and takes the baselines after, so the starting values asked for
  // don't look like clicks or flips.
  void SetUp() {
    game::Game& game = *game_;
    stats_.setUp = true;
    stats_.mode = game.GameMode;
    if (setup_.startClicks) game.ClickCount = *setup_.startClicks;
    if (setup_.startFlips) game.FlipCount = *setup_.startFlips;
    clicks0_ = static_cast<uint16_t>(game.ClickCount);
    flips0_ = static_cast<uint16_t>(game.FlipCount);
    lastClicks_ = clicks0_;
    board_ = game.Board;
  }

  void CheckPointer(const pc::Machine& machine) const {
    const pc::MouseDriver& mouse = machine.Mouse();
    if (mouse.X() < kMinX_units || mouse.X() > kMaxX_units || mouse.Y() < kMinY_units ||
        mouse.Y() > kMaxY_units) {
      Broken("pointer at (" + std::to_string(mouse.X()) + ", " + std::to_string(mouse.Y()) + ")");
    }
  }

  void CheckClick(pc::PollKind kind) {
    game::Game& game = *game_;
    const uint16_t clicks = static_cast<uint16_t>(game.ClickCount);
    // Unsigned 16-bit subtraction keeps the step at 1 across the wrap from 0x7FFF to 0x8000, where
    // the signed counter goes from 32767 to -32768.
    const uint16_t step = static_cast<uint16_t>(clicks - lastClicks_);
    if (step == 0) return;
    if (step != 1)
      Broken("ClickCount went from " + std::to_string(lastClicks_) + " to " +
             std::to_string(clicks));
    if (inRun_) Broken("a click began before the previous flip ended");
    if (kind != pc::PollKind::kClock) Broken("a click with no flip");
    lastClicks_ = clicks;
    ++stats_.clicks;
    if (clicks == 0x8000) stats_.clicksWrapped = true;
    StartRun(game);
  }

  // The run the flip rule gives, from the clicked cell to the edge.
  void StartRun(game::Game& game) {
    const int column = game.CurrentColumn;
    const int row = game.CurrentRow;
    if (column < 0 || column >= game::kColumns || row < 0 || row >= game::kRows) {
      Broken("a click at cell (" + std::to_string(column) + ", " + std::to_string(row) + ")");
    }
    // The clicked cell is in range, so the run holds at least that cell. Order matters, as coins
    // must turn in it: up from row 2 gives rows 2, 1, 0.
    run_.clear();
    switch (game.CurrentDirection) {
      case game::kUp:
        for (int r = row; r >= 0; --r) run_.push_back({column, r});
        break;
      case game::kDown:
        for (int r = row; r < game::kRows; ++r) run_.push_back({column, r});
        break;
      case game::kLeft:
        for (int c = column; c >= 0; --c) run_.push_back({c, row});
        break;
      case game::kRight:
        for (int c = column; c < game::kColumns; ++c) run_.push_back({c, row});
        break;
      default:
        Broken("CurrentDirection " + std::to_string(game.CurrentDirection));
    }
    inRun_ = true;
    turnedInRun_ = 0;
    // The run gets the last colour, which one turn takes to 0, the colour of all the rest.
    // `board_` is refreshed so that CheckBoard doesn't take this rewrite for coins turning.
    if (stats_.clicks == setup_.winOnClick) {
      // Every coin the same colour but the run's, which the flip brings
      // round to it.
      for (auto& column_cells : game.Board) column_cells.fill(0);
      for (const Cell& cell : run_) game.Board[cell[0]][cell[1]] = game::kPieceColours - 1;
      board_ = game.Board;
      stats_.won = true;
    }
  }

  void EndRun(const pc::Machine& machine) {
    const game::Game& game = *game_;
    inRun_ = false;
    if (turnedInRun_ != run_.size()) {
      Broken("a flip turned " + std::to_string(turnedInRun_) + " coins of a run of " +
             std::to_string(run_.size()));
    }
    CheckCounterShown(machine, "Clicks=", game.ClickCount, 4, 38, 12);
    CheckCounterShown(machine, "Flips=", game.FlipCount, 5, 39, 13);
  }

  // Between two polls at most one coin may change, and only to the next colour, the last going
  // back to 0. During a run it must also be the next cell in order.
  void CheckBoard() {
    const game::Game& game = *game_;
    int changed = 0;
    for (int c = 0; c < game::kColumns; ++c) {
      for (int r = 0; r < game::kRows; ++r) {
        if (game.Board[c][r] == board_[c][r]) continue;
        const std::string where = "(" + std::to_string(c) + ", " + std::to_string(r) + ")";
        if (++changed > 1) Broken("two coins turned at once, the second " + where);
        if (game.Board[c][r] != (board_[c][r] + 1) % game::kPieceColours) {
          Broken("coin " + where + " went from " + std::to_string(board_[c][r]) + " to " +
                 std::to_string(game.Board[c][r]));
        }
        if (inRun_) {
          if (turnedInRun_ >= run_.size() || run_[turnedInRun_] != Cell{c, r}) {
            Broken("coin " + where + " turned out of its run");
          }
          ++turnedInRun_;
        }
        ++stats_.coinsTurned;
        if (static_cast<uint16_t>(flips0_ + stats_.coinsTurned) == 0x8000)
          stats_.flipsWrapped = true;
      }
    }
    board_ = game.Board;
  }

  // The counter stands one character a row from row 13 down, in its colour.
  void CheckCounterShown(const pc::Machine& machine, const std::string& label, int16_t value,
                         size_t digits, int column, uint8_t colour) const {
    // Widened to int first, so that -32768 has an absolute value. With four digits, 7 becomes
    // "0007"; the longest text, "Clicks=32768", just fills the twelve cells compared below.
    std::string text = std::to_string(std::abs(int{value}));
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    text = label + text;
    const auto& font = pc::Font8x8();
    const pc::VideoAdapter& video = machine.Video();
    for (size_t k = 0; k < text.size() && k < 12; ++k) {
      const int top = (12 + static_cast<int>(k)) * pc::kGraphicsCellHeight;
      const uint8_t code = static_cast<uint8_t>(text[k]);
      for (int gy = 0; gy < pc::kGraphicsCellHeight; ++gy) {
        const uint8_t bits = font[code * pc::kGraphicsCellHeight + gy];
        for (int gx = 0; gx < pc::kCellWidth; ++gx) {
          // The top bit of a glyph row is its leftmost pixel. Unlit pixels must be 0, so remains
          // of an earlier digit are caught too.
          const uint8_t want = (bits & (0x80 >> gx)) ? colour : 0;
          if (video.Pixel(column * pc::kCellWidth + gx, top + gy) != want) {
            Broken("the counter shows something other than '" + text + "'");
          }
        }
      }
    }
  }

  InputSource& source_;
  GameSetup setup_;
  game::Game* game_ = nullptr;
  GameStats stats_;
  uint64_t deadline_ = 0;
  uint16_t clicks0_ = 0;
  uint16_t flips0_ = 0;
  uint16_t lastClicks_ = 0;
  // The board as of the last poll, against which CheckBoard finds the turned coin.
  std::array<std::array<int16_t, game::kRows>, game::kColumns> board_{};
  std::vector<Cell> run_;
  size_t turnedInRun_ = 0;
  bool inRun_ = false;
};

// The inputs of PlayBytes.
class ByteInputs : public InputSource {
 public:
  explicit ByteInputs(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Takes the first two bytes, so it must be called before Next. The time reaches at most 65535 *
  // 131 = 8585085 centiseconds.
  GameSetup Setup() {
    GameSetup setup;
    const uint8_t a = Byte();
    const uint8_t b = Byte();
    setup.machine.timeOfDay_cs =
        static_cast<uint32_t>((a << 8 | b) * 131u) % pc::kCentisecondsPerDay;
    setup.machine.mouseInstalled = (a & 0x0F) != 0x0F;
    setup.machine.hasGraphicsMode = (a & 0xF0) != 0xF0;
    // The low bits of `b` choose the options and its high bits give their values. Both counters
    // start close enough to 32767 to wrap soon. For 0x25, clicks start at 0x7FF2, flips are left
    // alone and the win comes on click 2.
    if (b & 0x01) setup.startClicks = static_cast<int16_t>(0x7FF0 + (b >> 4));
    if (b & 0x02) setup.startFlips = static_cast<int16_t>(0x7FC0 + (b >> 2));
    if (b & 0x04) setup.winOnClick = 1 + (b >> 5);
    return setup;
  }

  // The head byte holds samePoll in bit 7, the kind in bits 4 to 6 and a detail in the low four.
  // Some kinds read more bytes; if the data ends there, they read as 0.
  std::optional<Input> Next() override {
    if (at_ >= bytes_.size()) return std::nullopt;
    const uint8_t head = Byte();
    Input input;
    input.samePoll = (head & 0x80) != 0;
    const int detail = head & 0x0F;
    switch ((head >> 4) & 0x07) {
      case 0:
        input.kind = Input::Kind::kKey;
        input.key = *pc::KeyForCharacter(static_cast<char>(32 + Byte() % 95));
        break;
      case 1:
        input.kind = Input::Kind::kKey;
        input.key = *pc::KeyForName(kNamedKeys[(detail << 1 | (Byte() & 1)) % kNamedKeys.size()]);
        break;
      case 2:
      case 3: {
        // Anywhere on and off the screen, past every limit.
        input.kind = Input::Kind::kMove;
        // Gives x from -64 to 701 and y from -28 to 227.
        input.x_units = Byte() * 3 - 64;
        input.y_units = Byte() - 28;
        break;
      }
      case 4:
        input.kind = Input::Kind::kPress;
        input.button = static_cast<uint16_t>(1 << (detail % 3));
        break;
      case 5:
        input.kind = Input::Kind::kRelease;
        input.button = static_cast<uint16_t>(1 << (detail % 3));
        break;
      case 6:
        input.kind = Input::Kind::kWait;
        input.wait_pit = static_cast<uint64_t>(detail) * pc::kPitClocksPerTick;
        break;
      default:
        input.kind = Input::Kind::kWait;
        // The product is in hundredths of a second: a byte of 20 with detail 5 waits one second.
        // Dividing last keeps the fraction.
        input.wait_pit = uint64_t{Byte()} * detail * pc::kPitClocksPerSecond / 100;
        break;
    }
    return input;
  }

 private:
  uint8_t Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

// The host is set and attached before Main runs. When the inputs end first, `status` keeps its
// initial value, while the stats are filled in either way.
GameOutcome PlayCheckedGame(InputSource& source, const GameSetup& setup) {
  pc::Machine machine(setup.machine);
  CheckedHost host(source, setup);
  machine.SetHost(&host);
  game::Game game(machine);
  host.Attach(game);
  GameOutcome outcome;
  try {
    outcome.status = game.Main();
  } catch (const InputsEnded&) {
  }
  outcome.stats = host.Stats();
  // Catches writes made after the last poll, which no Check has seen.
  if (machine.Video().DroppedWrites() != 0) throw InvariantBroken("a write outside the screen");
  return outcome;
}

GameOutcome PlayBytes(std::span<const uint8_t> bytes) {
  // One reader serves both: play goes on from the byte where Setup stopped.
  ByteInputs inputs(bytes);
  const GameSetup setup = inputs.Setup();
  return PlayCheckedGame(inputs, setup);
}

}  // namespace checked
