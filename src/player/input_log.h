// The input of the game in play, as the machine got it, and the game played
// again from it.
//
// The emulated PC is deterministic: the same clock and the same input at the
// same moments give the same game. So an earlier moment of a game is reached
// by playing its input, cut where wanted, on a fresh machine started at the
// same clock. The log holds every key, pointer move and button handed to the
// machine, stamped with its elapsed timer clocks, and marks the press of each
// click the game counted; the cut that takes back clicks falls just before
// the press of the first click taken back, so the pointer stands where that
// click was made.
//
// LogReplay plays a log on virtual time by the rules of the headless host
// (host/headless/headless_host.h), with the log's own times in place of a
// script's waits: the window hands its input over only at polls that reach
// those times, so the game played again is the game the window played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "player/held_input.h"

namespace player {

struct LoggedInput {
  uint64_t elapsed_pit = 0;
  HeldAction action;
};

class InputLog {
 public:
  void Add(uint64_t elapsed_pit, const HeldAction& action);
  // The game has counted a click: its press is the last press of the
  // button logged.
  void MarkClick();

  std::span<const LoggedInput> Entries() const { return entries_; }
  int Clicks() const { return static_cast<int>(marks_.size()); }
  // Where each counted click's press stands among the entries.
  std::span<const size_t> Marks() const { return marks_; }

  // The log cut just before the press of click `clicks + 1`: the game with
  // its first `clicks` clicks (all of it when it has no more).
  InputLog Prefix(int clicks) const;
  // The log cut just before its last Escape: the game as it was before it
  // was ended with that key; none when it has no Escape.
  std::optional<InputLog> BeforeLastEscape() const;

  // For a log read back from a file: the entries and marks as they were
  // kept; false (and the log unchanged) when the marks are not presses of
  // the button, in order.
  bool Assign(std::vector<LoggedInput> entries, std::vector<size_t> marks);

  bool operator==(const InputLog&) const;

 private:
  std::vector<LoggedInput> entries_;
  std::vector<size_t> marks_;
};

bool operator==(const HeldAction& a, const HeldAction& b);
inline bool operator==(const LoggedInput& a, const LoggedInput& b) {
  return a.elapsed_pit == b.elapsed_pit && a.action == b.action;
}

// A log played on a fresh machine, poll by poll, with no frame composed:
// call Feed at every poll of the machine until it returns false.
class LogReplay {
 public:
  explicit LogReplay(std::vector<LoggedInput> entries) : entries_(std::move(entries)) {}

  // Moves time on and hands the machine what is due at this poll, as the
  // headless host would. True while the replay goes on; false from the
  // first poll at which the log is played out and the game waits idle for
  // input: the picture is then what a headless run of the log shows after
  // a settle, and the front end takes over at that poll.
  bool Feed(pc::Machine& machine, pc::PollKind kind, bool idle);

  bool Done() const { return done_; }

 private:
  std::vector<LoggedInput> entries_;
  size_t next_ = 0;
  bool done_ = false;
};

// Hands one logged action to the machine.
void Apply(pc::Machine& machine, const HeldAction& action);

}  // namespace player
