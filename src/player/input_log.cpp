/*
 * Records a game's input as timed entries with the indices of the presses that counted as clicks,
 * cuts it at a click or an Escape, and plays it back. Prefix and BeforeLastEscape copy the front
 * part and leave the log itself alone. LogReplay::Feed moves the machine's clock from poll to poll
 * and hands over each entry through Apply once its time is reached.
 */
#include "player/input_log.h"

#include <algorithm>

#include "pc/bios_clock.h"

namespace player {

namespace {

// A busy poll for input costs a millisecond, as in the headless host.
constexpr uint64_t kInputPollStep_pit = pc::kPitClocksPerSecond / 1000;

bool IsButtonPress(const HeldAction& action) {
  return action.kind == HeldAction::Kind::kButton && action.down;
}

bool IsEscape(const HeldAction& action) {
  return action.kind == HeldAction::Kind::kKey && action.stroke.character == 27;
}

}  // namespace

// Only the fields of the action's own kind count: two moves to the same place are equal whatever
// their key or button fields hold.
bool operator==(const HeldAction& a, const HeldAction& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case HeldAction::Kind::kKey:
      return a.stroke == b.stroke && a.entersBuffer == b.entersBuffer &&
             a.scriptName == b.scriptName;
    case HeldAction::Kind::kMove:
      return a.x_units == b.x_units && a.y_units == b.y_units;
    case HeldAction::Kind::kButton:
      return a.buttonBit == b.buttonBit && a.down == b.down;
  }
  return false;
}

// Times must not go backwards from entry to entry: they are taken unchecked here, but Assign
// refuses a list in which they do.
void InputLog::Add(uint64_t elapsed_pit, const HeldAction& action) {
  entries_.push_back({elapsed_pit, action});
}

void InputLog::MarkClick() {
  const auto press = std::find_if(entries_.rbegin(), entries_.rend(),
                                  [](const LoggedInput& e) { return IsButtonPress(e.action); });
  if (press == entries_.rend()) return;
  // From reverse distance to forward index: with 5 entries and the press at index 3, the distance
  // is 4 and the result 3.
  const size_t at = static_cast<size_t>(entries_.rend() - press) - 1;
  // One press is one click: a count the game makes without a new press
  // (none can come) marks nothing twice.
  if (!marks_.empty() && marks_.back() >= at) return;
  marks_.push_back(at);
}

InputLog InputLog::Prefix(int clicks) const {
  InputLog cut;
  const size_t kept = clicks < 0 ? 0 : static_cast<size_t>(clicks);
  if (kept >= marks_.size()) return *this;
  // With marks 2, 7 and 11, keeping one click cuts at index 7: entries 0 to 6 stay, and mark 2
  // with them.
  const size_t end = marks_[kept];
  cut.entries_.assign(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(end));
  cut.marks_.assign(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(kept));
  return cut;
}

std::optional<InputLog> InputLog::BeforeLastEscape() const {
  const auto escape = std::find_if(entries_.rbegin(), entries_.rend(),
                                   [](const LoggedInput& e) { return IsEscape(e.action); });
  if (escape == entries_.rend()) return std::nullopt;
  const size_t end = static_cast<size_t>(entries_.rend() - escape) - 1;
  InputLog cut;
  cut.entries_.assign(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(end));
  for (const size_t mark : marks_) {
    if (mark < end) cut.marks_.push_back(mark);
  }
  return cut;
}

bool InputLog::Assign(std::vector<LoggedInput> entries, std::vector<size_t> marks) {
  // All checks come before the first move, so a refusal changes nothing. Marks must rise strictly,
  // since Prefix counts on the marks before its cut pointing into the entries it keeps.
  for (size_t i = 0; i < marks.size(); ++i) {
    if (marks[i] >= entries.size() || !IsButtonPress(entries[marks[i]].action)) return false;
    if (i > 0 && marks[i] <= marks[i - 1]) return false;
  }
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].elapsed_pit < entries[i - 1].elapsed_pit) return false;
  }
  entries_ = std::move(entries);
  marks_ = std::move(marks);
  return true;
}

bool InputLog::operator==(const InputLog& other) const {
  return entries_ == other.entries_ && marks_ == other.marks_;
}

void Apply(pc::Machine& machine, const HeldAction& action) {
  switch (action.kind) {
    case HeldAction::Kind::kKey:
      machine.PressKey(action.stroke, action.entersBuffer);
      break;
    case HeldAction::Kind::kMove:
      machine.MovePointer(action.x_units, action.y_units);
      break;
    case HeldAction::Kind::kButton:
      machine.SetButton(action.buttonBit, action.down);
      break;
  }
}

bool LogReplay::Feed(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (done_) return false;
  bool advanced = false;
  const auto now = [&machine] { return machine.Clock().Elapsed(); };
  // Time moves once a poll, as far as the poll allows: an idle one
  // straight to the target, a clock poll to its tick at most, a busy input
  // poll by a millisecond at most.
  const auto advanceTowards = [&](std::optional<uint64_t> target) {
    if (advanced) return;
    uint64_t step = 0;
    if (target) {
      if (now() >= *target) return;
      step = *target - now();
    } else {
      step = ~uint64_t{0};
    }
    // Only an idle poll with an entry ahead may jump the whole gap. Without a target the step
    // starts at the largest 64-bit value, so the limit here decides.
    if (!idle || !target) {
      step = std::min(step, kind == pc::PollKind::kClock ? machine.Clock().PitClocksUntilNextTick()
                                                         : kInputPollStep_pit);
    }
    machine.AdvanceTime(step);
    advanced = true;
  };
  while (next_ < entries_.size()) {
    const LoggedInput& entry = entries_[next_];
    advanceTowards(entry.elapsed_pit);
    // Still too early: the entry stays next for a later poll. Entries already due go in together
    // at one poll.
    if (now() < entry.elapsed_pit) return true;
    Apply(machine, entry.action);
    ++next_;
  }
  // Played out: on until the game waits for the player.
  if (kind == pc::PollKind::kInput && idle && !advanced) {
    done_ = true;
    return false;
  }
  // No input is left, but a game that is busy or waiting on the clock still needs time to pass. If
  // time has already moved at this poll, this does nothing.
  advanceTowards(std::nullopt);
  return true;
}

}  // namespace player
