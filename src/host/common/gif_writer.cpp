#include "host/common/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "pc/bios_clock.h"
#include "pc/video_adapter.h"

namespace host {

namespace {

// Under two hundredths a browser shows a tenth of a second instead.
constexpr uint64_t kShortestDelay_cs = 2;
// The most that a frame's two-byte delay holds.
constexpr uint64_t kLongestDelay_cs = 65535;
// The shared colour table: the standard palette, then one entry for
// "unchanged", padded to a power of two as GIF wants.
constexpr int kSharedTransparent = 16;
constexpr int kSharedTableSize = 32;
constexpr uint32_t kBeyondPicture = 0x000000;

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A rectangle's pixels as indices into a colour table: the shared one when
// `table` is empty.
struct Coded {
  std::vector<GifPixelType> pixels;
  std::vector<uint32_t> table;
  int transparent = NO_TRANSPARENT_COLOR;
};

int SharedIndex(uint32_t rgb) {
  for (int index = 0; index < 16; ++index) {
    if (pc::kStandardColours[index] == rgb) return index;
  }
  return -1;
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap MapOf(const std::vector<uint32_t>& colours) {
  int size = 2;
  while (size < static_cast<int>(colours.size())) size *= 2;
  std::vector<GifColorType> entries(size, GifColorType{0, 0, 0});
  for (size_t index = 0; index < colours.size(); ++index) {
    entries[index] = {static_cast<GifByteType>(colours[index] >> 16),
                      static_cast<GifByteType>(colours[index] >> 8),
                      static_cast<GifByteType>(colours[index])};
  }
  ColourMap map(GifMakeMapObject(size, entries.data()));
  if (!map) throw std::bad_alloc();
  return map;
}

ColourMap SharedMap() {
  std::vector<uint32_t> colours(pc::kStandardColours.begin(), pc::kStandardColours.end());
  colours.resize(kSharedTableSize, 0);
  return MapOf(colours);
}

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// giflib writing into memory. It writes a whole file, header first, so a
// frame is written as the file of that frame alone and taken from between
// the file's header and its trailer.
class MemoryGif {
 public:
  MemoryGif() {
    int error = 0;
    gif_ = EGifOpen(&bytes_, AppendBytes, &error);
    if (gif_ == nullptr) throw std::bad_alloc();
    EGifSetGifVersion(gif_, true);
  }
  ~MemoryGif() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }
  MemoryGif(const MemoryGif&) = delete;
  MemoryGif& operator=(const MemoryGif&) = delete;

  GifFileType* Gif() const { return gif_; }
  size_t Size() const { return bytes_.size(); }
  // giflib fails only when memory runs out: the output never does.
  void Check(int result) const {
    if (result == GIF_ERROR) throw std::runtime_error(GifErrorString(gif_->Error));
  }
  // The bytes from `from` on, the trailer left out.
  std::string Close(size_t from) {
    int error = 0;
    const int result = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (result == GIF_ERROR) throw std::runtime_error(GifErrorString(error));
    return bytes_.substr(from, bytes_.size() - from - 1);
  }

 private:
  std::string bytes_;
  GifFileType* gif_ = nullptr;
};

std::string EncodeImage(const Rect& rect, const Coded& coded, uint64_t delay_cs) {
  MemoryGif file;
  const ColourMap shared = SharedMap();
  file.Check(EGifPutScreenDesc(file.Gif(), rect.left + rect.width, rect.top + rect.height, 8, 0,
                               shared.get()));
  const size_t header = file.Size();
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(delay_cs);
  control.TransparentColor = coded.transparent;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  file.Check(EGifPutExtension(file.Gif(), GRAPHICS_EXT_FUNC_CODE, 4, extension));
  const ColourMap local = coded.table.empty() ? nullptr : MapOf(coded.table);
  file.Check(EGifPutImageDesc(file.Gif(), rect.left, rect.top, rect.width, rect.height, false,
                              local.get()));
  std::vector<GifPixelType> row(rect.width);
  for (int y = 0; y < rect.height; ++y) {
    std::copy_n(coded.pixels.begin() + ptrdiff_t(y) * rect.width, rect.width, row.begin());
    file.Check(EGifPutLine(file.Gif(), row.data(), rect.width));
  }
  return file.Close(header);
}

// A frame that changes nothing and only lets time pass.
std::string EncodePause(uint64_t delay_cs) {
  Coded coded;
  coded.pixels = {kSharedTransparent};
  coded.transparent = kSharedTransparent;
  return EncodeImage(Rect{0, 0, 1, 1}, coded, delay_cs);
}

// The rectangle's pixels in the shared table where it has them all, else in
// a table of the colours they use; those that `unchanged` marks become the
// transparent index.
template <typename ColourAt, typename Unchanged>
Coded Code(const Rect& rect, ColourAt colourAt, Unchanged unchanged, bool transparency) {
  Coded coded;
  coded.pixels.resize(size_t(rect.width) * size_t(rect.height));
  bool shared = true;
  size_t at = 0;
  for (int y = rect.top; y < rect.top + rect.height && shared; ++y) {
    for (int x = rect.left; x < rect.left + rect.width; ++x, ++at) {
      if (transparency && unchanged(x, y)) {
        coded.pixels[at] = kSharedTransparent;
        continue;
      }
      const int index = SharedIndex(colourAt(x, y));
      if (index < 0) {
        shared = false;
        break;
      }
      coded.pixels[at] = static_cast<GifPixelType>(index);
    }
  }
  if (shared) {
    if (transparency) coded.transparent = kSharedTransparent;
    return coded;
  }
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      if (!(transparency && unchanged(x, y))) coded.table.push_back(colourAt(x, y));
    }
  }
  std::sort(coded.table.begin(), coded.table.end());
  coded.table.erase(std::unique(coded.table.begin(), coded.table.end()), coded.table.end());
  if (coded.table.size() > (transparency ? 255u : 256u)) {
    throw std::invalid_argument("a GIF frame holds at most 256 colours");
  }
  if (transparency) coded.transparent = static_cast<int>(coded.table.size());
  at = 0;
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    for (int x = rect.left; x < rect.left + rect.width; ++x, ++at) {
      if (transparency && unchanged(x, y)) {
        coded.pixels[at] = static_cast<GifPixelType>(coded.transparent);
        continue;
      }
      const auto found = std::lower_bound(coded.table.begin(), coded.table.end(), colourAt(x, y));
      coded.pixels[at] = static_cast<GifPixelType>(found - coded.table.begin());
    }
  }
  return coded;
}

