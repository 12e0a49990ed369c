#include "pc/machine.h"

#include "pc/fonts.h"

namespace pc {

namespace {

// Where the resident driver's entry point would sit: any non-zero vector
// tells a program that a driver is installed.
constexpr uint16_t kMouseVectorOffsetAddress = 0x33 * 4;
constexpr uint16_t kMouseVectorSegmentAddress = 0x33 * 4 + 2;
constexpr uint16_t kDriverOffset = 0x0010;
constexpr uint16_t kDriverSegment = 0xC800;
constexpr uint16_t kVectorTableEnd = 0x0400;
// The polls of one pass of the longest loop that waits for input: after two
// input polls that saw nothing change, the program has seen every change
// and is only waiting (docs/architecture.md tells why one is not enough).
constexpr int kQuietPollsBeforeIdle = 2;

}  // namespace

Machine::Machine(const MachineOptions& options)
    : video_(options.hasGraphicsMode), mouseInstalled_(options.mouseInstalled) {
  clock_.SetTimeOfDay(options.timeOfDay_cs);
}

uint16_t Machine::ReadVectorTableWord(uint16_t address) const {
  if (address >= kVectorTableEnd || !mouseInstalled_) return 0;
  if (address == kMouseVectorOffsetAddress) return kDriverOffset;
  if (address == kMouseVectorSegmentAddress) return kDriverSegment;
  return 0;
}

uint64_t Machine::ObservableState() const {
  return video_.Generation() + mouse_.DisplayGeneration() + mouse_.StateGeneration() +
         keyboard_.Generation();
}

void Machine::Poll(PollKind kind) {
  const uint64_t state = ObservableState();
  const bool input = kind == PollKind::kInput;
  quietInputPolls_ =
      input && lastPollWasInput_ && state == stateAtLastPoll_ ? quietInputPolls_ + 1 : 0;
  const bool idle = input && quietInputPolls_ >= kQuietPollsBeforeIdle;
  // What the host delivers now counts as a change at the next poll, so the
  // program always has a poll to see it before the machine calls it idle.
  stateAtLastPoll_ = state;
  lastPollWasInput_ = input;
  if (host_ != nullptr) host_->OnPoll(*this, kind, idle);
}

void Machine::ComposeAttributes(std::array<uint8_t, kGraphicsWidth * kGraphicsHeight>& out) const {
  out = video_.Pixels();
  mouse_.ComposeOver(out.data(), kGraphicsWidth, kGraphicsHeight);
}

void Machine::ComposeFrame(Frame& frame) const {
  const auto& palette = video_.Palette();
  std::array<uint32_t, 16> rgb{};
  for (int k = 0; k < 16; ++k) rgb[k] = kStandardColours[palette[k]];

  if (video_.Mode() == VideoMode::kGraphics320x200) {
    frame.width = kGraphicsWidth;
    frame.height = kGraphicsHeight;
    frame.pixels.resize(size_t{kGraphicsWidth} * kGraphicsHeight);
    std::array<uint8_t, kGraphicsWidth * kGraphicsHeight> attributes;
    ComposeAttributes(attributes);
    for (size_t i = 0; i < attributes.size(); ++i) frame.pixels[i] = rgb[attributes[i]];
    return;
  }

  // The text mode shows no mouse pointer: the driver's pointer belongs to
  // the graphics mode the program set it up in.
  frame.width = kTextScreenWidth;
  frame.height = kTextScreenHeight;
  frame.pixels.resize(size_t{kTextScreenWidth} * kTextScreenHeight);
  const auto& font = Font8x14();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const VideoAdapter::Cell cell = video_.TextCell(column, row);
      const uint32_t foreground = rgb[cell.attribute & 0x0F];
      // Bit 7 of the attribute is blink, not background intensity.
      const uint32_t background = rgb[(cell.attribute >> 4) & 0x07];
      for (int gy = 0; gy < kTextCellHeight; ++gy) {
        const uint8_t bits = font[cell.character * kTextCellHeight + gy];
        uint32_t* line = &frame.pixels[size_t(row * kTextCellHeight + gy) * kTextScreenWidth +
                                       column * kCellWidth];
        for (int gx = 0; gx < kCellWidth; ++gx) {
          line[gx] = (bits & (0x80 >> gx)) ? foreground : background;
        }
      }
    }
  }
}

}  // namespace pc
