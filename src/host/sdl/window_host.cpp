#include "host/sdl/window_host.h"

#include <algorithm>

#include "host/common/real_time.h"

namespace host {

namespace {

using std::chrono::nanoseconds;

bool IsModifier(SDL_Keycode key) {
  return key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL ||
         key == SDLK_LALT || key == SDLK_RALT || key == SDLK_LGUI || key == SDLK_RGUI;
}

bool NeedsRepaint(uint8_t windowEvent) {
  return windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED ||
         windowEvent == SDL_WINDOWEVENT_RESIZED || windowEvent == SDL_WINDOWEVENT_SHOWN;
}

uint16_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return pc::kLeftButton;
    case SDL_BUTTON_RIGHT:
      return pc::kRightButton;
    case SDL_BUTTON_MIDDLE:
      return pc::kMiddleButton;
    default:
      return 0;
  }
}

}  // namespace

void WindowHost::Start() {
  start_ = SteadyClock::now();
  trace_.Started();
}

void WindowHost::OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  if (idle) trace_.IdlePoll(machine.Clock().TickCount());

  const PollPlan plan = PlanPoll(kind, idle, NextTickDue(machine), Pacing(machine));
  if (plan.wait != PollWait::kNone) WaitUntil(plan.wakeAt);
  SDL_PumpEvents();
  const bool eventsWaiting = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
  // The machine's time moves as the headless host would move it, so that a
  // recording replays to the same end (host/common/real_time.h).
  const uint64_t elapsed = machine.Clock().Elapsed();
  const TimeStep step = StepAtPoll(kind, idle, elapsed, machine.Clock().PitClocksUntilNextTick(),
                                   PitClocksIn(SinceStart()), eventsWaiting);
  if (step.elapsed_pit > elapsed) machine.AdvanceTime(step.elapsed_pit - elapsed);
  if (step.deliver) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(machine, event);
  }
  if (ShowFrameNow(Pacing(machine), SinceStart())) Present(machine);
}

void WindowHost::WaitForDismissal(pc::Machine& machine) {
  Present(machine);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return;
      case SDL_KEYDOWN:
        if (IsFullScreenToggle(event.key.keysym.sym, event.key.keysym.mod)) {
          if (event.key.repeat == 0) window_.ToggleFullScreen();
          break;
        }
        // Shift, Ctrl and Alt alone are left for Alt+Enter; a held key's
        // repeats are not a new press.
        if (event.key.repeat == 0 && !IsModifier(event.key.keysym.sym)) return;
        break;
      case SDL_RENDER_DEVICE_RESET:
        window_.ForgetTexture();
        Present(machine);
        break;
      case SDL_RENDER_TARGETS_RESET:
        Present(machine);
        break;
      case SDL_WINDOWEVENT:
        if (NeedsRepaint(event.window.event)) Present(machine);
        break;
      default:
        break;
    }
  }
}

nanoseconds WindowHost::SinceStart() const { return SteadyClock::now() - start_; }

FramePacing WindowHost::Pacing(const pc::Machine& machine) const {
  FramePacing pacing;
  pacing.pending = repaint_ || machine.ScreenGeneration() != shownGeneration_;
  pacing.answerPending = answerPending_;
  pacing.lastShown = lastShown_;
  pacing.interval = window_.FrameInterval();
  return pacing;
}

void WindowHost::WaitUntil(std::optional<nanoseconds> wakeAt) const {
  // The event that ends the sleep stays queued for the time step to see.
  if (!wakeAt) {
    SDL_WaitEvent(nullptr);
    return;
  }
  const auto left = *wakeAt - SinceStart();
  // Rounded up: waking a little late costs nothing, waking early costs a
  // second sleep.
  const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<int64_t>(0, left_ms)));
}

