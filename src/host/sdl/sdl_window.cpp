#include "host/sdl/sdl_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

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

// A window on X takes a few descriptors of its own: two connections to the
// server, and what SDL keeps beside them. With fewer spare than this, a
// failure to open one is put down to the limit on open files.
constexpr int kWindowDescriptors = 4;

// Says what ran out when the window could not be opened with descriptors
// short (`ulimit -n`, or a full table of the system's open files): SDL's
// own words ("x11 not available") would have it that there is no display.
// Empty when there were descriptors to spare.
std::string DescriptorsShort() {
  int opened[kWindowDescriptors];
  int count = 0;
  int error = 0;
  while (count < kWindowDescriptors) {
    const int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      error = errno;
      break;
    }
    opened[count++] = descriptor;
  }
  for (int k = 0; k < count; ++k) close(opened[k]);
  if (count == kWindowDescriptors || (error != EMFILE && error != ENFILE)) return {};
  std::string why = std::strerror(error);
  why += " (" + std::to_string(count) + (count == 1 ? " more file" : " more files") +
         " could be opened";
  rlimit limit{};
  if (error == EMFILE && getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    why += "; the limit is " + std::to_string(limit.rlim_cur) + " open files, ulimit -n";
  }
  return why + ")";
}

using std::chrono::nanoseconds;

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
// From this many output pixels a whole picture is scaled on several threads.
constexpr int kBandedScale_px = 512 * 1024;

}  // namespace

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

Window::~Window() {
  ForgetTexture();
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
  const bool softwareAsked = EnvironmentSet("TESSARO_SOFTWARE_RENDERER") &&
                             std::strcmp(std::getenv("TESSARO_SOFTWARE_RENDERER"), "0") != 0;
  if (softwareAsked) {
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
  // Counted as SDL had them, before standard error gets its own back.
  const std::string shortOf = started ? std::string() : DescriptorsShort();
  const std::string said = kept.Restore();
  if (!started) {
    reason = SDL_GetError();
    if (!said.empty()) reason += ": " + said;
    if (!shortOf.empty()) {
      reason += "; " + shortOf;
      displayThere_ = true;
    }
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
  withStrip_ = !options.plain;
  // With the strip the window leaves room for it, and F5 hiding it leaves
  // the window as it is, the picture centred in it; --plain opens the
  // window at the size of the picture alone.
  const PictureSize unit = ContentUnit(squarePixels_, withStrip_);
  SDL_Rect usable{};
  const bool bounds = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  int scale = 1;
  if (options.scale) {
    scale = *options.scale;
    // A window taller or wider than the screen would be cut off, its
    // picture and pointer out of reach.
    if (bounds && (unit.width * scale > usable.w || unit.height * scale > usable.h)) {
      const int fits = ScaleToFit({usable.w, usable.h}, squarePixels_, withStrip_);
      if (fits < scale) {
        std::fprintf(stderr,
                     "tessaro: --scale %d is too large for the screen (%d x %d); using %d\n", scale,
                     usable.w, usable.h, fits);
        scale = fits;
      }
    }
  } else if (bounds) {
    scale = ScaleToFit({usable.w, usable.h}, squarePixels_, withStrip_);
  }
  // Hidden until the first frame is drawn: see ShowOnce.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("Tessaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             unit.width * scale, unit.height * scale, flags);
  if (window_ == nullptr) {
    reason = SDL_GetError();
    NoteDescriptorsShort(reason);
    return false;
  }
  // Below one unit the picture and its strip no longer fit.
  SDL_SetWindowMinimumSize(window_, unit.width, unit.height);
  // SDL's software renderer draws into the window's surface and sends the
  // whole of it at every present; drawing there directly, only the changed
  // pixels need to go. The surface must hold 0xRRGGBB pixels as the
  // machine composes them.
  if (softwareAsked) UseSurface();
  if (!useSurface_) {
    if (!CreateRenderer(reason)) return false;
    // Without a GPU SDL may fall back on its software renderer by itself.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      if (!UseSurface() && !CreateRenderer(reason)) return false;
    }
  }
  SDL_DisplayMode mode{};
  int refresh_hz = kDefaultRefresh_hz;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
      mode.refresh_rate > 0) {
    refresh_hz = mode.refresh_rate;
  }
  frameInterval_ = nanoseconds(kNanosecondsPerSecond / static_cast<uint64_t>(refresh_hz));
  if (options.fullscreen) ToggleFullScreen();
  return true;
}

