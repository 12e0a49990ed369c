// The game's input log: where it marks the counted clicks and cuts a game
// shorter, and its replay on a fresh machine, which must leave the game
// exactly as the headless run of the same input, written as a recording,
// leaves it after a settle.
#include "player/input_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"
#include "host/common/options.h"
#include "host/common/script.h"
#include "host/common/script_recorder.h"
#include "host/headless/headless_host.h"
#include "pc/bios_clock.h"
#include "player/player_fixtures.h"

namespace {

using player::HeldAction;
using player::InputLog;
using player::LoggedInput;
using testing_support::KeyTyped;
using testing_support::LeftButton;
using testing_support::PointerToCell;

constexpr uint64_t kMs = pc::kPitClocksPerSecond / 1000;
constexpr uint32_t kClock_cs = 10u * 360000u + 20u * 6000u + 30u * 100u + 40u;

// Times on whole milliseconds, as the window hands input over.
uint64_t AtMs(uint64_t ms) { return ms * pc::kPitClocksPerSecond / 1000; }

// A game as a log: the mode key, then a click on each cell at its time
// (press, and the release 60 ms on), each press marked.
struct Click {
  int column;
  int row;
  uint64_t at_ms;
};
InputLog GameLog(char modeKey, const std::vector<Click>& clicks) {
  std::vector<LoggedInput> entries;
  std::vector<size_t> marks;
  entries.push_back({AtMs(500), KeyTyped(std::string(1, modeKey))});
  for (const Click& click : clicks) {
    entries.push_back({AtMs(click.at_ms), PointerToCell(click.column, click.row)});
    marks.push_back(entries.size());
    entries.push_back({AtMs(click.at_ms), LeftButton(true)});
    entries.push_back({AtMs(click.at_ms + 60), LeftButton(false)});
  }
  InputLog log;
  EXPECT_TRUE(log.Assign(std::move(entries), std::move(marks)));
  return log;
}

struct Played {};

class ReplayHost : public pc::Host {
 public:
  explicit ReplayHost(const InputLog& log)
      : replay_(std::vector<LoggedInput>(log.Entries().begin(), log.Entries().end())) {}
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    if (!replay_.Feed(machine, kind, idle)) throw Played{};
  }

 private:
  player::LogReplay replay_;
};

// What is seen of a game: its picture with the pointer, and the counters
// and directions that decide what comes next.
struct Seen {
  std::vector<uint32_t> pixels;
  int16_t clicks = 0;
  int16_t flips = 0;
  int16_t direction = 0;
  int16_t pointerIndex = 0;
  uint32_t nextRandom = 0;
  bool operator==(const Seen&) const = default;
};

Seen SeenOf(const pc::Machine& machine, game::Game& game) {
  Seen seen;
  pc::Frame frame;
  machine.ComposeFrame(frame);
  seen.pixels = frame.pixels;
  seen.clicks = game.ClickCount;
  seen.flips = game.FlipCount;
  seen.direction = game.CurrentDirection;
  seen.pointerIndex = game.PointerIndex;
  // The directions still to come in hard play are the random numbers'.
  seen.nextRandom = static_cast<uint32_t>(game.random.NextRandom() * 16777216.0f);
  return seen;
}

Seen Replayed(const InputLog& log) {
  pc::MachineOptions options;
  options.timeOfDay_cs = kClock_cs;
  pc::Machine machine(options);
  ReplayHost host(log);
  machine.SetHost(&host);
  game::Game game(machine);
  EXPECT_THROW(game.Main(), Played);
  return SeenOf(machine, game);
}

class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "input-log-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~Scratch() { std::filesystem::remove_all(dir_); }
  std::filesystem::path Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The log as the window's recording writes it, then a settle, run headless.
Seen Headless(const InputLog& log) {
  std::ostringstream script;
  host::ScriptRecorder recorder(script);
  int x_units = 0;
  int y_units = 0;
  for (const LoggedInput& entry : log.Entries()) {
    const HeldAction& action = entry.action;
    switch (action.kind) {
      case HeldAction::Kind::kKey:
        recorder.Key(entry.elapsed_pit, action.scriptName);
        break;
      case HeldAction::Kind::kMove:
        x_units = action.x_units;
        y_units = action.y_units;
        recorder.Move(entry.elapsed_pit, x_units, y_units);
        break;
      case HeldAction::Kind::kButton:
        recorder.Button(entry.elapsed_pit, action.buttonBit, action.down, x_units, y_units);
        break;
    }
  }
  script << "settle\n";
  Scratch scratch;
  const auto path = scratch.Dir() / "game.script";
  std::ofstream(path) << script.str();
  host::ScriptReader reader(path.string());
  pc::MachineOptions options;
  options.timeOfDay_cs = kClock_cs;
  pc::Machine machine(options);
  host::HeadlessHost headless(reader);
  machine.SetHost(&headless);
  game::Game game(machine);
  EXPECT_THROW(game.Main(), host::ScriptEnded);
  return SeenOf(machine, game);
}

