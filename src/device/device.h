// The game's two doors into the machine: the mouse driver call and the
// wait for clock ticks.
#pragma once

#include <array>
#include <cstdint>

#include "pc/machine.h"

namespace device {

// A graphics pointer shape as the game hands it to the driver: 16 screen-mask
// words then 16 cursor-mask words. Handing over the whole record, not the
// address of its first word, keeps the driver's read inside it.
using ShapeRecord = std::array<int16_t, 32>;

class Device {
 public:
  explicit Device(pc::Machine& machine) : machine_(machine) {}

  // Mouse driver service m1 with operands m2, m3, m4; the driver's AX, BX,
  // CX and DX come back in m1, m2, m3 and m4.
  void MouseCall(int16_t& m1, int16_t& m2, int16_t& m3, int16_t& m4);
  // The same call with a shape record in place of m4, for service 9 (set the
  // graphics pointer shape). The record is read, never written.
  void MouseCall(int16_t& m1, int16_t& m2, int16_t& m3, ShapeRecord& m4);

  // Returns once n ticks of the BIOS count (read as unsigned) have passed.
  void WaitTicks(const int16_t& n);

  bool DriverSeen() const { return driverSeen_; }

 private:
  void Call(int16_t& m1, int16_t& m2, int16_t& m3, int16_t* m4, const ShapeRecord* shape);

  pc::Machine& machine_;
  // Set by the first reset that finds the driver's vector filled.
  bool driverSeen_ = false;
};

}  // namespace device