void Window::NoteDescriptorsShort(std::string& reason) {
  const std::string shortOf = DescriptorsShort();
  if (shortOf.empty()) return;
  reason += "; " + shortOf;
  displayThere_ = true;
}

bool Window::UseSurface() {
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
  useSurface_ = true;
  surfaceAlpha_ = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  return true;
}

bool Window::CreateRenderer(std::string& reason) {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    reason = SDL_GetError();
    NoteDescriptorsShort(reason);
    return false;
  }
  return true;
}

void Window::Present(const pc::Frame& frame, const std::vector<PictureRect>& changed,
                     const player::Canvas* strip) {
  if (!withStrip_) strip = nullptr;
  if (useSurface_) {
    PresentToSurface(frame, changed, strip);
  } else {
    PresentWithRenderer(frame, changed, strip);
  }
}

void Window::ShowOnce() {
  if (visible_) return;
  visible_ = true;
  // SDL waits here until the X server has mapped the window, so what is
  // sent next is the window's first picture.
  SDL_ShowWindow(window_);
}

void Window::PresentToSurface(const pc::Frame& frame, const std::vector<PictureRect>& changed,
                              const player::Canvas* strip) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const PictureSize size{surface->w, surface->h};
  const ContentLayout layout = PlaceContent(size, squarePixels_, withStrip_);
  const PictureRect box = layout.picture;
  // A new surface (the window was resized) holds nothing yet.
  const bool fresh = !visible_ || surface->pixels != surfacePixels_ || !(size == surfaceSize_);
  if (fresh) {
    surfacePixels_ = surface->pixels;
    surfaceSize_ = size;
  }
  const OutputBuffer buffer{static_cast<uint32_t*>(surface->pixels), size.width, size.height,
                            surface->pitch / static_cast<int>(sizeof(uint32_t))};
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  sent_.clear();
  bool whole = DrawArea(picture_, frame, box, changed, fresh, buffer);
  // The strip: drawn when it changed, or anew with everything else.
  PictureRect content = box;
  if (strip != nullptr && layout.strip.width > 0) {
    const bool changedStrip = strip != stripShown_ || strip->Version() != stripVersion_;
    if (changedStrip) {
      stripFrame_.width = strip->Width();
      stripFrame_.height = strip->Height();
      stripFrame_.pixels = strip->Pixels();
      stripShown_ = strip;
      stripVersion_ = strip->Version();
    }
    const std::vector<PictureRect> stripChanged =
        changedStrip || whole
            ? std::vector<PictureRect>{{0, 0, stripFrame_.width, stripFrame_.height}}
            : std::vector<PictureRect>{};
    if (!stripChanged.empty() || fresh) {
      whole = DrawArea(strip_, stripFrame_, layout.strip, stripChanged, fresh || whole, buffer) ||
              whole;
    }
    content.height += layout.strip.height;
  } else {
    strip_.scaler.reset();
  }
  if (whole) {
    // The black around the picture and its strip; they cover the rest.
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect borders[] = {
        {0, 0, size.width, content.y},
        {0, content.y + content.height, size.width, size.height - content.y - content.height},
        {0, content.y, content.x, content.height},
        {content.x + content.width, content.y, size.width - content.x - content.width,
         content.height}};
    for (const SDL_Rect& border : borders) {
      if (border.w > 0 && border.h > 0) SDL_FillRect(surface, &border, black);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!whole && sent_.empty()) return;
  ShowOnce();
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
  }
}

