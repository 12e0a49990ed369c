/*
 * Drives the emulated BIOS tick counter and the tick wait that depends on it. The first tests set
 * a time of day on a bare clock, advance it in PIT clocks and compare the count, its return to
 * zero and the midnight flag. The wait tests use the clock inside a machine, where a host moves
 * time forward from the clock polls, so a wait gets to its end by polling.
 */
#include "pc/bios_clock.h"

#include <gtest/gtest.h>

#include "device/device.h"
#include "pc/machine.h"

namespace {

// Centiseconds since midnight, with no range check: Clock(12, 0, 0, 0) is 4320000.
constexpr uint32_t Clock(int h, int m, int s, int cs) { return ((h * 60 + m) * 60 + s) * 100 + cs; }

TEST(BiosClock, TickCountFollowsTheTimeOfDay) {
  struct Case {
    uint32_t time_cs;
    uint32_t ticks;
  };
  // ticks = floor(seconds * 1193182 / 65536)
  const Case cases[] = {{0, 0},
                        {Clock(0, 0, 1, 0), 18},
                        {Clock(12, 0, 0, 0), 786521},
                        {Clock(23, 59, 59, 80), 0x1800AF},
                        // Past the end of the BIOS day, a little before the real midnight.
                        {Clock(23, 59, 59, 90), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.time_cs << " cs");
    pc::BiosClock clock;
    clock.SetTimeOfDay(c.time_cs);
    EXPECT_EQ(clock.TickCount(), c.ticks);
  }
}

TEST(BiosClock, MidnightResetsTheCountAndFlagsItOnce) {
  pc::BiosClock clock;
  clock.SetTimeOfDay(Clock(23, 59, 59, 80));
  ASSERT_EQ(clock.TickCount(), 0x1800AFu);
  // Lands exactly on the next tick boundary. 0x1800AF is the last count of the day, so 0 follows
  // it and not 0x1800B0.
  clock.Advance(clock.PitClocksUntilNextTick());
  const auto reading = clock.ReadTicks();
  EXPECT_EQ(reading.ticks, 0u);
  EXPECT_TRUE(reading.midnight);
  EXPECT_FALSE(clock.ReadTicks().midnight);
}

TEST(BiosClock, StepsOnePerTick) {
  pc::BiosClock clock;
  clock.SetTimeOfDay(Clock(8, 30, 0, 0));
  const uint32_t start = clock.TickCount();
  // One PIT clock short of the boundary must not move the count, and the single clock after it
  // must. Ten whole ticks then make eleven steps from start.
  clock.Advance(clock.PitClocksUntilNextTick() - 1);
  EXPECT_EQ(clock.TickCount(), start);
  clock.Advance(1);
  EXPECT_EQ(clock.TickCount(), start + 1);
  clock.Advance(10 * pc::kPitClocksPerTick);
  EXPECT_EQ(clock.TickCount(), start + 11);
}

// A host that lets time pass at every clock poll, in steps of its choosing.
class SteppingHost : public pc::Host {
 public:
  explicit SteppingHost(uint64_t step) : step_(step) {}
  void OnPoll(pc::Machine& machine, pc::PollKind kind, bool) override {
    if (kind == pc::PollKind::kClock) {
      machine.AdvanceTime(step_);
      ++polls;
    }
  }
  int polls = 0;

 private:
  uint64_t step_;
};

TEST(WaitTicks, EndsAfterNTicksAcrossMidnightAndAfterAStall) {
  struct Case {
    const char* name;
    uint32_t start_cs;
    uint64_t step;
    int16_t n;
    uint64_t wanted;
  };
  // At 23:59:59.70 the count is 0x1800AD, so five ticks run 0x1800AE, 0x1800AF, 0, 1, 2: the wait
  // ends on a count below the one it started from.
  const Case cases[] = {
      {"one tick just before midnight", Clock(23, 59, 59, 80), pc::kPitClocksPerTick / 8, 1, 1},
      {"five ticks across midnight", Clock(23, 59, 59, 70), pc::kPitClocksPerTick / 8, 5, 5},
      {"a stall jumps the count", Clock(10, 0, 0, 0), 40 * pc::kPitClocksPerTick, 3, 3},
      {"read as unsigned", Clock(10, 0, 0, 0), 1000 * pc::kPitClocksPerTick, -1, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::MachineOptions options;
    options.timeOfDay_cs = c.start_cs;
    pc::Machine machine(options);
    SteppingHost host(c.step);
    machine.SetHost(&host);
    device::Device device(machine);
    // PIT clocks already spent in the current tick. With them added, the division below counts
    // tick boundaries crossed, not whole tick lengths waited.
    const uint64_t phase = pc::kPitClocksPerTick - machine.Clock().PitClocksUntilNextTick();
    const uint64_t before = machine.Clock().Elapsed();
    device.WaitTicks(c.n);
    const uint64_t ticksPassed =
        (phase + machine.Clock().Elapsed() - before) / pc::kPitClocksPerTick;
    // Ticks that one poll can jump, rounded up: 1 for an eighth of a tick, 40 for the stall. The
    // overshoot must stay below that, so the stall with n = 3 may end after 3 to 42 ticks.
    const uint64_t ticksPerStep = (c.step + pc::kPitClocksPerTick - 1) / pc::kPitClocksPerTick;
    EXPECT_GE(ticksPassed, c.wanted);
    EXPECT_LT(ticksPassed, c.wanted + ticksPerStep);
  }
}

TEST(WaitTicks, ZeroReturnsWithoutReadingTheClock) {
  pc::Machine machine;
  SteppingHost host(1);
  machine.SetHost(&host);
  device::Device device(machine);
  device.WaitTicks(0);
  EXPECT_EQ(host.polls, 0);
}

TEST(WaitTicks, OneTickEndsAtTheNextChange) {
  pc::Machine machine;
  SteppingHost host(pc::kPitClocksPerTick / 4);
  machine.SetHost(&host);
  machine.AdvanceTime(pc::kPitClocksPerTick / 2);
  device::Device device(machine);
  const uint32_t before = machine.Clock().TickCount();
  device.WaitTicks(1);
  EXPECT_EQ(machine.Clock().TickCount(), before + 1);
  EXPECT_LE(host.polls, 4);
}

}  // namespace
