#include <span>

#include "device/device.h"

namespace device {

namespace {

using namespace pc::mouse_service;

// The interrupt table entry of interrupt 33h: offset word, then segment word.
constexpr uint16_t kMouseVectorOffset = 0x00CC;
constexpr uint16_t kMouseVectorSegment = 0x00CE;

}  // namespace

void Device::MouseCall(int16_t& m1, int16_t& m2, int16_t& m3, int16_t& m4) {
  Call(m1, m2, m3, &m4, nullptr);
}

void Device::MouseCall(int16_t& m1, int16_t& m2, int16_t& m3, ShapeRecord& m4) {
  Call(m1, m2, m3, nullptr, &m4);
}

void Device::Call(int16_t& m1, int16_t& m2, int16_t& m3, int16_t* m4, const ShapeRecord* shape) {
  if (m1 == kReset && !driverSeen_) {
    // Calling through an empty vector would jump to address 0: look first.
    if (machine_.ReadVectorTableWord(kMouseVectorOffset) == 0 &&
        machine_.ReadVectorTableWord(kMouseVectorSegment) == 0) {
      m1 = 0;
      m2 = -1;
      return;
    }
    driverSeen_ = true;
  }

  const int16_t service = m1;
  pc::MouseRegisters registers{static_cast<uint16_t>(m1), static_cast<uint16_t>(m2),
                               static_cast<uint16_t>(m3), 0};
  std::span<const uint16_t> block;
  std::array<uint16_t, 32> shapeWords{};
  if (shape != nullptr) {
    for (size_t i = 0; i < shape->size(); ++i) shapeWords[i] = static_cast<uint16_t>((*shape)[i]);
    block = shapeWords;
  } else if (service != kSetEventHandler) {
    // Service 12 would take its handler from memory past m4; this machine
    // has no handler to give it, so it gets 0 and nothing past m4 is read.
    // A lone word is no shape: service 9 called this way gets no block and
    // so changes nothing.
    registers.dx = static_cast<uint16_t>(*m4);
  }

  if (service == kReadPositionAndButtons) machine_.Poll(pc::PollKind::kInput);
  machine_.Mouse().Int33(registers, block);

  // The shape's first word is never overwritten by DX.
  if (m4 != nullptr && service != kSetGraphicsShape && service != kSetEventHandler) {
    *m4 = static_cast<int16_t>(registers.dx);
  }
  m3 = static_cast<int16_t>(registers.cx);
  m2 = static_cast<int16_t>(registers.bx);
  m1 = static_cast<int16_t>(registers.ax);
}

}  // namespace device