bool Window::DrawArea(SurfaceArea& area, const pc::Frame& pixels, PictureRect box,
                      const std::vector<PictureRect>& changed, bool fresh,
                      const OutputBuffer& buffer) {
  const PictureSize source{pixels.width, pixels.height};
  // Moved, resized or of another size (a mode change): drawn anew, as is a
  // repaint, where the whole of it changed.
  fresh = fresh || !(box == area.box) || !area.scaler || !(area.scaler->Source() == source) ||
          !(area.scaler->Output() == PictureSize{box.width, box.height});
  if (fresh) {
    area.scaler.emplace(source, PictureSize{box.width, box.height});
    area.box = box;
  }
  const bool inside = box.x >= 0 && box.y >= 0 && box.x + box.width <= buffer.width &&
                      box.y + box.height <= buffer.height;
  const bool whole = fresh || (changed.size() == 1 &&
                               changed.front() == PictureRect{0, 0, source.width, source.height});
  // Where the picture is no whole multiple of the frame (the 4:3 picture)
  // it is scaled sharply: a changed line also redraws the blended output
  // line it shares with its neighbour.
  if (inside && !PlanScaling(source, {box.width, box.height}).direct &&
      box.width % source.width == 0) {
    uint32_t* at =
        buffer.pixels + static_cast<size_t>(box.y) * static_cast<size_t>(buffer.pitch_px) + box.x;
    if (!whole) {
      for (const PictureRect& part : changed) {
        const PictureRect out =
            SharpScalePart(pixels.pixels, source.width, source.height, box.width, box.height, part,
                           at, buffer.pitch_px, surfaceAlpha_);
        if (out.width > 0 && out.height > 0) {
          sent_.push_back({box.x + out.x, box.y + out.y, out.width, out.height});
        }
      }
      return false;
    }
    const int bands = fresh && box.width * box.height >= kBandedScale_px
                          ? static_cast<int>(std::min(4u, std::thread::hardware_concurrency()))
                          : 1;
    if (bands > 1) {
      // A large new surface, the first frame among them: bands of output
      // lines on several threads, each written as the whole scaling writes
      // it.
      const auto band = [&](int k) {
        const int from = box.height * k / bands;
        const int to = box.height * (k + 1) / bands;
        SharpScaleRect(pixels.pixels, source.width, source.height, box.width, box.height,
                       {0, from, box.width, to - from},
                       at + static_cast<size_t>(from) * static_cast<size_t>(buffer.pitch_px),
                       buffer.pitch_px, surfaceAlpha_);
      };
      std::vector<std::thread> helpers;
      for (int k = 1; k < bands; ++k) helpers.emplace_back(band, k);
      band(0);
      for (std::thread& helper : helpers) helper.join();
      return true;
    }
    SharpScale(pixels.pixels, source.width, source.height, box.width, box.height, at,
               buffer.pitch_px, sharpLines_);
    if (surfaceAlpha_ != 0) {
      for (int y = 0; y < box.height; ++y) {
        uint32_t* line = at + static_cast<size_t>(y) * static_cast<size_t>(buffer.pitch_px);
        for (int x = 0; x < box.width; ++x) line[x] |= surfaceAlpha_;
      }
    }
    return true;
  }
  if (whole) {
    // A large new surface: see ScaleWhole.
    const int threads = fresh && box.width * box.height >= kBandedScale_px
                            ? static_cast<int>(std::min(4u, std::thread::hardware_concurrency()))
                            : 1;
    area.scaler->ScaleWhole(pixels.pixels.data(), buffer, box, surfaceAlpha_, threads);
    return true;
  }
  for (const PictureRect& part : changed) {
    const PictureRect out =
        area.scaler->Scale(pixels.pixels.data(), part, buffer, box, surfaceAlpha_);
    if (out.width > 0 && out.height > 0) sent_.push_back({out.x, out.y, out.width, out.height});
  }
  return false;
}

