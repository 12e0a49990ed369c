/*
 * Brings the machine up to date with a poll before it looks for keys, and reads the time of day
 * from the machine's clock.
 */
#include "platform/keyboard_services.h"

namespace platform {

std::string KeyboardServices::ReadKey() {
  machine_.Poll(pc::PollKind::kInput);
  const auto key = machine_.Keys().Read();
  if (!key) return {};
  if (key->character != 0) return std::string(1, static_cast<char>(key->character));
  // The initializer list keeps the leading zero, so the result has length 2.
  return std::string{'\0', static_cast<char>(key->scan)};
}

void KeyboardServices::WaitKeyPress() {
  const uint64_t pressesBefore = machine_.Keys().PressCount();
  do {
    machine_.Poll(pc::PollKind::kInput);
  } while (machine_.Keys().PressCount() == pressesBefore);
}

float KeyboardServices::SecondsSinceMidnight() const {
  const uint32_t time_cs = machine_.Clock().TimeOfDayCentiseconds();
  return static_cast<float>(time_cs / 100) + static_cast<float>(time_cs % 100) / 100.0f;
}

}  // namespace platform
