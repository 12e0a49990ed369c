/*
 * Carries SDL's events to the player while a machine runs, and opens, watches and plays the whole
 * windowed run. At a poll OnPoll sleeps as long as the player plans, lets it settle the machine's
 * time, and only then may drain the queue through Handle. ShowPanel and WaitForDismissal read the
 * same queue in blocking loops of their own. swallowText_ links these paths: a key used up in one
 * of them must not reach the game as the text event that follows it. Worker threads touch none of
 * this; they only push an event that ends a sleep.
 */
#include "host/sdl/window_host.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "host/common/exit_status.h"
#include "host/headless/headless_host.h"
#include "host/sdl/lost_display.h"

namespace host {

namespace {

using std::chrono::nanoseconds;

// A typed character's click is held by no key.
static_assert(SDLK_UNKNOWN == PlayerInput::kNoKey);

// Both sides of Shift, Ctrl, Alt and GUI count; Caps Lock and Num Lock do not. The player is told
// this beside the key, as a modifier goes down before the key it belongs to.
bool IsModifier(SDL_Keycode key) {
  return key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL ||
         key == SDLK_LALT || key == SDLK_RALT || key == SDLK_LGUI || key == SDLK_RGUI;
}

// SDL sends SIZE_CHANGED before RESIZED, so one resize by the user may ask for two repaints.
// Handle only marks the repaint, while the blocking loops draw at once for each.
bool NeedsRepaint(uint8_t windowEvent) {
  return windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED ||
         windowEvent == SDL_WINDOWEVENT_RESIZED || windowEvent == SDL_WINDOWEVENT_SHOWN;
}

// 0 stands for a button the machine has no bit for; Handle drops such a press before it moves the
// pointer.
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

// How long an event SDL stamped at `timestamp_ms` has waited in its queue.
uint32_t QueuedSince(uint32_t timestamp_ms) { return SDL_GetTicks() - timestamp_ms; }

// An event type of the window's own; 0 when SDL has none left.
Uint32 RegisterEvent() {
  // SDL reports exhaustion as the largest Uint32. It becomes 0, which Waker takes as nothing to
  // send.
  const Uint32 first = SDL_RegisterEvents(1);
  return first == static_cast<Uint32>(-1) ? 0 : first;
}

// Sends the event from a worker's thread: only an event, which wakes the
// window.
std::function<void()> Waker(Uint32 event) {
  // The event number is captured by value, so the waker needs nothing of the host when a worker
  // calls it. SDL_PushEvent may be called from any thread.
  return [event] {
    if (event == 0) return;
    SDL_Event ready{};
    ready.type = event;
    SDL_PushEvent(&ready);
  };
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. The three
// event numbers must stay declared before player_, as the wakers copy them while it is built.
WindowHost::WindowHost(Window& window, ScriptRecorder* recorder, bool trace)
    : window_(window),
      parReadyEvent_(RegisterEvent()),
      historyReadyEvent_(RegisterEvent()),
      statisticsReadyEvent_(RegisterEvent()),
      player_(window, recorder, trace,
              {Waker(parReadyEvent_), Waker(historyReadyEvent_), Waker(statisticsReadyEvent_),
               GifOfGameSoFar}) {}

// Without a plan the poll ends at once and queued events stay for a later one. Handle may throw (a
// closed window, another game), and then the rest of the poll, from Deliver to EndPoll, is
// skipped.
void WindowHost::OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  const std::optional<PollPlan> plan = player_.BeginPoll(machine, kind, idle);
  if (!plan) return;
  if (plan->wait != PollWait::kNone) WaitUntil(plan->wakeAt);
  // SDL_HasEvents only looks at the queue, so what the system has sent must be pumped into it
  // first.
  SDL_PumpEvents();
  // When MoveTime returns false the events stay queued, in order, and are delivered at a later
  // poll.
  if (player_.MoveTime(machine, kind, idle,
                       SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE)) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(machine, event);
    player_.Deliver(machine);
  }
  player_.AfterDelivery(machine);
  // This blocks until the panel is closed, so EndPoll sees the time after it.
  if (const auto panel = player_.PanelDue()) ShowPanel(machine, *panel);
  player_.EndPoll(machine, kind, idle);
}

// A quit, a mouse button and a failed SDL_WaitEvent all end in kClose; a key ends the wait only
// when the player's reply says so. Text events fall to the default case and are dropped.
AfterRun WindowHost::WaitForDismissal(pc::Machine& machine) {
  player_.ShowNotice(machine);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_MOUSEBUTTONDOWN:
        return AfterRun::kClose;
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        const LivePlayer::NoticeReply reply =
            player_.NoticeKey(machine, PlayerKeyFor(key.sym, key.mod), event.key.repeat != 0,
                              IsModifier(key.sym), QueuedSince(event.key.timestamp));
        // After an undo the game goes on, and the character this key types would arrive there as a
        // move of its own. The flag stays set until HandleText uses it up or the next key-down
        // clears it.
        if (reply.after == AfterRun::kUndo) swallowText_ = TypesText(key.sym, key.mod);
        if (reply.after) return *reply.after;
        if (const auto panel = player_.PanelDue()) ShowPanel(machine, *panel);
        if (reply.present) player_.Present(machine);
        break;
      }
      case SDL_RENDER_DEVICE_RESET:
        window_.ForgetTexture();
        player_.Present(machine);
        break;
      case SDL_RENDER_TARGETS_RESET:
        player_.Present(machine);
        break;
      case SDL_WINDOWEVENT:
        if (NeedsRepaint(event.window.event)) player_.Present(machine);
        break;
      default:
        if (event.type == parReadyEvent_ || event.type == historyReadyEvent_) {
          player_.StripChanged();
          player_.Present(machine);
        }
        break;
    }
  }
  return AfterRun::kClose;
}

