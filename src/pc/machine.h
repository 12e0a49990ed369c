// The emulated PC: one object that owns the video adapter, the mouse driver,
// the BIOS clock and the keyboard, and the one place where a host meets them.
//
// The program runs on the host's thread and polls, as a program does on a
// real PC. Every time it polls the keyboard, the mouse or the clock it calls
// Poll(), and the machine hands control to its host. There the host delivers
// what the player did (keys, pointer, buttons), lets time pass, and shows a
// frame when the picture has changed. The headless host lets virtual time pass; the
// window and the web page follow the real clock. Since all three drive the
// machine through these same calls, the same clock and the same input give
// the same game everywhere.
//
// A poll is idle when nothing is left for the program to do: it is polling
// for input and has seen everything there is to see. Two input polls in a
// row with nothing changed between them are not enough: a program may look
// once more before it acts on its own (the celebration starts with a read
// of the keys straight after the one that threw waiting keys away). So the
// machine calls a poll idle only when the two input polls before it saw
// the same as it does, and the program changed nothing between them: no
// picture change, no key entering or leaving the buffer, no pointer or
// button change. Every pass of a loop that waits for input makes at most
// two polls (a key read and a mouse read), so by then the program has had
// the chance to see every change. A key waiting in the buffer is work while
// the program reads the buffer: each key it takes is a change and the count
// starts again, so the game acts on every key typed during a flip at once.
// A key the program passes over twice is not for the loop it is in (the
// wait for any key press, the wait for the button's release) and waits for
// later. When a poll is idle a host may sleep until the next input event
// (or jump virtual time to the next scripted one) without changing what the
// program does.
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
