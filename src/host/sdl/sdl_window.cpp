#include "host/sdl/sdl_window.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Xlib reports a connection the X server refuses (a bad XAUTHORITY, say) on
// standard error by itself, a blank line after it, before SDL gives up.
// Kept aside while SDL starts, its words go into the program's one line.
class StandardErrorKept {
 public:
  StandardErrorKept() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ != nullptr ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0) dup2(fileno(file_), STDERR_FILENO);
  }
  ~StandardErrorKept() { Restore(); }
  StandardErrorKept(const StandardErrorKept&) = delete;
  StandardErrorKept& operator=(const StandardErrorKept&) = delete;

  // Puts standard error back; returns what was said meanwhile, its lines
  // joined by "; " and blank ones dropped.
  std::string Restore() {
    std::string said;
    if (saved_ < 0) return said;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::rewind(file_);
    std::string line;
    for (int c; (c = std::fgetc(file_)) != EOF || !line.empty();) {
      if (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        continue;
      }
      const size_t last = line.find_last_not_of(" \t\r");
      if (last != std::string::npos) said += (said.empty() ? "" : "; ") + line.substr(0, last + 1);
      line.clear();
      if (c == EOF) break;
    }
    std::fclose(file_);
    file_ = nullptr;
    return said;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

using std::chrono::nanoseconds;

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

Window::~Window() {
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

bool Window::Open(const Options& options, std::string& reason) {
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
  StandardErrorKept kept;
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  const std::string said = kept.Restore();
  if (!started) {
    reason = SDL_GetError();
    if (!said.empty()) reason += ": " + said;
    return false;
  }
  // Anything else said while SDL started is passed on as it was.
  if (!said.empty()) std::fprintf(stderr, "%s\n", said.c_str());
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

void Window::Present(const pc::Frame& frame) {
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

PictureRect Window::Picture() const {
  const PictureSize output = OutputSize();
  return PlacePicture(output, squarePixels_);
}

DriverPosition Window::ToDriver(int windowX, int windowY) const {
  PictureSize window;
  SDL_GetWindowSize(window_, &window.width, &window.height);
  return WindowToDriver(windowX, windowY, window, OutputSize(), Picture());
}

void Window::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::ForgetTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

PictureSize Window::OutputSize() const {
  PictureSize output;
  // The real pixels, which on a HiDPI display outnumber the window's units.
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) {
    SDL_GetWindowSize(window_, &output.width, &output.height);
  }
  return output;
}

void Window::CreateTexture(int width, int height) {
  ForgetTexture();
  // 0xRRGGBB, as the machine composes its frames.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  textureWidth_ = width;
  textureHeight_ = height;
}

}  // namespace host