// Without a moment the sleep has no limit and only an event ends it.
void WindowHost::WaitUntil(std::optional<nanoseconds> wakeAt) const {
  // The event that ends the sleep stays queued for the time step to see.
  if (!wakeAt) {
    SDL_WaitEvent(nullptr);
    return;
  }
  // The moment is counted on the player's clock from its start, so what is left is taken against
  // SinceStart.
  const auto left = *wakeAt - player_.SinceStart();
  // Rounded up: waking a little late costs nothing, waking early costs a
  // second sleep.
  const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  // With 2.3 ms left the timeout is 3; a moment 5 ms past gives -5, raised to 0, which only looks
  // at the queue.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<int64_t>(0, left_ms)));
}

void WindowHost::Handle(pc::Machine& machine, const SDL_Event& event) {
  PlayerInput& input = player_.Input();
  if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
    // Told for each press, before it is known whether the press means anything: key repeats,
    // unknown buttons and presses during a replay count too.
    player_.PlayerPresses(event.type == SDL_MOUSEBUTTONDOWN);
  }
  switch (event.type) {
    case SDL_QUIT:
      throw WindowClosed{};
    case SDL_WINDOWEVENT:
      if (NeedsRepaint(event.window.event)) player_.Repaint();
      // A button held while the window loses the focus would never see
      // its release.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseButtons();
      break;
    // A device reset loses the textures themselves, so they are made again and the strip is drawn
    // anew; after a targets reset only the contents are gone and a repaint is enough.
    case SDL_RENDER_DEVICE_RESET:
      window_.ForgetTexture();
      player_.StripChanged();
      player_.Repaint();
      break;
    case SDL_RENDER_TARGETS_RESET:
      player_.Repaint();
      break;
    case SDL_MOUSEMOTION:
      if (!player_.Replaying()) MovePointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (player_.Replaying()) break;
      const uint16_t bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      // The pointer goes first, so that the machine sees the button change at the place where it
      // happened.
      MovePointer(event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A release whose press the machine never saw (it began outside the
      // window) is no news to it.
      if (!down && !input.ButtonDown(bit)) break;
      if (down) player_.Pressed(machine, "button press", QueuedSince(event.button.timestamp));
      input.SetButton(machine, bit, down);
      break;
    }
    case SDL_KEYDOWN:
      HandleKeyDown(machine, event.key);
      break;
    case SDL_KEYUP:
      input.KeyUp(machine, event.key.keysym.sym);
      break;
    case SDL_TEXTINPUT:
      HandleText(machine, event.text);
      break;
    default:
      if (event.type == parReadyEvent_) {
        player_.ParNews();
      } else if (event.type == historyReadyEvent_) {
        player_.StripNews();
      }
      break;
  }
}

// The player is offered the key first; only a key it does not take can reach the game. A key
// KeyForKeyDown does not know sends nothing here, and any character it types comes later through
// HandleText.
void WindowHost::HandleKeyDown(pc::Machine& machine, const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  // Whatever text the previous key-down was to bring has come by now.
  swallowText_ = false;
  bool taken = false;
  try {
    taken = player_.Act(machine, PlayerKeyFor(key.sym, key.mod), event.repeat != 0, key.sym,
                        QueuedSince(event.timestamp));
  } catch (const Rebuild&) {
    // The text the key types is not the next machine's.
    swallowText_ = true;
    throw;
  } catch (const ContinueKept&) {
    swallowText_ = true;
    throw;
  }
  if (taken) {
    // Set only for a key that types: otherwise the flag would wait for a text event that does not
    // belong to this key.
    if (TypesText(key.sym, key.mod)) swallowText_ = true;
    return;
  }
  // Repeats are passed on: the BIOS buffers a held key's typematic
  // repeats too.
  if (const auto windowKey = KeyForKeyDown(key.sym, key.mod)) {
    player_.Pressed(machine, "key press", QueuedSince(event.timestamp));
    player_.Input().PressKey(windowKey->press, windowKey->scriptName);
  }
}

