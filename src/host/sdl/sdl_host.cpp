// The window host.
//
// Time. The emulated clock follows the real one: at every poll the machine
// is moved on to the real time elapsed since it started, converted to timer
// clocks from the total (not added up poll by poll), so no rounding ever
// accumulates and the tick count keeps pace with the wall clock for hours.
//
// Sleeping. The program polls in tight loops, as it did on a real PC; the
// host turns those loops into sleeps, never into spinning:
//  - an idle input poll (the program is only waiting for the player) sleeps
//    in SDL_WaitEvent until the next input event, or until the moment a
//    pending frame may be shown;
//  - a poll of the clock (the flip animation's wait) sleeps until the next
//    tick is due, waking early for an event or a pending frame;
//  - any other input poll only takes the events already queued.
// So the window costs nothing while the player thinks: no timer runs.
//
// Frames. A frame is shown when the screen has changed (or the window needs
// repainting), at most once a refresh of the display, and at once when the
// last one is older than that. The first frame after a key or button press
// is never held back: a click reaches the screen at the first poll after the
// program has drawn its answer, even when the pointer moved on the screen a
// moment before it. Presentation is never paced by vsync, which some
// renderers ignore.
//
// The picture is a streaming texture of the emulated frame (320 x 200, or
// 640 x 350 in the text mode) that the renderer stretches to the picture box
// with nearest sampling; for the 4:3 picture each of the 200 lines becomes
// 6 or 7 output lines at scale 5 and so on, in the renderer's fixed pattern.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "game/game.h"
#include "host/common/last_screen.h"
#include "host/sdl/key_mapping.h"
#include "host/sdl/picture_geometry.h"
#include "host/sdl/script_recorder.h"
#include "pc/machine.h"
#include "pc/screen_text.h"

namespace host {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

constexpr int kExitInternalFault = 70;
constexpr int kDefaultRefresh_hz = 60;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

// Thrown from a poll when the player closes the window: the run ends there.
struct WindowClosed {};

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

uint32_t LocalTimeOfDay_cs() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // A leap second reads as the last second of its minute.
  const uint32_t second = static_cast<uint32_t>(std::min(local.tm_sec, 59));
  return ((static_cast<uint32_t>(local.tm_hour) * 60 + static_cast<uint32_t>(local.tm_min)) * 60 +
          second) *
             100 +
         static_cast<uint32_t>(ms % 1000 / 10);
}

// Timer clocks in a real duration, rounded down; computed in two parts so
// that nothing overflows for centuries.
uint64_t PitClocksIn(nanoseconds duration) {
  const auto ns = static_cast<uint64_t>(std::max<int64_t>(0, duration.count()));
  return ns / kNanosecondsPerSecond * pc::kPitClocksPerSecond +
         ns % kNanosecondsPerSecond * pc::kPitClocksPerSecond / kNanosecondsPerSecond;
}

// The real duration of a number of timer clocks, rounded up.
nanoseconds DurationOf(uint64_t pitClocks) {
  const uint64_t whole = pitClocks / pc::kPitClocksPerSecond;
  const uint64_t part = pitClocks % pc::kPitClocksPerSecond;
  return nanoseconds(whole * kNanosecondsPerSecond +
                     (part * kNanosecondsPerSecond + pc::kPitClocksPerSecond - 1) /
                         pc::kPitClocksPerSecond);
}

