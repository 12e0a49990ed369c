// window_probe: measures any X program from outside, the way a player sees
// it, so that two programs can be set side by side.
//
//   window_probe [--quiet-ms N] [--timeout-s N] [STEP ...] -- PROGRAM [ARG ...]
//
// It starts PROGRAM, finds the first top-level window the process maps and
// follows what is drawn into it through the X server's damage events,
// capturing the window with XShm to see which pixels changed. Then it runs
// the steps in order:
//   key=KEYSYM    types a key through XTest (the window has the focus)
//   click=FX,FY   moves the pointer to that fraction of the window's width
//                 and height, lets the window settle, and clicks button 1
//   idle=SECONDS  measures CPU time and context switches over that time
//   wait=MS       waits, following the window
// Before each key or click the window must have been quiet (no damage) for
// --quiet-ms; the time from sending the press to the first damage event
// after which the window's pixels differ from the settled picture is that
// step's figure. At the end the program is sent SIGTERM.
//
// Each figure is one line on standard output, a name then values:
//   window WIDTHxHEIGHT
//   map_ms T               exec to the window's MapNotify
//   first_drawing_ms T     exec to the first drawing into the window, blank
//                          or not
//   first_frame_ms T       exec to the first drawing after which the window
//                          holds more than one colour
//   changed_ms STEP T      press sent to the first changed pixel
//   idle SECONDS cpu_percent P voluntary V involuntary I damage D
//   peak_kb K              VmHWM of the process, read before it is stopped
// Times are CLOCK_MONOTONIC milliseconds. Exit status 0, or 1 with a message
// on standard error when the program could not be measured.
#include "window_probe_options.h"
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
// clang-format on
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// X errors come asynchronously; a window that has gone or is not viewable
// must not end the probe, only fail the capture that met it.
int lastXError = 0;
int RecordXError(Display*, XErrorEvent* error) {
  lastXError = error->error_code;
  return 0;
}

// CPU time and context switches of a process, summed over its threads.
struct Usage {
  uint64_t cpu_ns = 0;
  uint64_t voluntary = 0;
  uint64_t involuntary = 0;
};

uint64_t StatusField(const std::filesystem::path& status, const std::string& name) {
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1));
  }
  return 0;
}

Usage ReadUsage(pid_t pid) {
  Usage usage;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    uint64_t ns = 0;
    if (schedstat >> ns) usage.cpu_ns += ns;
    usage.voluntary += StatusField(task.path() / "status", "voluntary_ctxt_switches");
    usage.involuntary += StatusField(task.path() / "status", "nonvoluntary_ctxt_switches");
  }
  return usage;
}

struct Step {
  enum Kind { kKey, kClick, kIdle, kWait } kind;
  std::string text;
  KeySym keysym = NoSymbol;
  double fx = 0;
  double fy = 0;
  double seconds = 0;
};

Step ParseStep(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) throw Failure("a step is NAME=VALUE, not '" + text + "'");
  const std::string name = text.substr(0, equals);
  const std::string value = text.substr(equals + 1);
  Step step{Step::kWait, text};
  try {
    if (name == "key") {
      step.kind = Step::kKey;
      step.keysym = XStringToKeysym(value.c_str());
      if (step.keysym == NoSymbol) throw Failure("no key named '" + value + "'");
    } else if (name == "click") {
      step.kind = Step::kClick;
      const auto comma = value.find(',');
      if (comma == std::string::npos) throw Failure("click=FX,FY, not '" + text + "'");
      step.fx = std::stod(value.substr(0, comma));
      step.fy = std::stod(value.substr(comma + 1));
      if (step.fx < 0 || step.fx >= 1 || step.fy < 0 || step.fy >= 1) {
        throw Failure("a click's fractions lie in [0, 1): '" + text + "'");
      }
    } else if (name == "idle" || name == "wait") {
      step.kind = name == "idle" ? Step::kIdle : Step::kWait;
      step.seconds = std::stod(value) / (name == "wait" ? 1000.0 : 1.0);
      if (step.seconds < 0) throw Failure("a negative time: '" + text + "'");
    } else {
      throw Failure("no step named '" + name + "'");
    }
  } catch (const std::logic_error&) {
    throw Failure("not a number in '" + text + "'");
  }
  return step;
}