TEST(InputLog, MarksTheLastPressAndCutsBeforeIt) {
  InputLog log;
  log.Add(AtMs(10), KeyTyped("1"));
  log.Add(AtMs(20), PointerToCell(1, 1));
  log.Add(AtMs(20), LeftButton(true));  // 2: the first click
  log.MarkClick();
  log.Add(AtMs(80), LeftButton(false));
  log.Add(AtMs(90), LeftButton(true));  // 4: a press the game did not count
  log.Add(AtMs(95), LeftButton(false));
  log.Add(AtMs(100), PointerToCell(2, 2));
  log.Add(AtMs(100), LeftButton(true));  // 7: the second click
  log.MarkClick();
  // A count seen twice marks nothing twice.
  log.MarkClick();
  log.Add(AtMs(160), LeftButton(false));
  log.Add(AtMs(300), KeyTyped("Escape"));
  log.Add(AtMs(400), KeyTyped("a"));
  ASSERT_EQ(log.Clicks(), 2);
  EXPECT_EQ(std::vector<size_t>(log.Marks().begin(), log.Marks().end()),
            (std::vector<size_t>{2, 7}));

  struct Case {
    int clicks;
    size_t entries;
    int marks;
  };
  for (const Case& c :
       {Case{-1, 2, 0}, Case{0, 2, 0}, Case{1, 7, 1}, Case{2, 11, 2}, Case{3, 11, 2}}) {
    SCOPED_TRACE(c.clicks);
    const InputLog cut = log.Prefix(c.clicks);
    EXPECT_EQ(cut.Entries().size(), c.entries);
    EXPECT_EQ(cut.Clicks(), c.marks);
  }
  const auto beforeEscape = log.BeforeLastEscape();
  ASSERT_TRUE(beforeEscape.has_value());
  EXPECT_EQ(beforeEscape->Entries().size(), 9u);
  EXPECT_EQ(beforeEscape->Clicks(), 2);
  EXPECT_FALSE(beforeEscape->BeforeLastEscape().has_value());
}

TEST(InputLog, AssignRefusesMarksThatAreNoPressesInOrder) {
  const std::vector<LoggedInput> entries = {{AtMs(1), KeyTyped("1")},
                                            {AtMs(2), LeftButton(true)},
                                            {AtMs(3), LeftButton(false)},
                                            {AtMs(4), LeftButton(true)}};
  struct Case {
    const char* name;
    std::vector<size_t> marks;
    bool taken;
  };
  const Case cases[] = {
      {"none", {}, true},           {"both presses", {1, 3}, true},  {"a key", {0}, false},
      {"a release", {2}, false},    {"out of order", {3, 1}, false}, {"twice", {1, 1}, false},
      {"past the end", {9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputLog log;
    EXPECT_EQ(log.Assign(entries, c.marks), c.taken);
    EXPECT_EQ(log.Clicks(), c.taken ? static_cast<int>(c.marks.size()) : 0);
  }
  InputLog log;
  EXPECT_FALSE(log.Assign({{AtMs(5), KeyTyped("1")}, {AtMs(4), KeyTyped("0")}}, {}));
}

// Every cut of a game, in both modes, with a click pressed while the last
// one's run still turns, played again, is the headless run of that input.
TEST(LogReplay, LeavesTheGameAsTheHeadlessRunOfTheSameInput) {
  const std::vector<Click> clicks = {
      {3, 2, 1500}, {7, 7, 3000}, {1, 4, 3100}, {10, 0, 5000}, {5, 5, 7000}};
  for (const char mode : {'1', '0'}) {
    const InputLog game = GameLog(mode, clicks);
    for (int kept = 0; kept <= game.Clicks(); ++kept) {
      SCOPED_TRACE(std::string("mode ") + mode + ", clicks kept " + std::to_string(kept));
      const InputLog cut = game.Prefix(kept);
      const Seen replayed = Replayed(cut);
      EXPECT_TRUE(replayed == Headless(cut));
      EXPECT_LE(replayed.clicks, kept);
    }
  }
}

}  // namespace
