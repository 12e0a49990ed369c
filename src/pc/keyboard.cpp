/*
 * Passes keystrokes through a ring of words, written at the tail and read at the head.
 */
#include "pc/keyboard.h"

namespace pc {

void Keyboard::Press(KeyStroke key, bool entersBuffer) {
  ++presses_;
  ++generation_;
  if (!entersBuffer) return;
  // Equal indices mean empty, so tail 15 with head 0 already counts as full.
  const int next = (tail_ + 1) % kSlots;
  if (next == head_) return;
  ring_[tail_] = static_cast<uint16_t>(key.scan << 8 | key.character);
  tail_ = next;
}

std::optional<KeyStroke> Keyboard::Read() {
  if (Empty()) return std::nullopt;
  const uint16_t word = ring_[head_];
  head_ = (head_ + 1) % kSlots;
  ++generation_;
  return KeyStroke{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

}  // namespace pc