bool SamePicture(const pc::Frame& a, const pc::Frame& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

uint64_t CentisecondsOf(uint64_t time_pit) {
  return (time_pit * 100 + pc::kPitClocksPerSecond / 2) / pc::kPitClocksPerSecond;
}

void GifWriter::AddFrame(const pc::Frame& picture, uint64_t time_pit) {
  if (!hasPending_) {
    pending_ = picture;
    pendingTime_pit_ = time_pit;
    hasPending_ = true;
    return;
  }
  time_pit = std::max(time_pit, pendingTime_pit_);
  if (SamePicture(picture, pending_)) return;
  const uint64_t shownFor_cs = CentisecondsOf(time_pit) - CentisecondsOf(pendingTime_pit_);
  if (shownFor_cs < kShortestDelay_cs) {
    pending_ = picture;
    return;
  }
  frames_ += Encode(pending_, shownFor_cs);
  shown_ = std::move(pending_);
  hasShown_ = true;
  canvasWidth_ = std::max(canvasWidth_, shown_.width);
  canvasHeight_ = std::max(canvasHeight_, shown_.height);
  pending_ = picture;
  pendingTime_pit_ = time_pit;
}

std::string GifWriter::Finish(uint64_t end_pit) const {
  if (!hasPending_) throw std::logic_error("a GIF needs at least one picture");
  const uint64_t end_cs = CentisecondsOf(std::max(end_pit, pendingTime_pit_));
  const std::string last = Encode(pending_, end_cs - CentisecondsOf(pendingTime_pit_));
  MemoryGif file;
  const ColourMap shared = SharedMap();
  file.Check(EGifPutScreenDesc(file.Gif(), std::max(canvasWidth_, pending_.width),
                               std::max(canvasHeight_, pending_.height), 8, 0, shared.get()));
  return file.Close(0) + frames_ + last + ';';
}

std::string GifWriter::Encode(const pc::Frame& picture, uint64_t delay_cs) const {
  const bool sameSize =
      hasShown_ && shown_.width == picture.width && shown_.height == picture.height;
  const auto colourAt = [&picture](int x, int y) {
    return x < picture.width && y < picture.height
               ? picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]
               : kBeyondPicture;
  };
  const auto unchanged = [&](int x, int y) {
    const size_t at = size_t(y) * size_t(picture.width) + size_t(x);
    return picture.pixels[at] == shown_.pixels[at];
  };

  Rect rect{0, 0, picture.width, picture.height};
  if (hasShown_ && !sameSize) {
    // The new picture covers what the old one showed beyond it.
    rect.width = std::max(picture.width, shown_.width);
    rect.height = std::max(picture.height, shown_.height);
  }
  std::string frame;
  if (sameSize) {
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        if (unchanged(x, y)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) {
      frame = EncodePause(std::min(delay_cs, kLongestDelay_cs));
    } else {
      rect = Rect{left, top, right - left + 1, bottom - top + 1};
      // Transparent pixels break up runs of one colour as often as they
      // make them: of the two ways, the smaller frame is kept.
      const std::string opaque = EncodeImage(rect, Code(rect, colourAt, unchanged, false),
                                             std::min(delay_cs, kLongestDelay_cs));
      const std::string seeThrough = EncodeImage(rect, Code(rect, colourAt, unchanged, true),
                                                 std::min(delay_cs, kLongestDelay_cs));
      frame = seeThrough.size() < opaque.size() ? seeThrough : opaque;
    }
  } else {
    frame = EncodeImage(rect, Code(rect, colourAt, unchanged, false),
                        std::min(delay_cs, kLongestDelay_cs));
  }
  // A picture that stays for longer than one frame can say.
  for (uint64_t left_cs = delay_cs; left_cs > kLongestDelay_cs; left_cs -= kLongestDelay_cs) {
    frame += EncodePause(std::min(left_cs - kLongestDelay_cs, kLongestDelay_cs));
  }
  return frame;
}

}  // namespace host
