#include "host/common/script_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "pc/mouse_driver.h"

namespace host {
namespace {

using pc::PollKind;

constexpr uint64_t kTick = pc::kPitClocksPerTick;
constexpr uint64_t Ms(uint64_t ms) { return ms * pc::kPitClocksPerSecond / 1000; }
// A machine started at noon is part of the way through its first tick.
const uint64_t kFirstTick = pc::Machine().Clock().PitClocksUntilNextTick();

// Where the test's host moves the time at a poll: to what the player
// allows, or to a time of its own short of it.
constexpr uint64_t kToHold = ~uint64_t{0};

struct Poll {
  PollKind kind;
  bool idle;
  uint64_t moveTo;
  // The program draws before this poll.
  bool draws;
  std::optional<uint64_t> hold;
  // After the poll: the keys in the buffer, the buttons the driver reports
  // (read, so a press is reported once), what the script wrote and when,
  // and whether the script has ended.
  std::string seen;
};

struct Case {
  const char* name;
  std::vector<std::string> script;
  std::vector<Poll> polls;
};

constexpr PollKind kInput = PollKind::kInput;
constexpr PollKind kClock = PollKind::kClock;

uint16_t ReadButtons(pc::Machine& machine) {
  pc::MouseRegisters registers;
  registers.ax = pc::mouse_service::kReadPositionAndButtons;
  machine.Mouse().Int33(registers);
  return registers.bx;
}

// Plays the case's polls as a host would: StartPoll, time moved, EndPoll.
void Play(const Case& c) {
  std::vector<ScriptCommand> commands;
  for (size_t i = 0; i < c.script.size(); ++i) {
    if (auto command = ParseScriptLine(c.script[i], static_cast<int>(i + 1))) {
      commands.push_back(*command);
    }
  }
  size_t next = 0;
  std::string written;
  ScriptPlayer player(
      [&]() -> std::optional<ScriptCommand> {
        if (next == commands.size()) return std::nullopt;
        return commands[next++];
      },
      [&](const ScriptCommand& command, const pc::Machine& machine) {
        written += (command.kind == ScriptCommand::Kind::kShot ? " shot " : " text ") +
                   command.path + "@" + std::to_string(machine.Clock().Elapsed());
      });
  pc::Machine machine;
  uint8_t colour = 0;
  for (size_t i = 0; i < c.polls.size(); ++i) {
    const Poll& poll = c.polls[i];
    SCOPED_TRACE("poll " + std::to_string(i + 1));
    if (poll.draws) machine.Video().FillAll(++colour);
    written.clear();
    const std::optional<uint64_t> hold = player.StartPoll(machine, poll.kind, poll.idle);
    EXPECT_EQ(hold, poll.hold);
    const uint64_t target = poll.moveTo == kToHold ? hold.value_or(0) : poll.moveTo;
    const uint64_t now = machine.Clock().Elapsed();
    if (target > now) machine.AdvanceTime(target - now);
    player.EndPoll(machine, poll.idle);
    const std::string seen = "keys " + std::to_string(machine.Keys().Count()) + " buttons " +
                             std::to_string(ReadButtons(machine)) + written +
                             (player.Ended() ? " ended" : "");
    EXPECT_EQ(seen, poll.seen);
  }
}

TEST(ScriptPlayer, StepsThroughEveryCommandPollByPoll) {
  const Case cases[] = {
      {"a wait ends its length after it began; what follows goes in at that poll, and the next "
       "wait lets time pass from the next poll",
       {"wait 100", "key a", "wait 50", "key b"},
       {{kInput, true, kToHold, false, Ms(100), "keys 1 buttons 0"},
        {kInput, true, kToHold, false, Ms(150), "keys 2 buttons 0 ended"},
        {kInput, true, kToHold, false, std::nullopt, "keys 2 buttons 0 ended"}}},
      {"a wait holds the time where it ends, however far the host moves it short of there",
       {"wait 100", "key a"},
       {{kInput, false, Ms(1), false, Ms(100), "keys 0 buttons 0"},
        {kClock, false, kTick, false, Ms(100), "keys 0 buttons 0"},
        {kInput, true, kToHold, false, Ms(100), "keys 1 buttons 0 ended"}}},
      {"ticks count whole ticks, and a wait of nothing ends where it begins",
       {"ticks 2", "key a", "wait 0", "key b", "ticks 1"},
       {{kClock, false, kTick, false, 2 * kTick, "keys 0 buttons 0"},
        {kClock, false, kToHold, false, 2 * kTick, "keys 2 buttons 0"},
        {kClock, false, kToHold, false, 3 * kTick, "keys 2 buttons 0 ended"}}},
      {"a click presses where it points and releases one tick later",
       {"click 10 20", "key a"},
       {{kInput, false, Ms(1), false, kTick, "keys 0 buttons 1"},
        {kInput, true, kToHold, false, kTick, "keys 1 buttons 0 ended"}}},
      {"a shot and a text dump are written at the time they are due",
       {"shot a.png", "wait 10", "text b.txt", "wait 5"},
       {{kInput, true, kToHold, false, Ms(10),
         "keys 0 buttons 0 shot a.png@0 text b.txt@" + std::to_string(Ms(10))},
        {kInput, true, kToHold, false, Ms(15), "keys 0 buttons 0 ended"}}},
      {"a script with no commands has ended at the first poll",
       {"# nothing but a comment"},
       {{kClock, false, kToHold, false, std::nullopt, "keys 0 buttons 0 ended"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c);
  }
}

TEST(ScriptPlayer, SettlesAtAnIdlePollAfterTwoStillTicks) {
  const Case cases[] = {
      {"an idle poll goes straight to the end of two still ticks, and settles there",
       {"settle", "key a"},
       {{kInput, true, kToHold, false, 2 * kTick, "keys 1 buttons 0 ended"}}},
      // Keys waiting in the buffer are work the program has yet to do,
      // though they change no pixel: only the machine's idle verdict says
      // it has none left.
      {"a quiet poll for input that the machine does not call idle is not settled",
       {"settle", "key a"},
       {{kInput, false, kToHold, false, 2 * kTick, "keys 0 buttons 0"},
        {kInput, false, kToHold, false, 2 * kTick, "keys 0 buttons 0"},
        {kInput, true, kToHold, false, std::nullopt, "keys 1 buttons 0 ended"}}},
      {"a change on the screen starts the two still ticks again",
       {"settle", "key a"},
       {{kInput, true, kTick, false, 2 * kTick, "keys 0 buttons 0"},
        {kInput, true, kToHold, true, 3 * kTick, "keys 1 buttons 0 ended"}}},
      // A poll of the clock is never a settled moment: the program waits
      // for time to pass, so time must move on, past the two still ticks.
      {"at a poll of the clock a settle lets time go on to the next tick",
       {"settle", "key a"},
       {{kClock, false, kToHold, false, kFirstTick, "keys 0 buttons 0"},
        {kClock, false, kToHold, false, kFirstTick + kTick, "keys 0 buttons 0"},
        {kClock, false, kToHold, false, kFirstTick + 2 * kTick, "keys 0 buttons 0"},
        {kInput, true, kToHold, false, std::nullopt, "keys 1 buttons 0 ended"}}},
      {"what follows a settle reached before time moves may let time pass at the same poll",
       {"wait 10", "settle", "wait 20", "key a"},
       {{kInput, true, kToHold, false, Ms(10), "keys 0 buttons 0"},
        {kInput, false, kToHold, false, Ms(10) + 2 * kTick, "keys 0 buttons 0"},
        {kInput, true, kToHold, false, Ms(30) + 2 * kTick, "keys 1 buttons 0 ended"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c);
  }
}

// A program that only ever waits on the clock never settles: at 600 s of
// emulated time the settle is a script error that names its line, and not
// a tick before.
TEST(ScriptPlayer, ASettleThatNeverComesIsAScriptErrorAt600Seconds) {
  std::optional<ScriptCommand> settle = ParseScriptLine("settle", 3);
  ScriptPlayer player([&settle] { return std::exchange(settle, std::nullopt); });
  pc::Machine machine;
  try {
    for (;;) {
      const std::optional<uint64_t> hold = player.StartPoll(machine, kClock, false);
      ASSERT_TRUE(hold.has_value());
      ASSERT_LE(*hold, kSettleLimit_pit);
      machine.AdvanceTime(*hold - machine.Clock().Elapsed());
      player.EndPoll(machine, false);
    }
  } catch (const ScriptError& error) {
    EXPECT_STREQ(error.what(), "script line 3: settle: the program did not settle within 600 s");
    EXPECT_EQ(machine.Clock().Elapsed(), kSettleLimit_pit);
  }
}

}  // namespace
}  // namespace host
