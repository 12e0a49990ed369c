/*
 * Measures delays in the window and prints them to standard error. One call stores a starting time
 * and a later one prints the time since: InputHandled before Presented, ClickDelivered before
 * IdlePoll, Dealt before ParKnown, NewGameAsked before NewGameShown. Flags let the first two pairs
 * report once per measurement; the other two print whenever they are called, so their starting
 * call must come first. Nothing is printed unless tracing is enabled.
 */
#include "host/sdl/latency_trace.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace host {

namespace {

double Milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

void LatencyTrace::Started() {
  start_ = SteadyClock::now();
  // A press or a click of the machine before has no answer on this one.
  pending_ = false;
  busy_ = false;
}

// While one press awaits its frame, further ones are ignored, so the time runs from the earliest
// unanswered press. The pointer what is kept, not the text, and must stay valid until Presented
// prints it.
void LatencyTrace::InputHandled(const char* what, uint32_t eventTimestamp_ms, uint64_t generation) {
  if (!enabled_ || pending_) return;
  pending_ = true;
  what_ = what;
  handled_ = SteadyClock::now();
  // Time the event waited before being handled: stamped at 5012 and handled at 5020, it was queued
  // for 8 ms.
  queued_ms_ = SDL_GetTicks() - eventTimestamp_ms;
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
  // Started does not reset this flag, so a later machine gets no first-frame line.
  if (!firstShown_) {
    firstShown_ = true;
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    std::fprintf(stderr, "trace: first frame at %lld.%09ld (%.3f ms after the machine started)\n",
                 static_cast<long long>(real.tv_sec), real.tv_nsec, Milliseconds(now - start_));
  }
  // A frame of the same generation shows nothing new and leaves the press pending: handled at
  // generation 7, it is answered by the first present at another, such as 8.
  if (pending_ && generation != generation_) {
    pending_ = false;
    timespec real{};
    clock_gettime(CLOCK_REALTIME, &real);
    std::fprintf(stderr,
                 "trace: %s -> first changed frame presented in %.3f ms (queued %u ms) "
                 "at %lld.%09ld\n",
                 what_, Milliseconds(now - handled_), queued_ms_,
                 static_cast<long long>(real.tv_sec), real.tv_nsec);
  }
}

void LatencyTrace::IdlePoll(uint32_t tickCount) {
  if (!enabled_ || !busy_) return;
  busy_ = false;
  // Unsigned subtraction keeps the tick count right if the counter wraps past its 32 bits.
  std::fprintf(stderr, "trace: click busy for %.3f ms, %u ticks\n",
               Milliseconds(SteadyClock::now() - clickAt_), tickCount - clickTicks_);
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
}

void LatencyTrace::NewGameAsked(uint32_t eventTimestamp_ms) {
  if (!enabled_) return;
  newGameAt_ = SteadyClock::now();
  newGameQueued_ms_ = SDL_GetTicks() - eventTimestamp_ms;
}

void LatencyTrace::NewGameShown(const std::string& clock, const char* what) {
  if (!enabled_) return;
  std::fprintf(stderr, "trace: new game -> %s of clock %s presented in %.3f ms (queued %u ms)\n",
               what, clock.c_str(), Milliseconds(SteadyClock::now() - newGameAt_),
               newGameQueued_ms_);
}

}  // namespace host
