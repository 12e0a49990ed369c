/*
 * Calls the emulated mouse driver the way a program does, through Int33 with a set of registers,
 * while the Host methods play the part of the real mouse. Most tests reset the driver first, which
 * fixes the position, the limits and the visibility counter they start from. Results are then read
 * from the returned registers, from the driver's accessors or from a picture the pointer is
 * composed over.
 */
#include "pc/mouse_driver.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace pc::mouse_service;

// Int33 writes its answers into the registers it is given, so the local copy is what comes back.
// No shape can be passed this way; tests that set one call Int33 themselves.
pc::MouseRegisters Call(pc::MouseDriver& driver, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
                        uint16_t dx = 0) {
  pc::MouseRegisters registers{ax, bx, cx, dx};
  driver.Int33(registers);
  return registers;
}

TEST(MouseDriver, ResetAnswersInstalledHiddenAndCentred) {
  pc::MouseDriver driver;
  // Moved away from the centre first, so that the 320, 100 read below must come from the reset.
  driver.HostMoveTo(17, 3);
  const auto reset = Call(driver, kReset);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(reset.bx, 0xFFFF);
  EXPECT_EQ(driver.VisibilityCounter(), -1);
  EXPECT_FALSE(driver.PointerShown());
  const auto read = Call(driver, kReadPositionAndButtons);
  EXPECT_EQ(read.cx, 320);
  EXPECT_EQ(read.dx, 100);
  EXPECT_EQ(driver.MinX(), 0);
  EXPECT_EQ(driver.MaxX(), 639);
  EXPECT_EQ(driver.MaxY(), 199);
}

TEST(MouseDriver, VisibilityCounterNeverRisesAboveZero) {
  constexpr uint16_t kShow = kShowPointer;
  constexpr uint16_t kHide = kHidePointer;
  struct Case {
    std::vector<uint16_t> services;
    int counter;
  };
  // Counting starts at -1 after the reset. Show, hide, hide, show runs 0, -1, -2, -1; extra shows
  // at 0 are not saved up, and the pointer is visible at exactly 0.
  const Case cases[] = {
      {{kShow}, 0},
      {{kShow, kShow, kShow}, 0},
      {{kHide}, -2},
      {{kShow, kHide}, -1},
      {{kShow, kHide, kHide, kShow}, -1},
      {{kShow, kHide, kHide, kShow, kShow}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("services " + testing::PrintToString(c.services));
    pc::MouseDriver driver;
    Call(driver, kReset);
    for (uint16_t service : c.services) Call(driver, service);
    EXPECT_EQ(driver.VisibilityCounter(), c.counter);
    EXPECT_EQ(driver.PointerShown(), c.counter == 0);
  }
}

TEST(MouseDriver, LimitsSwapClampAtOnceAndFollowTheHostWithoutDrift) {
  pc::MouseDriver driver;
  Call(driver, kReset);
  driver.HostMoveTo(600, 190);
  // A minimum above the maximum is swapped.
  Call(driver, kSetHorizontalLimits, 0, 572, 10);
  Call(driver, kSetVerticalLimits, 0, 195, 5);
  EXPECT_EQ(driver.MinX(), 10);
  EXPECT_EQ(driver.MaxX(), 572);
  EXPECT_EQ(driver.X(), 572);  // clamped at once
  EXPECT_EQ(driver.Y(), 190);

  struct Move {
    int x, y, wantX, wantY;
  };
  // Positions are absolute, so an overshoot leaves nothing behind: after being held at 10 and then
  // at 572, the pointer goes straight to 300 when the host does.
  const Move moves[] = {
      {-50, -50, 10, 5}, {639, 199, 572, 195}, {300, 100, 300, 100}, {11, 6, 11, 6}};
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << "host at " << m.x << "," << m.y);
    driver.HostMoveTo(m.x, m.y);
    EXPECT_EQ(driver.X(), m.wantX);
    EXPECT_EQ(driver.Y(), m.wantY);
  }
  // In this mode the reported x is always even.
  EXPECT_EQ(Call(driver, kReadPositionAndButtons).cx, 10);
}

TEST(MouseDriver, SignedLimits) {
  pc::MouseDriver driver;
  Call(driver, kReset);
  // As an unsigned number -20 would be 65516, above the maximum of 30, and the two limits would be
  // swapped.
  Call(driver, kSetVerticalLimits, 0, static_cast<uint16_t>(-20), 30);
  driver.HostMoveTo(0, -100);
  EXPECT_EQ(static_cast<int16_t>(Call(driver, kReadPositionAndButtons).dx), -20);
}

