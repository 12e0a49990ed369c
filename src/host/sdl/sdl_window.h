// The SDL window and what carries the frames into it.
//
// Only what changed is sent. The window is given each frame with the
// rectangles of the emulated screen that differ from the frame before
// (dirty_region.h), and:
//  - with SDL's software renderer, which would stretch the whole frame and
//    send the whole window to the display for every change, no renderer is
//    made at all: the changed rectangles are scaled straight into the
//    window's own surface (picture_scaler.h, in the pattern of SDL's own
//    stretch) and only their output pixels are sent;
//  - with a renderer on a GPU, only the changed rectangles are uploaded
//    into the streaming texture of the emulated frame (320 x 200, or
//    640 x 350 in the text mode), which the GPU stretches to the picture box
//    with nearest sampling and shows whole, as its back buffer holds nothing
//    certain after a present.
// A frame is never shown in part: every rectangle of one frame is written
// before any is sent, and they go to the display together.
//
// The window stays hidden until its first frame is ready, so that it is
// mapped with the real picture and never shows a blank one first.
//
// Under the picture goes the status strip when it is shown, an area of its
// own. Where the picture is no whole multiple of the frame (the 4:3
// picture) it is scaled sharply (picture_geometry.h) and sent whole: every
// line of the screen as tall as every other.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "host/common/live_player.h"
#include "host/common/options.h"
#include "host/common/picture_geometry.h"
#include "host/common/picture_scaler.h"
#include "pc/machine.h"
#include "player/canvas.h"

namespace host {

// Whether an environment variable is set to something.
bool EnvironmentSet(const char* name);

class Window : public PlayerScreen {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() override;

  // Opens the window; false, with the reason, when there is no display to
  // open it on or it cannot be opened there.
  bool Open(const Options& options, std::string& reason);
  // After a failed Open: the display was there, but the program ran short
  // of what it takes to open a window on it (file descriptors).
  bool DisplayThere() const { return displayThere_; }
  SDL_Window* Handle() const { return window_; }

  // Shows `frame`, which differs from the frame shown before only in the
  // `changed` rectangles of its pixels, and under it the strip when one is
  // given and strips are shown (its pixels are sent again only when its
  // Version() changes); the first frame shows the window.
  void Present(const pc::Frame& frame, const std::vector<PictureRect>& changed,
               const player::Canvas* strip) override;

  // Whether the picture leaves room for the strip (F5 toggles it).
  void ShowStrip(bool shown) override { withStrip_ = shown; }
  bool StripShown() const { return withStrip_; }
  // The strip's height in canvas pixels: as many as its output lines at
  // scale 1.
  int StripHeight() const override;

  void SetIcon(const player::CoinPicture& coin, const std::array<uint32_t, 16>& palette) override;
  // The window's title bar (UTF-8).
  void SetTitle(const std::string& title) override;

  ContentLayout Layout() const;
  PictureRect Picture() const;
  DriverPosition ToDriver(int windowX, int windowY) const;

  void ToggleFullScreen() override;
  // The system clipboard.
  bool CopyText(const std::string& text) override;

  // After a lost device the texture has to be made again.
  void ForgetTexture();

  // One refresh of the display.
  std::chrono::nanoseconds FrameInterval() const override { return frameInterval_; }

 private:
  PictureSize OutputSize() const;
  void CreateTexture(int width, int height);
  // Draws into the window's own surface from now on; false when its pixels
  // are not of the machine's kind.
  bool UseSurface();
  bool CreateRenderer(std::string& reason);
  // Adds to `reason` what ran out when descriptors are short.
  void NoteDescriptorsShort(std::string& reason);
  void PresentToSurface(const pc::Frame& frame, const std::vector<PictureRect>& changed,
                        const player::Canvas* strip);
  void PresentWithRenderer(const pc::Frame& frame, const std::vector<PictureRect>& changed,
                           const player::Canvas* strip);
  SDL_Texture* Enlarged(PictureSize size);
  SDL_Texture* Scaled(PictureSize size);
  bool HasWindowManager() const;
  void ShowOnce();
  struct SurfaceArea;
  // Scales the `changed` rectangles of `pixels` into the area at `box` of
  // the surface and adds their output rectangles to sent_; true when it drew
  // the whole area instead (a new surface, place or size, or a repaint),
  // which is then to be sent whole.
  bool DrawArea(SurfaceArea& area, const pc::Frame& pixels, PictureRect box,
                const std::vector<PictureRect>& changed, bool fresh, const OutputBuffer& buffer);

  bool displayThere_ = false;
  bool squarePixels_ = false;
  bool withStrip_ = true;
  bool visible_ = false;
  SDL_Window* window_ = nullptr;
  // The window's own surface when there is no renderer, and what was drawn
  // into it last.
  bool useSurface_ = false;
  uint32_t surfaceAlpha_ = 0;
  const void* surfacePixels_ = nullptr;
  PictureSize surfaceSize_;
  // One part of the window drawn into its surface from pixels of its own:
  // the picture, and so too anything shown beside it. Each keeps its place
  // and scaler, and a frame of it sends only its changed rectangles.
  struct SurfaceArea {
    PictureRect box;
    std::optional<PictureScaler> scaler;
  };
  SurfaceArea picture_;
  SurfaceArea strip_;
  pc::Frame stripFrame_;
  std::vector<uint32_t> sharpLines_;
  // The output rectangles of this frame, to send together.
  std::vector<SDL_Rect> sent_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  // With a renderer: the sharp picture, or the enlargement it is reduced
  // from where the width is no whole multiple, and the strip.
  SDL_Texture* enlarged_ = nullptr;
  PictureSize enlargedSize_;
  SDL_Texture* scaledTexture_ = nullptr;
  PictureSize scaledSize_;
  // Whether the sharp texture holds the whole picture of the last frame
  // drawn into it, and that frame's size.
  bool scaledHeld_ = false;
  PictureSize scaledFrom_;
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
  static constexpr int kDefaultRefresh_hz = 60;
  std::chrono::nanoseconds frameInterval_{std::chrono::nanoseconds(std::chrono::seconds(1)) /
                                          kDefaultRefresh_hz};
};

}  // namespace host
