/*
 * Measures how long the player's input waits for its answer and writes a line to standard error
 * for each event when enabled. One call stores a moment on the steady clock, and a later one
 * prints the time since. Screen generations tie a press to its frame: the answer is the first
 * frame whose generation differs from the one noted at the press. RebuildAsked, Dealt and
 * NewGameAsked must come before Rebuilt, ParKnown and NewGameShown, which measure from them.
 * Several events also set stillAwaited_, which TellStill clears once the machine is idle on the
 * frame shown.
 */
#include "host/common/latency_trace.h"

#include <cstdio>
#include <ctime>

namespace host {

namespace {

double Milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

// Called for each new machine, but firstShown_, strip_ and replayEnded_ are left alone: the first
// frame and the end of a replay are told once in the life of the trace.
void LatencyTrace::Started() {
  start_ = SteadyClock::now();
  // A press or a click of the machine before has no answer on this one.
  pending_ = false;
  busy_ = false;
  idle_ = false;
  stillAwaited_ = false;
}

void LatencyTrace::InputHandled(const char* what, uint32_t queued_ms, uint64_t generation) {
  // While a press waits for its frame, later ones are not timed, so the figure runs from the
  // earliest.
  if (!enabled_ || pending_) return;
  pending_ = true;
  what_ = what;
  handled_ = SteadyClock::now();
  queued_ms_ = queued_ms;
  generation_ = generation;
}

void LatencyTrace::ClickDelivered(uint32_t tickCount) {
  if (!enabled_) return;
  busy_ = true;
  clickAt_ = SteadyClock::now();
  clickTicks_ = tickCount;
}

void LatencyTrace::Presented(uint64_t generation) {
  if (!enabled_) return;
  const auto now = SteadyClock::now();
  if (!firstShown_) {
    firstShown_ = true;
    timespec real{};
    // The real time is only printed, to match against other logs; intervals use the steady clock,
    // which does not jump when the system time is set.
    clock_gettime(CLOCK_REALTIME, &real);
    std::fprintf(stderr, "trace: first frame at %lld.%09ld (%.3f ms after the machine started)\n",
                 static_cast<long long>(real.tv_sec), real.tv_nsec, Milliseconds(now - start_));
    stillAwaited_ = true;
  }
  // A press handled at generation 7 stays pending through another present of 7 and is answered by
  // a present of 8.
  if (pending_ && generation != generation_) {
    pending_ = false;
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    std::fprintf(stderr,
                 "trace: %s -> first changed frame presented in %.3f ms (queued %u ms) "
                 "at %lld.%09ld\n",
                 what_, Milliseconds(now - handled_), queued_ms_,
                 static_cast<long long>(real.tv_sec), real.tv_nsec);
    stillAwaited_ = true;
  }
  shownGeneration_ = generation;
  TellStill();
}

void LatencyTrace::Polled(uint32_t tickCount, uint64_t generation, bool idle, bool nothingHeld) {
  if (!enabled_) return;
  // Stored before the return below, so that a busy poll also takes back an earlier idle one.
  idle_ = idle && nothingHeld;
  idleGeneration_ = generation;
  if (!idle) return;
  if (busy_) {
    busy_ = false;
    // The tick difference is unsigned and stays right when the counter wraps: from 4294967290 to 4
    // gives 10.
    std::fprintf(stderr, "trace: click busy for %.3f ms, %u ticks\n",
                 Milliseconds(SteadyClock::now() - clickAt_), tickCount - clickTicks_);
    stillAwaited_ = true;
  }
  TellStill();
}

// Called after presents and after idle polls, since either can be the last condition to come true.
// Clearing the flag keeps it to one line for each wait.
void LatencyTrace::TellStill() {
  // The frame shown is the screen the game is idle on: nothing of the
  // game's is left to come until the player does something.
  if (!stillAwaited_ || !idle_ || idleGeneration_ != shownGeneration_) return;
  stillAwaited_ = false;
  std::fprintf(stderr, "trace: still frame %llu shown\n",
               static_cast<unsigned long long>(shownGeneration_));
}

// Dropping idle_ keeps a frame presented before the next poll from being told still on the
// strength of an old poll.
void LatencyTrace::StillAfterNextPoll() {
  stillAwaited_ = true;
  idle_ = false;
}

void LatencyTrace::StripShown(const std::string& first, const std::string& second) {
  std::string strip = first + " | " + second;
  // The text comes with every frame; only a change from the last one told is printed.
  if (!enabled_ || strip == strip_) return;
  strip_ = std::move(strip);
  std::fprintf(stderr, "trace: strip shows %s\n", strip_.c_str());
  stillAwaited_ = true;
}

void LatencyTrace::PointerStepped(int column, int row) {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: pointer stepped to column %d row %d\n", column, row);
  // The step is held for the game: still once the game has it.
  StillAfterNextPoll();
}

void LatencyTrace::ReplayFed(bool ended) {
  // The end is reported again at later polls, so replayEnded_ lets the line out once.
  if (!enabled_ || !ended || replayEnded_) return;
  replayEnded_ = true;
  std::fprintf(stderr, "trace: replay ended\n");
  // The script may end on a wait: the game can be idle on the frame shown.
  stillAwaited_ = true;
  TellStill();
}

void LatencyTrace::NoticeShown() {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: closing notice shown, waiting for a key\n");
}

void LatencyTrace::PictureSaved(const std::string& path) {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: picture saved to %s\n", path.c_str());
}

void LatencyTrace::RebuildAsked() { rebuildAt_ = SteadyClock::now(); }

void LatencyTrace::Rebuilt(int clicks) {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: rebuilt to %d clicks in %.3f ms\n", clicks,
               Milliseconds(SteadyClock::now() - rebuildAt_));
  // The last idle poll may date from before the rebuild, so a new one is needed.
  StillAfterNextPoll();
}

void LatencyTrace::Dealt() { dealtAt_ = SteadyClock::now(); }

void LatencyTrace::ParKnown(int par) {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: par %d known %.3f ms after the deal\n", par,
               std::chrono::duration<double, std::milli>(SteadyClock::now() - dealtAt_).count());
}

void LatencyTrace::HintShown(int column, int row, int presses) {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: hint column %d row %d for %d presses\n", column, row, presses);
  // The pointer goes to the hinted cell: still once the game has it.
  StillAfterNextPoll();
}

void LatencyTrace::NewGameAsked(uint32_t queued_ms) {
  if (!enabled_) return;
  newGameAt_ = SteadyClock::now();
  newGameQueued_ms_ = queued_ms;
}

// The queued time is not part of the measured one: 3 ms queued and 12 ms measured make 15 ms from
// the key's event to the frame.
void LatencyTrace::NewGameShown(const std::string& clock, const char* what) {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: new game -> %s of clock %s presented in %.3f ms (queued %u ms)\n",
               what, clock.c_str(), Milliseconds(SteadyClock::now() - newGameAt_),
               newGameQueued_ms_);
  stillAwaited_ = true;
  TellStill();
}

}  // namespace host