double Milliseconds(SteadyClock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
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

// The SDL window, its renderer and the texture the frames go through.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // SDL_Quit is left out on purpose. While the program sleeps in
    // SDL_WaitEvent, SDL's X11 driver answers each event it queues with a
    // wake-up message to the window over a second connection to the X
    // server; after the last event (the close button, the key that
    // dismisses the closing notice) the window goes at once, and the server
    // may take that message after it has gone. Its BadWindow error would be
    // read when SDL_Quit closes that connection, where Xlib's default
    // handler ends the program with status 1. The end of the process closes
    // the connections without reading them.
  }

  // Opens the window; false, with the reason, when there is no display to
  // open it on.
  bool Open(const Options& options, std::string& reason) {
    const bool driverAsked = EnvironmentSet("SDL_VIDEODRIVER");
    if (!driverAsked && !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
      reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return false;
    }
    // Ctrl+C and kill end the program with their usual statuses rather than
    // closing the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A virtual X server has no GPU: SDL's OpenGL renderer would run on a
    // software rasteriser and start several times slower than SDL's own
    // software renderer. On a desktop SDL's defaults are best.
    if (EnvironmentSet("TESSARO_SOFTWARE_RENDERER") &&
        std::strcmp(std::getenv("TESSARO_SOFTWARE_RENDERER"), "0") != 0) {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Only the kind of display that is named is tried: otherwise a dead X
    // display sends SDL on to Wayland, whose library complains on standard
    // error before SDL falls back to a driver that shows nothing.
    if (!driverAsked) {
      const bool x11 = EnvironmentSet("DISPLAY");
      const bool wayland = EnvironmentSet("WAYLAND_DISPLAY");
      if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      reason = SDL_GetError();
      return false;
    }
    // With no display SDL falls back to drivers that show nothing and would
    // leave the player waiting for a window that never comes.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverAsked && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      reason = std::string("SDL found only the '") + driver + "' video driver";
      return false;
    }

    squarePixels_ = options.squarePixels;
    const PictureSize unit = PictureUnit(squarePixels_);
    int scale = 1;
    if (options.scale) {
      scale = *options.scale;
    } else {
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        scale = ScaleToFit({usable.w, usable.h}, squarePixels_);
      }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Tessaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               unit.width * scale, unit.height * scale, flags);
    if (window_ == nullptr) {
      reason = SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, unit.width, unit.height);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
      reason = SDL_GetError();
      return false;
    }
    SDL_DisplayMode mode{};
    int refresh_hz = kDefaultRefresh_hz;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
        mode.refresh_rate > 0) {
      refresh_hz = mode.refresh_rate;
    }
    frameInterval_ = nanoseconds(kNanosecondsPerSecond / static_cast<uint64_t>(refresh_hz));
    return true;
  }

  void Present(const pc::Frame& frame) {
    if (texture_ == nullptr || frame.width != textureWidth_ || frame.height != textureHeight_) {
      CreateTexture(frame.width, frame.height);
    }
    if (texture_ != nullptr) {
      SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(),
                        frame.width * static_cast<int>(sizeof(uint32_t)));
    }
    const PictureRect box = Picture();
    const SDL_Rect destination{box.x, box.y, box.width, box.height};
    // The back buffer holds nothing certain after a present: every frame
    // clears the borders and copies the whole picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    SDL_RenderPresent(renderer_);
  }

  PictureRect Picture() const {
    const PictureSize output = OutputSize();
    return PlacePicture(output, squarePixels_);
  }

  DriverPosition ToDriver(int windowX, int windowY) const {
    PictureSize window;
    SDL_GetWindowSize(window_, &window.width, &window.height);
    return WindowToDriver(windowX, windowY, window, OutputSize(), Picture());
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  // After a lost device the texture has to be made again.
  void ForgetTexture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }

  nanoseconds FrameInterval() const { return frameInterval_; }

 private:
  PictureSize OutputSize() const {
    PictureSize output;
    // The real pixels, which on a HiDPI display outnumber the window's units.
    if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) {
      SDL_GetWindowSize(window_, &output.width, &output.height);
    }
    return output;
  }

  void CreateTexture(int width, int height) {
    ForgetTexture();
    // 0xRRGGBB, as the machine composes its frames.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = width;
    textureHeight_ = height;
  }

  bool squarePixels_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  nanoseconds frameInterval_{kNanosecondsPerSecond / kDefaultRefresh_hz};
};

// With TESSARO_TRACE_LATENCY set, standard error gets one line for the first
// frame, one for every key or button press (the time from handling its event
// to the present of the first frame after it, and the real time of that
// present, to set beside the moment the press was sent), and one for every
// click's busy spell (from the press to the program's next idle poll, in time
// and ticks).
class LatencyTrace {
 public:
  explicit LatencyTrace(bool enabled) : enabled_(enabled) {}

  void Started() { start_ = SteadyClock::now(); }

  void InputHandled(const char* what, uint32_t eventTimestamp_ms, uint64_t generation) {
    if (!enabled_ || pending_) return;
    pending_ = true;
    what_ = what;
    handled_ = SteadyClock::now();
    queued_ms_ = SDL_GetTicks() - eventTimestamp_ms;
    generation_ = generation;
  }

  void ClickDelivered(uint32_t tickCount) {
    if (!enabled_) return;
    busy_ = true;
    clickAt_ = SteadyClock::now();
    clickTicks_ = tickCount;
  }

