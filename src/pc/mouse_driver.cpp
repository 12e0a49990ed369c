#include "pc/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace pc {

namespace {

// The driver's own arrow, shown until a program sets a shape: a white arrow
// with a black outline, hot spot at its tip.
// clang-format off
constexpr PointerPicture kDefaultArrow = {
    // screen mask
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F,
    // cursor mask
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
// clang-format on

constexpr int kHotSpotLimit = 16;

int Signed(uint16_t word) { return static_cast<int16_t>(word); }

}  // namespace

MouseDriver::MouseDriver() : picture_(kDefaultArrow) {}

void MouseDriver::Reset(MouseRegisters& registers) {
  const bool wasShown = PointerShown();
  visibility_ = -1;
  minX_ = 0;
  maxX_ = kVirtualWidth - 1;
  minY_ = 0;
  maxY_ = kVirtualHeight - 1;
  // The reset centres the pointer; the host's pointer takes over at its next
  // move.
  hostX_ = kVirtualWidth / 2;
  hostY_ = kVirtualHeight / 2;
  Clamp();
  picture_ = kDefaultArrow;
  hotColumn_ = 0;
  hotRow_ = 0;
  buttonsLatched_ = 0;
  if (wasShown) ++displayGeneration_;
  registers.ax = static_cast<uint16_t>(kMouseDriverInstalled);
  registers.bx = 0xFFFF;  // two buttons
}

void MouseDriver::Clamp() {
  const int newX = std::clamp(hostX_, minX_, maxX_);
  const int newY = std::clamp(hostY_, minY_, maxY_);
  if (newX != x_ || newY != y_) {
    x_ = newX;
    y_ = newY;
    // Service 3 reports the new place even while the pointer is hidden.
    ++stateGeneration_;
    PictureChanged();
  }
}

void MouseDriver::Int33(MouseRegisters& registers, std::span<const uint16_t> block) {
  namespace service = mouse_service;
  switch (registers.ax) {
    case service::kReset:
      Reset(registers);
      break;
    case service::kShowPointer:
      if (visibility_ < 0) {
        ++visibility_;
        if (PointerShown()) ++displayGeneration_;
      }
      break;
    case service::kHidePointer:
      if (PointerShown()) ++displayGeneration_;
      if (visibility_ > -32768) --visibility_;
      break;
    case service::kReadPositionAndButtons: {
      const uint16_t buttons = buttonsDown_ | buttonsLatched_;
      if (buttonsLatched_ != 0) ++stateGeneration_;
      buttonsLatched_ = 0;
      registers.bx = buttons;
      // In this mode x counts two units a pixel and is always even.
      registers.cx = static_cast<uint16_t>(x_ & ~1);
      registers.dx = static_cast<uint16_t>(y_);
      break;
    }
    case service::kSetHorizontalLimits:
    case service::kSetVerticalLimits: {
      int low = Signed(registers.cx);
      int high = Signed(registers.dx);
      if (low > high) std::swap(low, high);
      if (registers.ax == service::kSetHorizontalLimits) {
        minX_ = low;
        maxX_ = high;
      } else {
        minY_ = low;
        maxY_ = high;
      }
      Clamp();
      break;
    }
    case service::kSetGraphicsShape:
      if (block.size() < picture_.size()) break;
      hotColumn_ = std::clamp(Signed(registers.bx), -kHotSpotLimit, kHotSpotLimit);
      hotRow_ = std::clamp(Signed(registers.cx), -kHotSpotLimit, kHotSpotLimit);
      std::copy_n(block.begin(), picture_.size(), picture_.begin());
      PictureChanged();
      break;
    default:
      // Services this machine's programs never call answer nothing and leave
      // the registers as they were.
      break;
  }
}

void MouseDriver::HostMoveTo(int x, int y) {
  hostX_ = std::clamp(x, -32768, 32767);
  hostY_ = std::clamp(y, -32768, 32767);
  Clamp();
}

void MouseDriver::HostButton(uint16_t buttonBit, bool down) {
  if (down) {
    buttonsDown_ |= buttonBit;
    buttonsLatched_ |= buttonBit;
  } else {
    buttonsDown_ &= static_cast<uint16_t>(~buttonBit);
  }
  ++stateGeneration_;
}

void MouseDriver::ComposeOver(uint8_t* attributes, int width, int height) const {
  if (!PointerShown()) return;
  const int left = x_ / kMouseUnitsPerPixelX - hotColumn_;
  const int top = y_ - hotRow_;
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= height) continue;
    const uint16_t screenMask = picture_[row];
    const uint16_t cursorMask = picture_[16 + row];
    for (int column = 0; column < 16; ++column) {
      const int x = left + column;
      if (x < 0 || x >= width) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
      uint8_t& pixel = attributes[y * width + x];
      pixel =
          static_cast<uint8_t>(((screenMask & bit) ? pixel : 0) ^ ((cursorMask & bit) ? 0x0F : 0));
    }
  }
}

}  // namespace pc
