// The SDL window, its renderer and the texture the frames go through.
//
// The picture is a streaming texture of the emulated frame (320 x 200, or
// 640 x 350 in the text mode) that the renderer enlarges to the picture box,
// with nearest sampling where the box is a whole multiple of the frame and
// by sharp scaling elsewhere (picture_geometry.h): every line of the screen
// as tall as every other. The status strip, when shown, is a texture of its
// own under the picture.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "host/common/options.h"
#include "host/sdl/picture_geometry.h"
#include "pc/machine.h"
#include "player/canvas.h"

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

  // The frame, and under it the strip when one is given and strips are
  // shown; a strip's pixels are sent again only when its Version() changes.
  void Present(const pc::Frame& frame, const player::Canvas* strip = nullptr);

  // Whether the picture leaves room for the strip (F5 toggles it).
  void ShowStrip(bool shown) { withStrip_ = shown; }
  bool StripShown() const { return withStrip_; }
  // The strip's height in canvas pixels: as many as its output lines at
  // scale 1.
  int StripHeight() const;

  void SetIcon(const player::CoinPicture& coin, const std::array<uint32_t, 16>& palette);

  ContentLayout Layout() const;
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
  SDL_Texture* Enlarged(PictureSize size);
  SDL_Texture* Scaled(PictureSize size);
  bool HasWindowManager() const;

  bool squarePixels_ = false;
  bool withStrip_ = true;
  SDL_Texture* enlarged_ = nullptr;
  PictureSize enlargedSize_;
  SDL_Texture* scaledTexture_ = nullptr;
  PictureSize scaledSize_;
  std::vector<uint32_t> scaledLines_;
  SDL_Texture* stripTexture_ = nullptr;
  PictureSize stripSize_;
  const player::Canvas* stripShown_ = nullptr;
  uint64_t stripVersion_ = 0;
  bool manualFullScreen_ = false;
  int windowedX_ = 0;
  int windowedY_ = 0;
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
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
