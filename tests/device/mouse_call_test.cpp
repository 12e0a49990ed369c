/*
 * Checks how a device's MouseCall passes four in-out words to the emulated mouse driver and what
 * comes back in them. Each test builds its own machine and device and resets first; the tests of
 * other services rely on that reset having found the driver.
 */
#include <gtest/gtest.h>

#include "device/device.h"
#include "pc/machine.h"

namespace {

using namespace pc::mouse_service;

TEST(MouseCall, ResetWithNoDriverAnswersWithoutCallingIt) {
  pc::MachineOptions options;
  options.mouseInstalled = false;
  pc::Machine machine(options);
  device::Device device(machine);
  // Distinct start values tell a written word from a kept one: m2 turns from 5 to -1, while 6 and
  // 7 survive.
  int16_t m1 = kReset, m2 = 5, m3 = 6, m4 = 7;
  device.MouseCall(m1, m2, m3, m4);
  EXPECT_EQ(m1, 0);
  EXPECT_EQ(m2, -1);
  EXPECT_EQ(m3, 6);
  EXPECT_EQ(m4, 7);
  EXPECT_FALSE(device.DriverSeen());
  // Interrupt 33h has its vector at 0x33 * 4 = 0xCC, offset word first, segment at 0xCE; both zero
  // means no handler.
  EXPECT_EQ(machine.ReadVectorTableWord(0xCC), 0);
  EXPECT_EQ(machine.ReadVectorTableWord(0xCE), 0);
}

TEST(MouseCall, ResetWithADriverCallsItAndRemembers) {
  pc::Machine machine;
  device::Device device(machine);
  EXPECT_NE(machine.ReadVectorTableWord(0xCE), 0);
  int16_t m1 = kReset, m2 = 0, m3 = 0, m4 = 0;
  device.MouseCall(m1, m2, m3, m4);
  EXPECT_EQ(m1, -1);
  EXPECT_EQ(m2, -1);
  EXPECT_EQ(m3, 0);
  EXPECT_EQ(m4, 0);
  EXPECT_TRUE(device.DriverSeen());
  // Every later call goes straight to the driver.
  m1 = kShowPointer;
  device.MouseCall(m1, m2, m3, m4);
  EXPECT_TRUE(machine.Mouse().PointerShown());
}

TEST(MouseCall, ReadReturnsButtonsAndPositionWhateverTheArgumentsHeld) {
  pc::Machine machine;
  device::Device device(machine);
  int16_t m1 = kReset, m2 = 0, m3 = 0, m4 = 0;
  device.MouseCall(m1, m2, m3, m4);
  machine.MovePointer(123, 45);
  machine.SetButton(pc::kRightButton, true);
  // None of these values equals its expected result, so an output left unwritten fails the test.
  m1 = kReadPositionAndButtons, m2 = 99, m3 = -5, m4 = 1000;
  device.MouseCall(m1, m2, m3, m4);
  EXPECT_EQ(m1, 3);
  EXPECT_EQ(m2, 2);
  EXPECT_EQ(m3, 122);  // even in this mode
  EXPECT_EQ(m4, 45);
}

TEST(MouseCall, ShapeRecordIsReadNeverWritten) {
  pc::Machine machine;
  device::Device device(machine);
  int16_t m1 = kReset, m2 = 0, m3 = 0, m4 = 0;
  device.MouseCall(m1, m2, m3, m4);
  device::ShapeRecord shape{};
  // Word i repeats the hex digit i % 16, so word 3 is 0x3333 and a shifted copy would show.
  for (size_t i = 0; i < shape.size(); ++i) shape[i] = static_cast<int16_t>(0x1111 * (i % 16));
  const device::ShapeRecord copy = shape;
  // Repeated calls would also expose a change that only a later call makes.
  for (int times = 0; times < 3; ++times) {
    m1 = kSetGraphicsShape, m2 = 7, m3 = 7;
    device.MouseCall(m1, m2, m3, shape);
    EXPECT_EQ(m1, 9);
    EXPECT_EQ(m2, 7);
    EXPECT_EQ(m3, 7);
  }
  EXPECT_EQ(shape, copy);
  EXPECT_EQ(machine.Mouse().HotSpotColumn(), 7);
  EXPECT_EQ(machine.Mouse().Picture()[3], 0x3333);
}

TEST(MouseCall, ServiceTwelveReadsNothingPastItsArguments) {
  pc::Machine machine;
  device::Device device(machine);
  int16_t m1 = kReset, m2 = 0, m3 = 0, m4 = 0;
  device.MouseCall(m1, m2, m3, m4);
  m1 = kSetEventHandler, m2 = 1, m3 = 2, m4 = 3;
  device.MouseCall(m1, m2, m3, m4);
  EXPECT_EQ(m4, 3);  // kept, as after service 9
}

}  // namespace