  void Presented(uint64_t generation) {
    if (!enabled_) return;
    const auto now = SteadyClock::now();
    if (!firstShown_) {
      firstShown_ = true;
      timespec real{};
      clock_gettime(CLOCK_REALTIME, &real);
      std::fprintf(stderr, "trace: first frame at %lld.%09ld (%.3f ms after the machine started)\n",
                   static_cast<long long>(real.tv_sec), real.tv_nsec, Milliseconds(now - start_));
    }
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

  void IdlePoll(uint32_t tickCount) {
    if (!enabled_ || !busy_) return;
    busy_ = false;
    std::fprintf(stderr, "trace: click busy for %.3f ms, %u ticks\n",
                 Milliseconds(SteadyClock::now() - clickAt_), tickCount - clickTicks_);
  }

 private:
  bool enabled_;
  SteadyClock::time_point start_{};
  bool firstShown_ = false;
  bool pending_ = false;
  const char* what_ = "";
  SteadyClock::time_point handled_{};
  uint32_t queued_ms_ = 0;
  uint64_t generation_ = 0;
  bool busy_ = false;
  SteadyClock::time_point clickAt_{};
  uint32_t clickTicks_ = 0;
};

class WindowHost : public pc::Host {
 public:
  WindowHost(Window& window, ScriptRecorder* recorder, bool trace)
      : window_(window), recorder_(recorder), trace_(trace) {}

  // The moment the emulated clock counts from.
  void Start() {
    start_ = SteadyClock::now();
    trace_.Started();
  }

  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) override {
    FollowRealClock(machine);
    if (idle) trace_.IdlePoll(machine.Clock().TickCount());

    const bool sleep = kind == pc::PollKind::kClock || idle;
    std::optional<SteadyClock::time_point> wakeAt;
    if (kind == pc::PollKind::kClock) {
      wakeAt =
          start_ + DurationOf(machine.Clock().Elapsed() + machine.Clock().PitClocksUntilNextTick());
    }
    if (FramePending(machine)) wakeAt = wakeAt ? std::min(*wakeAt, FrameDue()) : FrameDue();

    SDL_Event event;
    bool woken = false;
    if (sleep) {
      woken = WaitUntil(wakeAt, event);
      FollowRealClock(machine);
    }
    if (woken) Handle(machine, event);
    while (SDL_PollEvent(&event) != 0) Handle(machine, event);
    if (FramePending(machine) && SteadyClock::now() >= FrameDue()) Present(machine);
  }

