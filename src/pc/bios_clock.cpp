#include "pc/bios_clock.h"

namespace pc {

void BiosClock::SetTimeOfDay(uint32_t timeOfDay_cs) {
  startTime_cs_ = timeOfDay_cs % kCentisecondsPerDay;
  elapsed_ = 0;
  const uint64_t sinceMidnight = uint64_t{startTime_cs_} * kPitClocksPerSecond / 100;
  // The last 0.15 s of a real day lie past the BIOS day; a count set there
  // has already passed its midnight.
  const uint64_t ticks = sinceMidnight / kPitClocksPerTick;
  ticks_ = static_cast<uint32_t>(ticks % kTicksPerBiosDay);
  midnight_ = ticks >= kTicksPerBiosDay;
  phase_ = sinceMidnight % kPitClocksPerTick;
}

void BiosClock::Advance(uint64_t pitClocks) {
  elapsed_ += pitClocks;
  const uint64_t total = phase_ + pitClocks;
  phase_ = total % kPitClocksPerTick;
  const uint64_t newTicks = uint64_t{ticks_} + total / kPitClocksPerTick;
  if (newTicks >= kTicksPerBiosDay) midnight_ = true;
  ticks_ = static_cast<uint32_t>(newTicks % kTicksPerBiosDay);
}

TickReading BiosClock::ReadTicks() {
  const TickReading reading{ticks_, midnight_};
  midnight_ = false;
  return reading;
}

uint32_t BiosClock::TimeOfDayCentiseconds() const {
  const uint64_t passed_cs = elapsed_ * 100 / kPitClocksPerSecond;
  return static_cast<uint32_t>((startTime_cs_ + passed_cs) % kCentisecondsPerDay);
}

}  // namespace pc
