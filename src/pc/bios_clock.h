// The BIOS time-of-day tick count (interrupt 1Ah, function 0).
//
// The emulated machine keeps one master clock: the number of input clocks of
// the programmable interval timer (1193182 a second) since the machine was
// started. The timer's channel 0 divides them by 65536, and every time it
// rolls over the BIOS adds one to its count of ticks since midnight. That
// count is kept here as the BIOS keeps it: it steps by exactly one a tick and
// goes back to 0 when it reaches 1800B0h, setting the midnight flag. Because
// 1800B0h ticks are 0.15 s short of a real day, the count and the time of day
// drift apart slowly, as they do on a real PC.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint64_t kPitClocksPerSecond = 1193182;
constexpr uint64_t kPitClocksPerTick = 65536;
constexpr uint32_t kTicksPerBiosDay = 0x1800B0;
constexpr uint32_t kCentisecondsPerDay = 24u * 60u * 60u * 100u;

struct TickReading {
  uint32_t ticks;  // CX:DX
  bool midnight;   // AL: the count passed midnight since the last read
};

class BiosClock {
 public:
  // Sets the time of day as DOS does at boot: the tick count is derived from
  // it, and the timer's phase within the current tick is kept.
  void SetTimeOfDay(uint32_t timeOfDay_cs);

  // Lets the given number of timer input clocks pass.
  void Advance(uint64_t pitClocks);

  // Interrupt 1Ah, function 0: reading clears the midnight flag.
  TickReading ReadTicks();

  uint32_t TickCount() const { return ticks_; }
  uint32_t TimeOfDayCentiseconds() const;
  // Timer input clocks since the machine started: never wraps.
  uint64_t Elapsed() const { return elapsed_; }
  uint64_t PitClocksUntilNextTick() const { return kPitClocksPerTick - phase_; }

 private:
  uint32_t startTime_cs_ = 0;
  uint64_t elapsed_ = 0;
  uint32_t ticks_ = 0;
  uint64_t phase_ = 0;  // timer input clocks into the current tick
  bool midnight_ = false;
};

}  // namespace pc
