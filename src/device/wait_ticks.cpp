// The wait counts the changes of the tick count itself rather than waiting
// for the low word to reach a target: at midnight the count goes from
// 1800AFh back to 0 and such a target would be missed for most of an hour's
// worth of low words, and a count that jumps by several ticks after a stall
// of the host would miss it too. Counting the steps, modulo the BIOS day,
// ends the wait after n ticks whatever the time of day.
#include "device/device.h"

namespace device {

void Device::WaitTicks(const int16_t& n) {
  const uint32_t wanted = static_cast<uint16_t>(n);
  if (wanted == 0) return;
  uint32_t previous = machine_.Clock().ReadTicks().ticks;
  uint32_t passed = 0;
  while (passed < wanted) {
    machine_.Poll(pc::PollKind::kClock);
    const uint32_t now = machine_.Clock().ReadTicks().ticks;
    passed += (now + pc::kTicksPerBiosDay - previous) % pc::kTicksPerBiosDay;
    previous = now;
  }
}

}  // namespace device