TEST(MouseDriver, QuickClickBetweenReadsIsSeenOnce) {
  pc::MouseDriver driver;
  Call(driver, kReset);
  // Press and release both happen before a read. The click must still be reported once, and then
  // be gone.
  driver.HostButton(pc::kLeftButton, true);
  driver.HostButton(pc::kLeftButton, false);
  EXPECT_EQ(Call(driver, kReadPositionAndButtons).bx, 1);
  EXPECT_EQ(Call(driver, kReadPositionAndButtons).bx, 0);
  // A button that stays down is reported by both reads; right is bit 1, left is bit 0.
  driver.HostButton(pc::kRightButton, true);
  EXPECT_EQ(Call(driver, kReadPositionAndButtons).bx, 2);
  EXPECT_EQ(Call(driver, kReadPositionAndButtons).bx, 2);
}

TEST(MouseDriver, MasksAndHotSpot) {
  pc::MouseDriver driver;
  Call(driver, kReset);
  // Row 0: AND 1 / XOR 0 keeps, AND 1 / XOR 1 inverts, AND 0 / XOR 0 gives 0,
  // AND 0 / XOR 1 gives 15, in the four leftmost pixels.
  std::array<uint16_t, 32> shape{};
  shape.fill(0xFFFF);
  for (int row = 16; row < 32; ++row) shape[row] = 0;
  shape[0] = 0xCFFF;   // screen mask 1100...
  shape[16] = 0x5000;  // cursor mask 0101...
  pc::MouseRegisters registers{kSetGraphicsShape, 2, 3, 0};
  driver.Int33(registers, shape);
  Call(driver, kShowPointer);
  // Horizontal positions run to 639 over 320 pixels, hence the doubling.
  driver.HostMoveTo(2 * 12, 20);  // hot spot at pixel (12, 20)

  std::vector<uint8_t> picture(320 * 200, 6);
  driver.ComposeOver(picture.data(), 320, 200);
  // The hot spot (2, 3) sits on pixel (12, 20), which puts the top left corner of the shape at
  // (10, 17).
  const int top = 20 - 3;
  const int left = 12 - 2;
  EXPECT_EQ(picture[top * 320 + left + 0], 6);
  EXPECT_EQ(picture[top * 320 + left + 1], 15 - 6);
  EXPECT_EQ(picture[top * 320 + left + 2], 0);
  EXPECT_EQ(picture[top * 320 + left + 3], 15);
  EXPECT_EQ(picture[top * 320 + left + 4], 6);
  EXPECT_EQ(picture[(top - 1) * 320 + left + 1], 6);
}

TEST(MouseDriver, PointerClipsAtTheScreenEdgeAndHidesWhenHidden) {
  pc::MouseDriver driver;
  Call(driver, kReset);
  std::array<uint16_t, 32> shape{};
  // With both masks all ones the shape inverts whatever it covers, so on a picture of zeros any
  // drawn pixel becomes nonzero and can be counted.
  shape.fill(0xFFFF);
  for (int row = 16; row < 32; ++row) shape[row] = 0xFFFF;
  pc::MouseRegisters registers{kSetGraphicsShape, static_cast<uint16_t>(-16), 16, 0};
  driver.Int33(registers, shape);
  EXPECT_EQ(driver.HotSpotColumn(), -16);
  driver.HostMoveTo(639, 199);
  std::vector<uint8_t> picture(320 * 200, 0);
  driver.ComposeOver(picture.data(), 320, 200);
  EXPECT_EQ(picture[199 * 320 + 319], 0) << "hidden pointer drawn";
  Call(driver, kShowPointer);
  driver.ComposeOver(picture.data(), 320, 200);
  // Top left at (319 + 16, 199 - 16): entirely off the right edge.
  int drawn = 0;
  for (uint8_t p : picture) drawn += p != 0;
  EXPECT_EQ(drawn, 0);
}

TEST(MouseDriver, ShapeNeedsAWholeBlock) {
  pc::MouseDriver driver;
  Call(driver, kReset);
  const auto before = driver.Picture();
  // One word less than the two masks need: the request must leave the current shape alone.
  std::array<uint16_t, 31> tooShort{};
  pc::MouseRegisters registers{kSetGraphicsShape, 7, 7, 0};
  driver.Int33(registers, tooShort);
  EXPECT_EQ(driver.Picture(), before);
}

}  // namespace
