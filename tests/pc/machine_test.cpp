// When the machine calls a poll idle: only once the program has nothing left
// to do, so that a host may sleep there without changing what it does.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the program (or the host, at the poll before) does, then the poll.
enum class Step {
  kKeyPoll,      // an input poll that reads one key, as ReadKey does
  kPeekPoll,     // an input poll that takes nothing (a mouse read, a wait for a press)
  kClockPoll,    // a poll of the tick count
  kDraw,         // the program draws
  kTwoKeys,      // the host delivers two keys at the next poll
  kPointerMove,  // the host moves the pointer at the next poll
};

class RecordingHost : public pc::Host {
 public:
  void OnPoll(pc::Machine& machine, pc::PollKind, bool idle) override {
    idles.push_back(idle);
    for (; keysToDeliver > 0; --keysToDeliver) machine.PressKey({'a', 0x1E}, true);
    if (moveTo >= 0) machine.MovePointer(moveTo, 50);
    moveTo = -1;
  }
  std::vector<bool> idles;
  int keysToDeliver = 0;
  int moveTo = -1;
};

// The idle answers of the polls, as a string of 'i' (idle) and '.' (not).
std::string IdleAnswers(const std::vector<Step>& steps) {
  pc::Machine machine;
  RecordingHost host;
  machine.SetHost(&host);
  int moves = 0;
  for (const Step step : steps) {
    switch (step) {
      case Step::kKeyPoll:
        machine.Poll(pc::PollKind::kInput);
        machine.Keys().Read();
        break;
      case Step::kPeekPoll:
        machine.Poll(pc::PollKind::kInput);
        break;
      case Step::kClockPoll:
        machine.Poll(pc::PollKind::kClock);
        break;
      case Step::kDraw:
        machine.Video().SetPixel(1, 1, 4);
        break;
      case Step::kTwoKeys:
        host.keysToDeliver = 2;
        break;
      case Step::kPointerMove:
        host.moveTo = 100 + 2 * ++moves;
        break;
    }
  }
  std::string answers;
  for (const bool idle : host.idles) answers += idle ? 'i' : '.';
  return answers;
}

struct IdleCase {
  const char* name;
  std::vector<Step> steps;
  const char* idles;
};

TEST(MachineIdle, OnlyWhenNothingIsLeftForTheProgram) {
  using S = Step;
  const IdleCase cases[] = {
      // A loop that only reads keys: idle from its third quiet poll.
      {"key loop", {S::kKeyPoll, S::kKeyPoll, S::kKeyPoll, S::kKeyPoll}, "..ii"},
      // The main loop's pass: a key read and a mouse read.
      {"main loop", {S::kKeyPoll, S::kPeekPoll, S::kKeyPoll, S::kPeekPoll, S::kKeyPoll}, "..iii"},
      // Two keys delivered at once: each is read in a pass of its own before
      // the loop is idle again.
      {"keys typed together",
       {S::kKeyPoll, S::kPeekPoll, S::kKeyPoll, S::kTwoKeys, S::kPeekPoll, S::kKeyPoll,
        S::kPeekPoll, S::kKeyPoll, S::kPeekPoll, S::kKeyPoll, S::kPeekPoll},
       "..ii.....i"},
      // A second look straight after the first, then the program draws on
      // its own: the second look is not idle (the celebration's start).
      {"look twice then act",
       {S::kClockPoll, S::kKeyPoll, S::kKeyPoll, S::kDraw, S::kClockPoll},
       "...."},
      // Keys nobody reads (a wait for a fresh press) do not keep it busy.
      {"keys passed over",
       {S::kTwoKeys, S::kPeekPoll, S::kPeekPoll, S::kPeekPoll, S::kPeekPoll},
       "...i"},
      // A clock poll between input polls breaks the run.
      {"clock poll between",
       {S::kPeekPoll, S::kPeekPoll, S::kClockPoll, S::kPeekPoll, S::kPeekPoll, S::kPeekPoll},
       ".....i"},
      // A pointer move, even with the pointer hidden, is news to a mouse read.
      {"hidden pointer moved",
       {S::kPeekPoll, S::kPeekPoll, S::kPeekPoll, S::kPointerMove, S::kPeekPoll, S::kPeekPoll,
        S::kPeekPoll, S::kPeekPoll},
       "..ii..i"},
  };
  for (const IdleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IdleAnswers(c.steps), c.idles);
  }
}

}  // namespace
