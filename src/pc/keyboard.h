// The BIOS keyboard buffer (interrupt 16h) and the key presses behind it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

// One buffered keystroke: the character code (0 for a key without one) and
// the scan code.
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const KeyStroke&) const = default;
};

class Keyboard {
 public:
  // A ring of 16 words with one always free, so 15 keystrokes fit.
  static constexpr int kCapacity = 15;

  // A key press from the host. Shift, Ctrl, Alt and the lock keys only change
  // the shift flags: they count as presses but enter nothing. A key pressed
  // while the buffer is full is dropped, as the BIOS drops it (with a beep).
  void Press(KeyStroke key, bool entersBuffer);

  std::optional<KeyStroke> Read();
  bool Empty() const { return head_ == tail_; }
  int Count() const { return (tail_ + kSlots - head_) % kSlots; }

  // Counts every key press, buffered or not, for the wait for any key.
  uint64_t PressCount() const { return presses_; }
  // Changes whenever a key enters or leaves the buffer.
  uint64_t Generation() const { return generation_; }

 private:
  static constexpr int kSlots = kCapacity + 1;
  std::array<uint16_t, kSlots> ring_{};
  int head_ = 0;
  int tail_ = 0;
  uint64_t presses_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace pc
