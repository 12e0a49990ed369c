// A window's recording replays headless to the same end however late the
// window wakes: a host that steps the machine's time by the replayable rules
// of host/common/real_time.h, its events coming at real times and its sleeps
// ending late by chance, is recorded, and the recording is replayed on the
// headless host. Clicks come around the end of a flip, where a click seen a
// poll too early or too late is swallowed in one run and counted in the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/common/real_time.h"
#include "host/common/script.h"
#include "host/common/script_recorder.h"
#include "host/headless/headless_host.h"
#include "pc/key_codes.h"

namespace host {
namespace {

constexpr uint64_t kPitPerMs = pc::kPitClocksPerSecond / 1000;
constexpr uint32_t kClock_cs = 9u * 60u * 60u * 100u;

struct Input {
  double at_ms;  // when it reaches the window, in real time since the start
  enum Kind { kKey, kClick } kind;
  std::string key;
  int x = 0;
  int y = 0;
  uint16_t button = pc::kLeftButton;
};

struct GameResult {
  int status = -1;
  int16_t clicks = 0;
  int16_t flips = 0;
  bool operator==(const GameResult&) const = default;
};

// Ends a run whose inputs have all been used while the program still waits.
struct InputsUsedUp {};

// The window's time rules with a real clock that the test moves: every
// sleep ends up to `lateness` later than it should.
class SimulatedWindow : public pc::Host {
 public:
  SimulatedWindow(std::vector<Input> inputs, std::ostream& recording, unsigned seed,
                  double lateness_ms)
      : inputs_(std::move(inputs)), recorder_(recording), random_(seed), late_(0, lateness_ms) {}

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    const uint64_t elapsed = machine.Clock().Elapsed();
    const double arrival = next_ < inputs_.size() ? inputs_[next_].at_ms * kPitPerMs : 1e18;
    if (kind == pc::PollKind::kClock) {
      const double tickDue = double(elapsed + machine.Clock().PitClocksUntilNextTick());
      Sleep(std::min(tickDue, arrival));
    } else if (idle) {
      if (next_ == inputs_.size()) throw InputsUsedUp{};
      Sleep(arrival);
    }
    real_ += 0.005 * kPitPerMs;  // the poll's own cost
    const bool waiting = next_ < inputs_.size() && inputs_[next_].at_ms * kPitPerMs <= real_;
    const TimeStep step = StepAtPoll(kind, idle, elapsed, machine.Clock().PitClocksUntilNextTick(),
                                     uint64_t(real_), waiting);
    if (step.elapsed_pit > elapsed) machine.AdvanceTime(step.elapsed_pit - elapsed);
    if (!step.deliver) return;
    while (next_ < inputs_.size() && inputs_[next_].at_ms * kPitPerMs <= real_) {
      Deliver(machine, inputs_[next_++]);
    }
  }

 private:
  void Sleep(double until_pit) {
    if (until_pit > real_) real_ = until_pit;
    real_ += late_(random_) * kPitPerMs;
  }

  void Deliver(pc::Machine& machine, const Input& input) {
    const uint64_t now = machine.Clock().Elapsed();
    if (input.kind == Input::kKey) {
      const auto key =
          input.key.size() == 1 ? pc::KeyForCharacter(input.key[0]) : pc::KeyForName(input.key);
      machine.PressKey(key->stroke, key->entersBuffer);
      recorder_.Key(now, input.key);
      return;
    }
    const int x = input.x * pc::kMouseUnitsPerPixelX;
    machine.MovePointer(x, input.y);
    recorder_.Move(now, x, input.y);
    // A synthetic click: press and release in one batch, the press latched.
    machine.SetButton(input.button, true);
    recorder_.Button(now, input.button, true, x, input.y);
    machine.SetButton(input.button, false);
    recorder_.Button(now, input.button, false, x, input.y);
  }

  std::vector<Input> inputs_;
  size_t next_ = 0;
  ScriptRecorder recorder_;
  double real_ = 0;
  std::mt19937 random_;
  std::uniform_real_distribution<double> late_;
};

GameResult Play(pc::Machine& machine) {
  game::Game game(machine);
  GameResult result;
  try {
    result.status = game.Main();
  } catch (const InputsUsedUp&) {
  } catch (const ScriptEnded&) {
  }
  result.clicks = game.ClickCount;
  result.flips = game.FlipCount;
  return result;
}

TEST(ReplayTime, RecordingsReplayToTheSameEndHoweverLateTheWindowWakes) {
  // Other checkouts may run the same test at the same time.
  const std::string path =
      testing::TempDir() + "replay_time_test_" + std::to_string(getpid()) + ".script";
  int swallowed = 0;
  int counted = 0;
  for (int step = 0; step < 260; ++step) {
    // The third click comes from before the end of the second click's flip
    // (which ends two ticks after the tick that follows the click) to after
    // it, a quarter of a millisecond at a time.
    const double third_ms = 2050 + step * 0.25;
    const std::vector<Input> inputs = {
        {700, Input::kKey, "1"},
        {1500, Input::kClick, "", 85, 65},
        {2000, Input::kClick, "", 160, 185},
        {third_ms, Input::kClick, "", 40, 110, pc::kRightButton},
        {third_ms + 0.5, Input::kKey, "x"},
        {3500, Input::kKey, "Escape"},
        {4000, Input::kKey, "a"},
    };
    std::ostringstream recording;
    pc::Machine window(pc::MachineOptions{true, true, kClock_cs});
    SimulatedWindow host(inputs, recording, unsigned(step), 3.0);
    window.SetHost(&host);
    const GameResult inWindow = Play(window);
    ASSERT_EQ(inWindow.status, 0) << "step " << step;
    (inWindow.clicks == 2 ? swallowed : counted)++;

    {
      std::ofstream file(path);
      file << recording.str();
    }
    ScriptReader script(path);
    pc::Machine replay(pc::MachineOptions{true, true, kClock_cs});
    HeadlessHost headless(script);
    replay.SetHost(&headless);
    const GameResult replayed = Play(replay);
    EXPECT_EQ(replayed, inWindow) << "step " << step << ", the third click at " << third_ms
                                  << " ms; the window counted " << inWindow.clicks
                                  << " clicks, the replay " << replayed.clicks << "\n"
                                  << recording.str();
  }
  // The sweep crosses the end of the flip: both outcomes occur.
  EXPECT_GT(swallowed, 0);
  EXPECT_GT(counted, 0);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace host