void Window::PresentWithRenderer(const pc::Frame& frame, const std::vector<PictureRect>& changed,
                                 const player::Canvas* strip) {
  if (texture_ == nullptr || frame.width != textureWidth_ || frame.height != textureHeight_) {
    CreateTexture(frame.width, frame.height);
  }
  if (texture_ == nullptr) scaledHeld_ = false;
  if (texture_ != nullptr) {
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(),
                      frame.width * static_cast<int>(sizeof(uint32_t)));
  }
  const ContentLayout layout = Layout();
  // The back buffer holds nothing certain after a present: every frame
  // clears the borders and copies the whole picture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    const SDL_Rect destination{layout.picture.x, layout.picture.y, layout.picture.width,
                               layout.picture.height};
    const ScalingPlan plan =
        PlanScaling({frame.width, frame.height}, {layout.picture.width, layout.picture.height});
    SDL_Texture* scaled = nullptr;
    SDL_Texture* enlarged = nullptr;
    if (!plan.direct && layout.picture.width % frame.width == 0) {
      scaled = Scaled({layout.picture.width, layout.picture.height});
      const PictureSize source{frame.width, frame.height};
      // A texture that holds the sharp picture of an earlier frame of this
      // size takes only the parts that changed since.
      const bool whole =
          !scaledHeld_ || !(scaledFrom_ == source) ||
          (changed.size() == 1 && changed.front() == PictureRect{0, 0, frame.width, frame.height});
      void* pixels = nullptr;
      int pitch_bytes = 0;
      bool drawn = scaled != nullptr && !whole;
      if (drawn) {
        for (const PictureRect& part : changed) {
          const PictureRect out = SharpPartRect(frame.width, frame.height, layout.picture.width,
                                                layout.picture.height, part);
          if (out.width <= 0 || out.height <= 0) continue;
          const SDL_Rect lock{out.x, out.y, out.width, out.height};
          if (SDL_LockTexture(scaled, &lock, &pixels, &pitch_bytes) != 0) {
            drawn = false;
            break;
          }
          SharpScaleRect(frame.pixels, frame.width, frame.height, layout.picture.width,
                         layout.picture.height, out, static_cast<uint32_t*>(pixels),
                         pitch_bytes / static_cast<int>(sizeof(uint32_t)));
          SDL_UnlockTexture(scaled);
        }
      }
      // Straight into the texture's own memory: no picture-sized copy.
      if (!drawn && scaled != nullptr &&
          SDL_LockTexture(scaled, nullptr, &pixels, &pitch_bytes) == 0) {
        SharpScale(frame.pixels, frame.width, frame.height, layout.picture.width,
                   layout.picture.height, static_cast<uint32_t*>(pixels),
                   pitch_bytes / static_cast<int>(sizeof(uint32_t)), scaledLines_);
        SDL_UnlockTexture(scaled);
        drawn = true;
      }
      scaledHeld_ = drawn;
      scaledFrom_ = source;
      if (!drawn) scaled = nullptr;
    } else {
      // Frames drawn another way leave the sharp texture behind.
      scaledHeld_ = false;
      if (!plan.direct) enlarged = Enlarged(plan.intermediate);
    }
    if (scaled != nullptr) {
      SDL_RenderCopy(renderer_, scaled, nullptr, &destination);
    } else if (enlarged != nullptr) {
      SDL_SetRenderTarget(renderer_, enlarged);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, enlarged, nullptr, &destination);
    } else {
      SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    }
  }
  if (strip != nullptr && withStrip_ && layout.strip.width > 0 && layout.strip.height > 0) {
    // The strip is enlarged once, when it changes, to its place's size, so
    // that every frame only copies it pixel for pixel.
    const PictureSize size{layout.strip.width, layout.strip.height};
    if (stripTexture_ == nullptr || !(size == stripSize_)) {
      if (stripTexture_ != nullptr) SDL_DestroyTexture(stripTexture_);
      stripTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
      stripSize_ = size;
      stripShown_ = nullptr;
    }
    void* pixels = nullptr;
    int pitch_bytes = 0;
    if (stripTexture_ != nullptr && (stripShown_ != strip || stripVersion_ != strip->Version()) &&
        SDL_LockTexture(stripTexture_, nullptr, &pixels, &pitch_bytes) == 0) {
      const int pitch = pitch_bytes / static_cast<int>(sizeof(uint32_t));
      for (int y = 0; y < size.height; ++y) {
        const int from = y * strip->Height() / size.height;
        uint32_t* line = static_cast<uint32_t*>(pixels) + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < size.width; ++x)
          line[x] = strip->At(x * strip->Width() / size.width, from);
      }
      SDL_UnlockTexture(stripTexture_);
      stripShown_ = strip;
      stripVersion_ = strip->Version();
    }
    if (stripTexture_ != nullptr) {
      const SDL_Rect box{layout.strip.x, layout.strip.y, layout.strip.width, layout.strip.height};
      SDL_RenderCopy(renderer_, stripTexture_, nullptr, &box);
    }
  }
  ShowOnce();
  SDL_RenderPresent(renderer_);
}