  // The program has ended on its text screen: it stays in the window until
  // the player presses a key or a button or closes the window.
  void WaitForDismissal(pc::Machine& machine) {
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

 private:
  static bool IsModifier(SDL_Keycode key) {
    return key == SDLK_LSHIFT || key == SDLK_RSHIFT || key == SDLK_LCTRL || key == SDLK_RCTRL ||
           key == SDLK_LALT || key == SDLK_RALT || key == SDLK_LGUI || key == SDLK_RGUI;
  }

  static bool NeedsRepaint(uint8_t windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED ||
           windowEvent == SDL_WINDOWEVENT_RESIZED || windowEvent == SDL_WINDOWEVENT_SHOWN;
  }

  void FollowRealClock(pc::Machine& machine) {
    const uint64_t target = PitClocksIn(SteadyClock::now() - start_);
    const uint64_t elapsed = machine.Clock().Elapsed();
    if (target > elapsed) machine.AdvanceTime(target - elapsed);
  }

  // Sleeps until an event comes (true, with the event) or the moment passes.
  static bool WaitUntil(std::optional<SteadyClock::time_point> wakeAt, SDL_Event& event) {
    if (!wakeAt) return SDL_WaitEvent(&event) != 0;
    const auto left = *wakeAt - SteadyClock::now();
    // Rounded up: waking a little late costs nothing, waking early costs a
    // second sleep.
    const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return SDL_WaitEventTimeout(&event, static_cast<int>(std::max<int64_t>(0, left_ms))) != 0;
  }

  bool FramePending(const pc::Machine& machine) const {
    return repaint_ || machine.ScreenGeneration() != shownGeneration_;
  }
  SteadyClock::time_point FrameDue() const {
    return answerPending_ ? lastPresent_ : lastPresent_ + window_.FrameInterval();
  }

  void Present(pc::Machine& machine) {
    machine.ComposeFrame(frame_);
    window_.Present(frame_);
    shownGeneration_ = machine.ScreenGeneration();
    repaint_ = false;
    lastPresent_ = SteadyClock::now();
    if (shownGeneration_ != answerAfter_) answerPending_ = false;
    trace_.Presented(shownGeneration_);
  }

  void AwaitAnswer(const pc::Machine& machine) {
    answerPending_ = true;
    answerAfter_ = machine.ScreenGeneration();
  }

  void Handle(pc::Machine& machine, const SDL_Event& event) {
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

  void MovePointer(pc::Machine& machine, int windowX, int windowY) {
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

  void SetButton(pc::Machine& machine, uint16_t bit, bool down) {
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

  void ReleaseButtons(pc::Machine& machine) {
    for (const uint16_t bit : {pc::kLeftButton, pc::kRightButton, pc::kMiddleButton}) {
      if ((buttonsDown_ & bit) != 0) SetButton(machine, bit, false);
    }
  }

  void PressKey(pc::Machine& machine, const WindowKey& key) {
    machine.PressKey(key.press.stroke, key.press.entersBuffer);
    if (recorder_ != nullptr) recorder_->Key(machine.Clock().Elapsed(), key.scriptName);
  }

  Window& window_;
  ScriptRecorder* recorder_;
  LatencyTrace trace_;
  SteadyClock::time_point start_{};
  SteadyClock::time_point lastPresent_{};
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

pc::MachineOptions MachineOptionsFor(const Options& options, uint32_t clock_cs) {
  pc::MachineOptions machineOptions;
  machineOptions.hasGraphicsMode = !options.noGraphics;
  machineOptions.mouseInstalled = !options.noMouse;
  machineOptions.timeOfDay_cs = clock_cs;
  return machineOptions;
}

// With no display the program meets a PC that cannot show its graphics
// mode, as it would have on a machine without the right adapter, and ends
// with its own message.
int RunWithoutDisplay(Options options, uint32_t clock_cs, ScriptRecorder* recorder,
                      const std::string& reason) {
  options.noGraphics = true;
  if (recorder != nullptr) {
    recorder->Header(ScriptRecorder::HeaderLine(clock_cs, options, options.recordPath));
  }
  std::cerr << "tessaro: no display found (" << reason
            << "); to run without a window use --headless --script FILE\n";
  pc::Machine machine(MachineOptionsFor(options, clock_cs));
  game::Game game(machine);
  int status = 0;
  try {
    status = game.Main();
  } catch (const game::GameFault& fault) {
    std::cerr << "tessaro: internal fault: " << fault.what() << "\n";
    return kExitInternalFault;
  }
  return WriteLastScreen(machine, status);
}

}  // namespace

int RunWindow(const Options& options) {
  std::ofstream recordFile;
  std::optional<ScriptRecorder> recorder;
  if (!options.recordPath.empty()) {
    recordFile.open(options.recordPath, std::ios::binary | std::ios::trunc);
    if (!recordFile) {
      std::cerr << "tessaro: cannot create '" << options.recordPath << "': " << std::strerror(errno)
                << "\n";
      return 2;
    }
    recorder.emplace(recordFile);
  }
  ScriptRecorder* recording = recorder ? &*recorder : nullptr;
  const uint32_t clock_cs = options.clock_cs.value_or(LocalTimeOfDay_cs());

  auto window = std::make_unique<Window>();
  std::string reason;
  if (!window->Open(options, reason)) {
    window.reset();
    return RunWithoutDisplay(options, clock_cs, recording, reason);
  }
  if (recording != nullptr) {
    recording->Header(ScriptRecorder::HeaderLine(clock_cs, options, options.recordPath));
  }

  pc::Machine machine(MachineOptionsFor(options, clock_cs));
  WindowHost host(*window, recording, EnvironmentSet("TESSARO_TRACE_LATENCY"));
  machine.SetHost(&host);
  game::Game game(machine);
  host.Start();

  int status = 0;
  bool closed = false;
  try {
    status = game.Main();
  } catch (const WindowClosed&) {
    closed = true;
  } catch (const game::GameFault& fault) {
    std::cerr << "tessaro: internal fault: " << fault.what() << "\n";
    return kExitInternalFault;
  }
  if (!closed && machine.Video().Mode() == pc::VideoMode::kText80x25) {
    host.WaitForDismissal(machine);
  }
  window.reset();
  if (recording != nullptr && !recordFile) {
    std::cerr << "tessaro: cannot write '" << options.recordPath << "'\n";
    return 2;
  }
  return WriteLastScreen(machine, status);
}

}  // namespace host
