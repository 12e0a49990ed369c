// The emulated PC: one object that owns the video adapter, the mouse driver,
// the BIOS clock and the keyboard, and the one place where a host meets them.
// The program polls, and every poll hands control to the host; when a poll
// counts as idle, and why, is told in docs/architecture.md.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/bios_clock.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/video_adapter.h"

namespace pc {

enum class PollKind {
  kInput,  // the keyboard buffer or the mouse
  kClock,  // the BIOS tick count
};

class Machine;

class Host {
 public:
  virtual ~Host() = default;
  // Called before every poll takes effect, so what the host delivers here is
  // what the poll sees.
  //
  // A host may end the run here by throwing (the window is closed, the
  // script has ended, a file cannot be written). The exception unwinds
  // through the program, which holds no resource a destructor does not free
  // and catches nothing of the host's, and the host catches it around the
  // call that runs the program (host::PlayGame). The program is then over:
  // nothing calls into it again, though the machine may still be read (the
  // screen it left).
  virtual void OnPoll(Machine& machine, PollKind kind, bool idle) = 0;
};

// A picture ready to show: 0xRRGGBB pixels, 320 x 200 in the graphics mode
// and 640 x 350 (8 x 14 characters) in the text mode.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

struct MachineOptions {
  bool hasGraphicsMode = true;
  bool mouseInstalled = true;
  uint32_t timeOfDay_cs = 12u * 60u * 60u * 100u;
};

class Machine {
 public:
  explicit Machine(const MachineOptions& options = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  VideoAdapter& Video() { return video_; }
  const VideoAdapter& Video() const { return video_; }
  MouseDriver& Mouse() { return mouse_; }
  const MouseDriver& Mouse() const { return mouse_; }
  BiosClock& Clock() { return clock_; }
  const BiosClock& Clock() const { return clock_; }
  Keyboard& Keys() { return keyboard_; }
  const Keyboard& Keys() const { return keyboard_; }

  // A word of the interrupt vector table at 0000:0000 to 0000:03FF. Only the
  // mouse driver's vector, 33h, is filled (when a driver is installed); an
  // address outside the table reads 0.
  uint16_t ReadVectorTableWord(uint16_t address) const;
  bool MouseInstalled() const { return mouseInstalled_; }

  // The program's side.
  void SetHost(Host* host) { host_ = host; }
  void Poll(PollKind kind);

  // The host's side.
  void PressKey(KeyStroke key, bool entersBuffer) { keyboard_.Press(key, entersBuffer); }
  void MovePointer(int x_units, int y_units) { mouse_.HostMoveTo(x_units, y_units); }
  void SetButton(uint16_t buttonBit, bool down) { mouse_.HostButton(buttonBit, down); }
  void AdvanceTime(uint64_t pitClocks) { clock_.Advance(pitClocks); }

  // Changes whenever what the screen shows may have changed.
  uint64_t ScreenGeneration() const { return video_.Generation() + mouse_.DisplayGeneration(); }
  // The attributes the screen shows in the graphics mode, pointer included.
  void ComposeAttributes(std::array<uint8_t, kGraphicsWidth * kGraphicsHeight>& out) const;
  void ComposeFrame(Frame& frame) const;

 private:
  uint64_t ObservableState() const;

  VideoAdapter video_;
  MouseDriver mouse_;
  BiosClock clock_;
  Keyboard keyboard_;
  bool mouseInstalled_;
  Host* host_ = nullptr;
  // Input polls in a row, each seeing what the one before it saw.
  int quietInputPolls_ = 0;
  bool lastPollWasInput_ = false;
  uint64_t stateAtLastPoll_ = ~uint64_t{0};
};

}  // namespace pc
