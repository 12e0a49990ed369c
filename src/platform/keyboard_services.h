// The keyboard and clock as the program sees them: keys read without
// waiting, the wait for any key press, and the time of day.
#pragma once

#include <string>

#include "pc/machine.h"

namespace platform {

class KeyboardServices {
 public:
  explicit KeyboardServices(pc::Machine& machine) : machine_(machine) {}

  // Never waits. The empty text when no key is waiting; one character for a
  // key with a character code; code 0 then the scan code for one without.
  std::string ReadKey();

  // Returns at the next press of any key after the call, Shift, Ctrl and Alt
  // included. The key is not taken from the buffer.
  void WaitKeyPress();

  // The time of day in seconds with hundredths, single precision.
  float SecondsSinceMidnight() const;

 private:
  pc::Machine& machine_;
};

}  // namespace platform