SDL_Texture* Window::Scaled(PictureSize size) {
  if (scaledTexture_ != nullptr && size == scaledSize_) return scaledTexture_;
  if (scaledTexture_ != nullptr) SDL_DestroyTexture(scaledTexture_);
  scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     size.width, size.height);
  scaledSize_ = size;
  scaledHeld_ = false;
  return scaledTexture_;
}

SDL_Texture* Window::Enlarged(PictureSize size) {
  if (enlarged_ != nullptr && size == enlargedSize_) return enlarged_;
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                size.width, size.height);
  enlargedSize_ = size;
  if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  return enlarged_;
}

ContentLayout Window::Layout() const {
  return PlaceContent(OutputSize(), squarePixels_, withStrip_);
}

PictureRect Window::Picture() const { return Layout().picture; }

int Window::StripHeight() const { return StripUnitHeight(squarePixels_); }

DriverPosition Window::ToDriver(int windowX, int windowY) const {
  PictureSize window;
  SDL_GetWindowSize(window_, &window.width, &window.height);
  return WindowToDriver(windowX, windowY, window, OutputSize(), Picture());
}

bool Window::HasWindowManager() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Other systems always have something that manages windows.
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  // A window manager of today names its own window on the root window.
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  const bool present = status == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return present;
}

bool Window::CopyText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void Window::ToggleFullScreen() {
  // With no window manager to ask, SDL's full screen only tells SDL that the
  // window is as large as the screen, which it is not: the picture would be
  // placed for the screen and cut off by the window. The window itself is
  // then moved and resized to cover the screen, and back.
  if (manualFullScreen_ || !HasWindowManager()) {
    if (!manualFullScreen_) {
      SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
      SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
      SDL_Rect bounds{};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
        return;
      }
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_RaiseWindow(window_);
      manualFullScreen_ = true;
    } else {
      SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
      SDL_SetWindowPosition(window_, windowedX_, windowedY_);
      manualFullScreen_ = false;
    }
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) {
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && windowedWidth_ > 0) {
    // With no window manager nothing restores the window's place and size:
    // the window would stay as large as the screen with the picture off
    // centre.
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
}

void Window::SetTitle(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

void Window::SetIcon(const player::CoinPicture& coin, const std::array<uint32_t, 16>& palette) {
  constexpr int kIcon_px = 48;
  constexpr int kScale = 2;
  std::vector<uint32_t> pixels(kIcon_px * kIcon_px, 0);
  const int left = (kIcon_px - coin.width * kScale) / 2;
  const int top = (kIcon_px - coin.height * kScale) / 2;
  for (int y = 0; y < coin.height * kScale; ++y) {
    for (int x = 0; x < coin.width * kScale; ++x) {
      const uint8_t attribute = coin.At(x / kScale, y / kScale) & 0x0F;
      if (attribute == 0) continue;
      pixels[static_cast<size_t>((top + y) * kIcon_px + left + x)] =
          0xFF000000u | palette[attribute];
    }
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIcon_px, kIcon_px, 32,
                                                         kIcon_px * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void Window::ForgetTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  enlarged_ = nullptr;
  if (scaledTexture_ != nullptr) SDL_DestroyTexture(scaledTexture_);
  scaledTexture_ = nullptr;
  if (stripTexture_ != nullptr) SDL_DestroyTexture(stripTexture_);
  stripTexture_ = nullptr;
  stripShown_ = nullptr;
  picture_.scaler.reset();
  strip_.scaler.reset();
}

PictureSize Window::OutputSize() const {
  PictureSize output;
  // The real pixels, which on a HiDPI display outnumber the window's units;
  // the window's surface counts in its units.
  if (useSurface_ || SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) {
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