class Probe {
 public:
  Probe(int quiet_ms, int timeout_s) : quiet_ms_(quiet_ms), timeout_s_(timeout_s) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw Failure("cannot open the X display");
    XSetErrorHandler(RecordXError);
    int event = 0, error = 0, major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
      throw Failure("the X server has no DAMAGE");
    }
    if (!XFixesQueryExtension(display_, &event, &error))
      throw Failure("the X server has no XFIXES");
    if (!XShmQueryVersion(display_, &major, &minor, &pixmaps)) {
      throw Failure("the X server has no MIT-SHM");
    }
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
      throw Failure("the X server has no XTEST");
    }
    root_ = DefaultRootWindow(display_);
    pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }

  ~Probe() {
    ReleaseImage();
    if (child_ > 0) {
      kill(child_, SIGTERM);
      int status = 0;
      waitpid(child_, &status, 0);
    }
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  void Start(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    start_ = Clock::now();
    if (posix_spawnp(&child_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      child_ = 0;
      throw Failure("cannot start '" + command[0] + "': " + std::strerror(errno));
    }
  }

  // Exec to the window's map, then to its first picture of more than one
  // colour.
  void AwaitFirstFrame() {
    const auto deadline = Clock::now() + std::chrono::seconds(timeout_s_);
    while (window_ == None) {
      XEvent event;
      if (!NextEvent(event, deadline)) throw Failure("no window was mapped");
      if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
        // Watched from its creation, so that no drawing after the map is
        // missed.
        damages_[event.xcreatewindow.window] =
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
      } else if (event.type == MapNotify && !event.xmap.override_redirect &&
                 event.xmap.event == root_ && damages_.count(event.xmap.window) != 0 &&
                 OwnedByChild(event.xmap.window)) {
        mappedAt_ = Clock::now();
        window_ = event.xmap.window;
        damage_ = damages_[window_];
        XSelectInput(display_, window_, StructureNotifyMask);
        std::printf("map_ms %.2f\n", MillisecondsBetween(start_, mappedAt_));
      }
    }
    for (const auto& [window, damage] : damages_) {
      if (window != window_) XDamageDestroy(display_, damage);
    }
    Resize();
    std::printf("window %dx%d\n", fullWidth_, fullHeight_);
    bool drawn = false;
    while (true) {
      const auto at = AwaitDamage(deadline);
      if (!at) throw Failure("the window showed no picture of more than one colour");
      if (!drawn) {
        drawn = true;
        std::printf("first_drawing_ms %.2f\n", MillisecondsBetween(start_, *at));
      }
      if (Capture(current_) && !OneColour(current_)) {
        std::printf("first_frame_ms %.2f\n", MillisecondsBetween(start_, *at));
        return;
      }
    }
  }

  void Run(const Step& step) {
    switch (step.kind) {
      case Step::kKey: {
        Settle();
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        Settle();
        const KeyCode code = XKeysymToKeycode(display_, step.keysym);
        if (code == 0) throw Failure("the keyboard has no key for '" + step.text + "'");
        MeasureChange(step, [&] {
          XTestFakeKeyEvent(display_, code, True, CurrentTime);
          XTestFakeKeyEvent(display_, code, False, CurrentTime);
        });
        break;
      }
      case Step::kClick: {
        int x = 0, y = 0;
        Window child = None;
        XTranslateCoordinates(display_, window_, root_, static_cast<int>(step.fx * fullWidth_),
                              static_cast<int>(step.fy * fullHeight_), &x, &y, &child);
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        XFlush(display_);
        Settle();
        MeasureChange(step, [&] {
          XTestFakeButtonEvent(display_, 1, True, CurrentTime);
          XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        });
        break;
      }
      case Step::kIdle: {
        Settle();
        const Usage before = ReadUsage(child_);
        const auto from = Clock::now();
        const int damages = Follow(from + ToDuration(step.seconds));
        const Usage after = ReadUsage(child_);
        const double wall_s = MillisecondsBetween(from, Clock::now()) / 1000;
        std::printf("idle %.1f cpu_percent %.3f voluntary %llu involuntary %llu damage %d\n",
                    wall_s, static_cast<double>(after.cpu_ns - before.cpu_ns) / 1e9 / wall_s * 100,
                    static_cast<unsigned long long>(after.voluntary - before.voluntary),
                    static_cast<unsigned long long>(after.involuntary - before.involuntary),
                    damages);
        break;
      }
      case Step::kWait:
        Follow(Clock::now() + ToDuration(step.seconds));
        break;
    }
    std::fflush(stdout);
  }

  void Finish() {
    std::printf("peak_kb %llu\n", static_cast<unsigned long long>(StatusField(
                                      "/proc/" + std::to_string(child_) + "/status", "VmHWM")));
    std::fflush(stdout);
  }

 private:
  struct Picture {
    std::vector<uint32_t> pixels;
  };

  static Clock::duration ToDuration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }

  bool OwnedByChild(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type,
                                        &format, &count, &after, &data) == Success &&
                     data != nullptr && count == 1 && format == 32;
    const long pid = has ? *reinterpret_cast<long*>(data) : 0;
    if (data != nullptr) XFree(data);
    // A program that does not name its process is taken at its word.
    return !has || pid == child_;
  }

  // The next event, or false when the deadline passes first. Fails when the
  // program has ended.
  bool NextEvent(XEvent& event, Clock::time_point deadline) {
    while (XPending(display_) == 0) {
      ChildAlive();
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
      poll(&connection, 1, static_cast<int>(std::min<int64_t>(left_ms, 100)));
    }
    XNextEvent(display_, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == window_ &&
        (event.xconfigure.width != fullWidth_ || event.xconfigure.height != fullHeight_)) {
      Resize();
    }
    return true;
  }

  void ChildAlive() {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      child_ = 0;
      throw Failure("the program ended");
    }
  }

  // The moment the next drawing into the window reached the server, with its
  // damage taken off; nothing when the deadline passes first.
  std::optional<Clock::time_point> AwaitDamage(Clock::time_point deadline) {
    XEvent event;
    while (NextEvent(event, deadline)) {
      if (event.type == damageEvent_ + XDamageNotify &&
          reinterpret_cast<XDamageNotifyEvent&>(event).damage == damage_) {
        const auto at = Clock::now();
        XDamageSubtract(display_, damage_, None, None);
        return at;
      }
    }
    return std::nullopt;
  }

  // Follows the window until the deadline; returns how many drawings came.
  int Follow(Clock::time_point deadline) {
    int count = 0;
    while (AwaitDamage(deadline)) ++count;
    return count;
  }

  // Waits until nothing has been drawn for the quiet time, and captures the
  // settled picture.
  void Settle() {
    const auto deadline = Clock::now() + std::chrono::seconds(timeout_s_);
    while (AwaitDamage(Clock::now() + std::chrono::milliseconds(quiet_ms_))) {
      if (Clock::now() > deadline) throw Failure("the window never stopped drawing");
    }
    if (!Capture(settled_)) throw Failure("cannot capture the window");
  }

  template <typename Send>
  void MeasureChange(const Step& step, Send send) {
    const auto sent = Clock::now();
    send();
    XFlush(display_);
    const auto deadline = sent + std::chrono::seconds(timeout_s_);
    while (true) {
      const auto at = AwaitDamage(deadline);
      if (!at) throw Failure("nothing changed in the window after " + step.text);
      if (Capture(current_) && current_.pixels != settled_.pixels) {
        std::printf("changed_ms %s %.3f\n", step.text.c_str(), MillisecondsBetween(sent, *at));
        return;
      }
    }
  }

  void Resize() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    ReleaseImage();
    // Only the part on the screen can be captured.
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display_, window_, root_, 0, 0, &x, &y, &child);
    width_ = std::min(attributes.width, DisplayWidth(display_, DefaultScreen(display_)) - x);
    height_ = std::min(attributes.height, DisplayHeight(display_, DefaultScreen(display_)) - y);
    fullWidth_ = attributes.width;
    fullHeight_ = attributes.height;
    if (width_ <= 0 || height_ <= 0) throw Failure("the window is off the screen");
    image_ = XShmCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth),
                             ZPixmap, nullptr, &shm_, static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_));
    if (image_ == nullptr) throw Failure("cannot make a shared image");
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height_,
                        IPC_CREAT | 0600);
    if (shm_.shmid < 0) throw Failure("cannot make shared memory");
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    XSync(display_, False);
    // Gone once both sides have let go of it.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
  }

  void ReleaseImage() {
    if (image_ == nullptr) return;
    XShmDetach(display_, &shm_);
    XSync(display_, False);
    shmdt(shm_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
  }

  bool Capture(Picture& picture) {
    lastXError = 0;
    if (!XShmGetImage(display_, window_, image_, 0, 0, AllPlanes)) return false;
    XSync(display_, False);
    if (lastXError != 0) return false;
    picture.pixels.resize(static_cast<size_t>(width_) * height_);
    if (image_->bits_per_pixel == 32) {
      for (int y = 0; y < height_; ++y) {
        std::memcpy(&picture.pixels[static_cast<size_t>(y) * width_],
                    image_->data + static_cast<ptrdiff_t>(y) * image_->bytes_per_line,
                    static_cast<size_t>(width_) * sizeof(uint32_t));
      }
      return true;
    }
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        picture.pixels[static_cast<size_t>(y) * width_ + x] =
            static_cast<uint32_t>(XGetPixel(image_, x, y));
      }
    }
    return true;
  }

  static bool OneColour(const Picture& picture) {
    for (const uint32_t pixel : picture.pixels) {
      if (pixel != picture.pixels.front()) return false;
    }
    return true;
  }

  int quiet_ms_;
  int timeout_s_;
  Display* display_ = nullptr;
  Window root_ = None;
  Atom pidAtom_ = None;
  int damageEvent_ = 0;
  pid_t child_ = 0;
  Clock::time_point start_{};
  Clock::time_point mappedAt_{};
  std::map<Window, Damage> damages_;
  Window window_ = None;
  Damage damage_ = None;
  // The window's size, and that of the part of it on the screen.
  int fullWidth_ = 0;
  int fullHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  Picture settled_;
  Picture current_;
};

}  // namespace

int main(int argc, char** argv) {
  ProbeOptions options;
  if (const auto status = ParseProbeOptions(argc, argv, options)) return *status;
  try {
    std::vector<Step> steps;
    for (const auto& text : options.steps) steps.push_back(ParseStep(text));
    Probe probe(options.quiet_ms, options.timeout_s);
    probe.Start(options.command);
    probe.AwaitFirstFrame();
    std::fflush(stdout);
    for (const auto& step : steps) probe.Run(step);
    probe.Finish();
  } catch (const Failure& failure) {
    std::fprintf(stderr, "window_probe: %s\n", failure.what());
    return 1;
  }
  return 0;
}
