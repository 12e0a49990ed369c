// The window's side of the machine: at every poll it moves the emulated
// clock on as host/common/real_time.h says (in step with the real one, and
// replayable), sleeps as host/common/poll_policy.h says,
// hands the player's events to the machine (and to a recording) and shows
// the frames the policy lets through.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/common/poll_policy.h"
#include "host/sdl/key_mapping.h"
#include "host/sdl/latency_trace.h"
#include "host/sdl/script_recorder.h"
#include "host/sdl/sdl_window.h"
#include "pc/machine.h"

namespace host {

// Thrown from a poll when the player closes the window: the run ends there.
struct WindowClosed {};

class WindowHost : public pc::Host {
 public:
  WindowHost(Window& window, ScriptRecorder* recorder, bool trace)
      : window_(window), recorder_(recorder), trace_(trace) {}

  // The moment the emulated clock counts from.
  void Start();

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override;

  // The program has ended on its text screen: it stays in the window until
  // the player presses a key or a button or closes the window.
  void WaitForDismissal(pc::Machine& machine);

 private:
  using SteadyClock = std::chrono::steady_clock;

  std::chrono::nanoseconds SinceStart() const;
  FramePacing Pacing(const pc::Machine& machine) const;
  // Sleeps until an event comes or the moment passes.
  void WaitUntil(std::optional<std::chrono::nanoseconds> wakeAt) const;

  void Present(pc::Machine& machine);
  void AwaitAnswer(const pc::Machine& machine);
  void Handle(pc::Machine& machine, const SDL_Event& event);
  void MovePointer(pc::Machine& machine, int windowX, int windowY);
  void SetButton(pc::Machine& machine, uint16_t bit, bool down);
  void ReleaseButtons(pc::Machine& machine);
  void PressKey(pc::Machine& machine, const WindowKey& key);

  Window& window_;
  ScriptRecorder* recorder_;
  LatencyTrace trace_;
  SteadyClock::time_point start_{};
  std::optional<std::chrono::nanoseconds> lastShown_;
  uint64_t shownGeneration_ = ~uint64_t{0};
  bool repaint_ = true;
  // A press has come and no frame has shown anything drawn since: until one
  // has, frames are shown unpaced.
  bool answerPending_ = false;
  uint64_t answerAfter_ = 0;
  pc::Frame frame_;
  uint16_t buttonsDown_ = 0;
  int pointerX_units_ = pc::kVirtualWidth / 2;
  int pointerY_units_ = pc::kVirtualHeight / 2;
  bool cursorHidden_ = false;
};

}  // namespace host
