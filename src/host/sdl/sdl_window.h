// The SDL window, its renderer and the texture the frames go through.
//
// The picture is a streaming texture of the emulated frame (320 x 200, or
// 640 x 350 in the text mode) that the renderer stretches to the picture box
// with nearest sampling; for the 4:3 picture each of the 200 lines becomes
// 6 or 7 output lines at scale 5 and so on, in the renderer's fixed pattern.
#pragma once

#include <SDL.h>

#include <chrono>
#include <string>

#include "host/common/options.h"
#include "host/sdl/picture_geometry.h"
#include "pc/machine.h"

namespace host {

// Whether an environment variable is set to something.
bool EnvironmentSet(const char* name);

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Opens the window; false, with the reason, when there is no display to
  // open it on.
  bool Open(const Options& options, std::string& reason);

  void Present(const pc::Frame& frame);

  PictureRect Picture() const;
  DriverPosition ToDriver(int windowX, int windowY) const;

  void ToggleFullScreen();

  // After a lost device the texture has to be made again.
  void ForgetTexture();

  // One refresh of the display.
  std::chrono::nanoseconds FrameInterval() const { return frameInterval_; }

 private:
  PictureSize OutputSize() const;
  void CreateTexture(int width, int height);

  bool squarePixels_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  static constexpr int kDefaultRefresh_hz = 60;
  std::chrono::nanoseconds frameInterval_{std::chrono::nanoseconds(std::chrono::seconds(1)) /
                                          kDefaultRefresh_hz};
};

}  // namespace host