// One text event may hold several characters. Each is offered to the player alone, without a key
// and with no delay, and typed into the game if not taken.
void WindowHost::HandleText(pc::Machine& machine, const SDL_TextInputEvent& event) {
  if (swallowText_) {
    swallowText_ = false;
    return;
  }
  bool pressed = false;
  for (const char32_t character : DecodeUtf8(event.text)) {
    if (player_.Act(machine, PlayerKeyForText(character), false, PlayerInput::kNoKey, 0)) {
      continue;
    }
    // The press is reported once per event: two characters for the game give one report and two
    // keystrokes.
    if (!pressed) {
      player_.Pressed(machine, "key press", QueuedSince(event.timestamp));
      pressed = true;
    }
    const WindowKey typed = KeyForTypedCharacter(character);
    player_.Input().PressKey(typed.press, typed.scriptName);
  }
}

void WindowHost::ShowPanel(pc::Machine& machine, LivePlayer::Panel shown) {
  player_.OpenPanel(shown);
  player_.PresentPanel(machine, shown);
  SDL_Event event;
  bool open = true;
  while (open && SDL_WaitEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        throw WindowClosed{};
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        // True means the panel used the key or ignored it and stays open; any other key closes it.
        if (player_.PanelKey(machine, shown, PlayerKeyFor(key.sym, key.mod), event.key.repeat != 0,
                             IsModifier(key.sym))) {
          break;
        }
        open = false;
        // The text of the closing key would otherwise be the first thing typed into the game after
        // the panel.
        swallowText_ = TypesText(key.sym, key.mod);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (NeedsRepaint(event.window.event)) player_.PresentPanel(machine, shown);
        break;
      case SDL_RENDER_DEVICE_RESET:
        window_.ForgetTexture();
        player_.StripChanged();
        player_.PresentPanel(machine, shown);
        break;
      default:
        if (event.type == statisticsReadyEvent_ && statisticsReadyEvent_ != 0) {
          player_.PresentPanel(machine, shown);
        }
        break;
    }
  }
  player_.ClosePanel();
  // The mouse button that closed the panel is not a click.
  SDL_FlushEvent(SDL_MOUSEBUTTONUP);
}

// The cursor is switched only when the pointer crosses the picture's edge, not at each motion. The
// driver gets its position outside the picture too.
void WindowHost::MovePointer(int windowX, int windowY) {
  const DriverPosition position = window_.ToDriver(windowX, windowY);
  // The driver's pointer is in the picture; the desktop's would hide it.
  if (position.insidePicture != cursorHidden_) {
    cursorHidden_ = position.insidePicture;
    SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
  }
  player_.Input().MoveTo(position.x_units, position.y_units);
}

namespace {

// The window of a run: SDL's window, the host of its machines, and the
// player they hold.
class OpenWindow final : public LiveWindow {
 public:
  // window_ is declared before host_, so it is filled first; host_ must take its reference from
  // the member, as the parameter is empty after the move.
  OpenWindow(std::unique_ptr<Window> window, ScriptRecorder* recorder)
      : window_(std::move(window)),
        host_(*window_, recorder, EnvironmentSet("TESSARO_TRACE_LATENCY")) {}

  SDL_Window* Handle() const { return window_->Handle(); }
  pc::Host& MachineHost() override { return host_; }
  LivePlayer& Player() override { return host_.Player(); }
  AfterRun WaitForDismissal(pc::Machine& machine) override {
    return host_.WaitForDismissal(machine);
  }
  // Destroys the window while host_ still refers to it: nothing may present or ask for Handle
  // after this.
  void Close() override { window_.reset(); }

 private:
  std::unique_ptr<Window> window_;
  WindowHost host_;
};

}  // namespace

int RunWindow(const Options& options) {
  LiveRun run(options);
  if (!run.Prepare()) return kExitUsage;
  auto window = std::make_unique<Window>();
  std::string reason;
  if (!window->Open(options, reason)) {
    // Read before the reset, which destroys the object that knows it.
    const bool displayThere = window->DisplayThere();
    window.reset();
    return run.WithoutDisplay(reason, displayThere);
  }
  OpenWindow open(std::move(window), run.Recorder());
  // The locals are destroyed in reverse order, so the watch ends before the window it watches and
  // before the run its callback refers to.
  LostDisplayWatch watch([&run](const std::string& what) { return run.EndAtLostDisplay(what); });
  watch.Watch(open.Handle());
  return run.Play(open);
}

}  // namespace host
