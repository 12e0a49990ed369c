/*
 * Turns script commands into actions on the machine, or waits into timer clocks. Pixel positions
 * are converted to driver units before the machine gets them.
 */
#include "host/common/script_steps.h"

#include "host/common/screen_geometry.h"

namespace host {

namespace {

void MovePointerToPixel(pc::Machine& machine, int x, int y) {
  const DriverPoint point = DriverPointOfPixel(x, y);
  machine.MovePointer(point.x_units, point.y_units);
}

}  // namespace

uint64_t WaitLengths::Of(const ScriptCommand& command) {
  // Ticks are whole clocks already, so the carry stays untouched for the next wait.
  if (command.kind == ScriptCommand::Kind::kTicks) return command.amount * pc::kPitClocksPerTick;
  // At 1193182 clocks a second, a 1 ms wait gives 1193 and carries 182; the sixth in a row starts
  // with 910 carried and gives 1194.
  const uint64_t thousandths = command.amount * pc::kPitClocksPerSecond + carry_thousandths_;
  carry_thousandths_ = thousandths % 1000;
  return thousandths / 1000;
}

bool ApplyInput(pc::Machine& machine, const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::kKey:
      machine.PressKey(command.key.stroke, command.key.entersBuffer);
      return true;
    case Kind::kMove:
      MovePointerToPixel(machine, command.x, command.y);
      return true;
    case Kind::kPress:
    case Kind::kRelease:
      machine.SetButton(command.button, command.kind == Kind::kPress);
      return true;
    default:
      return false;
  }
}

void PressForClick(pc::Machine& machine, const ScriptCommand& command) {
  // The pointer moves first, so that the press lands on the command's pixel.
  MovePointerToPixel(machine, command.x, command.y);
  machine.SetButton(command.button, true);
}

void ReleaseForClick(pc::Machine& machine, const ScriptCommand& command) {
  machine.SetButton(command.button, false);
}

}  // namespace host
