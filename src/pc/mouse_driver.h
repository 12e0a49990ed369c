// The mouse driver of interrupt 33h, in the services a program for an EGA PC
// relies on: 0 reset, 1 show, 2 hide, 3 position and buttons, 7 and 8
// limits, 9 graphics pointer shape.
//
// A real driver draws its pointer into video memory and saves the pixels
// beneath it. This one never touches video memory: the pointer is composed
// over the picture whenever a frame is shown (Machine::ComposeFrame), which
// a player cannot tell apart from a driver that restores the background
// faithfully.
//
// The host drives it with an absolute position. That position is mapped
// straight to the driver's units and clamped to the limits in force, so the
// pointer stops at a limit and follows again, with no drift, as soon as the
// host pointer comes back inside.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pc {

struct MouseRegisters {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
};

// A graphics pointer: 16 screen-mask words then 16 cursor-mask words, one
// word a row, bit 15 the leftmost pixel.
using PointerPicture = std::array<uint16_t, 32>;

// The services of interrupt 33h, by the number a program puts in AX.
namespace mouse_service {
inline constexpr int16_t kReset = 0;
inline constexpr int16_t kShowPointer = 1;
inline constexpr int16_t kHidePointer = 2;
inline constexpr int16_t kReadPositionAndButtons = 3;
inline constexpr int16_t kSetHorizontalLimits = 7;
inline constexpr int16_t kSetVerticalLimits = 8;
inline constexpr int16_t kSetGraphicsShape = 9;
inline constexpr int16_t kSetEventHandler = 12;
}  // namespace mouse_service

// What the reset answers in AX when a driver is installed.
inline constexpr int16_t kMouseDriverInstalled = -1;

enum MouseButtonBit : uint16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// The virtual screen of the 320 x 200 mode: x counts two units a pixel.
constexpr int kMouseUnitsPerPixelX = 2;
constexpr int kVirtualWidth = 640;
constexpr int kVirtualHeight = 200;

class MouseDriver {
 public:
  MouseDriver();

  // One call of interrupt 33h with the service number in AX. `block` is the
  // memory that ES:DX points at, for the services that read a block of words
  // (service 9 reads 32); the driver reads nothing beyond it.
  void Int33(MouseRegisters& registers, std::span<const uint16_t> block = {});

  // From the host: the pointer's hot spot in driver units, and the buttons.
  void HostMoveTo(int x, int y);
  void HostButton(uint16_t buttonBit, bool down);

  bool PointerShown() const { return visibility_ == 0; }
  int VisibilityCounter() const { return visibility_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int MinX() const { return minX_; }
  int MaxX() const { return maxX_; }
  int MinY() const { return minY_; }
  int MaxY() const { return maxY_; }
  int HotSpotColumn() const { return hotColumn_; }
  int HotSpotRow() const { return hotRow_; }
  const PointerPicture& Picture() const { return picture_; }

  // Applies the pointer, when shown, to a 320 x 200 picture of attributes:
  // each pixel under it becomes (pixel AND screen mask) XOR cursor mask, the
  // mask bit standing for all four colour planes.
  void ComposeOver(uint8_t* attributes, int width, int height) const;

  // Changes whenever the pointer's picture on the screen may have changed.
  uint64_t DisplayGeneration() const { return displayGeneration_; }
  // Presses no read has reported yet.
  uint16_t LatchedButtons() const { return buttonsLatched_; }
  // Changes whenever a read has taken a latched button press.
  uint64_t StateGeneration() const { return stateGeneration_; }

 private:
  void Reset(MouseRegisters& registers);
  void Clamp();
  void PictureChanged() {
    if (PointerShown()) ++displayGeneration_;
  }

  int visibility_ = -1;
  int hostX_ = kVirtualWidth / 2;
  int hostY_ = kVirtualHeight / 2;
  int x_ = kVirtualWidth / 2;
  int y_ = kVirtualHeight / 2;
  int minX_ = 0;
  int maxX_ = kVirtualWidth - 1;
  int minY_ = 0;
  int maxY_ = kVirtualHeight - 1;
  int hotColumn_ = 0;
  int hotRow_ = 0;
  PointerPicture picture_{};
  uint16_t buttonsDown_ = 0;
  // Presses not yet reported by a read: a click whose press and release both
  // arrive between two reads is still seen once.
  uint16_t buttonsLatched_ = 0;
  uint64_t displayGeneration_ = 0;
  uint64_t stateGeneration_ = 0;
};

}  // namespace pc