void WindowHost::Present(pc::Machine& machine) {
  machine.ComposeFrame(frame_);
  window_.Present(frame_);
  shownGeneration_ = machine.ScreenGeneration();
  repaint_ = false;
  lastShown_ = SinceStart();
  if (shownGeneration_ != answerAfter_) answerPending_ = false;
  trace_.Presented(shownGeneration_);
}

void WindowHost::AwaitAnswer(const pc::Machine& machine) {
  answerPending_ = true;
  answerAfter_ = machine.ScreenGeneration();
}

void WindowHost::Handle(pc::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw WindowClosed{};
    case SDL_WINDOWEVENT:
      if (NeedsRepaint(event.window.event)) repaint_ = true;
      // A button held while the window loses the focus would never see
      // its release.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseButtons(machine);
      break;
    case SDL_RENDER_DEVICE_RESET:
      window_.ForgetTexture();
      repaint_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      repaint_ = true;
      break;
    case SDL_MOUSEMOTION:
      MovePointer(machine, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint16_t bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      MovePointer(machine, event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A release whose press the machine never saw (it began outside the
      // window) is no news to it.
      if (!down && (buttonsDown_ & bit) == 0) break;
      if (down) {
        AwaitAnswer(machine);
        trace_.InputHandled("button press", event.button.timestamp, machine.ScreenGeneration());
      }
      SetButton(machine, bit, down);
      if (down) trace_.ClickDelivered(machine.Clock().TickCount());
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if (IsFullScreenToggle(key.sym, key.mod)) {
        if (event.key.repeat == 0) window_.ToggleFullScreen();
        break;
      }
      // Repeats are passed on: the BIOS buffers a held key's typematic
      // repeats too.
      if (const auto windowKey = KeyForKeyDown(key.sym, key.mod)) {
        AwaitAnswer(machine);
        trace_.InputHandled("key press", event.key.timestamp, machine.ScreenGeneration());
        PressKey(machine, *windowKey);
      }
      break;
    }
    case SDL_TEXTINPUT:
      AwaitAnswer(machine);
      trace_.InputHandled("key press", event.text.timestamp, machine.ScreenGeneration());
      for (const char32_t character : DecodeUtf8(event.text.text)) {
        PressKey(machine, KeyForTypedCharacter(character));
      }
      break;
    default:
      break;
  }
}

void WindowHost::MovePointer(pc::Machine& machine, int windowX, int windowY) {
  const DriverPosition position = window_.ToDriver(windowX, windowY);
  // The driver's pointer is in the picture; the desktop's would hide it.
  if (position.insidePicture != cursorHidden_) {
    cursorHidden_ = position.insidePicture;
    SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
  }
  pointerX_units_ = position.x_units;
  pointerY_units_ = position.y_units;
  machine.MovePointer(pointerX_units_, pointerY_units_);
  if (recorder_ != nullptr) {
    recorder_->Move(machine.Clock().Elapsed(), pointerX_units_, pointerY_units_);
  }
}

void WindowHost::SetButton(pc::Machine& machine, uint16_t bit, bool down) {
  if (down) {
    buttonsDown_ |= bit;
  } else {
    buttonsDown_ &= static_cast<uint16_t>(~bit);
  }
  machine.SetButton(bit, down);
  if (recorder_ != nullptr) {
    recorder_->Button(machine.Clock().Elapsed(), bit, down, pointerX_units_, pointerY_units_);
  }
}

void WindowHost::ReleaseButtons(pc::Machine& machine) {
  for (const uint16_t bit : {pc::kLeftButton, pc::kRightButton, pc::kMiddleButton}) {
    if ((buttonsDown_ & bit) != 0) SetButton(machine, bit, false);
  }
}

void WindowHost::PressKey(pc::Machine& machine, const WindowKey& key) {
  machine.PressKey(key.press.stroke, key.press.entersBuffer);
  if (recorder_ != nullptr) recorder_->Key(machine.Clock().Elapsed(), key.scriptName);
}

}  // namespace host
