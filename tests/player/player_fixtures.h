// What the player's tests and the results' tests build again and again: what
// a player does, as the held input, the input log and the kept game take it
// (a key typed, the pointer moved, the left button pressed or let go), and a
// won game's result.
#pragma once

#include <string>

#include "pc/key_codes.h"
#include "pc/mouse_driver.h"
#include "player/board_geometry.h"
#include "player/held_input.h"
#include "player/result_record.h"

namespace testing_support {

// A printable character as typed, or a key by its script name ("Escape").
inline player::HeldAction KeyTyped(const std::string& key) {
  player::HeldAction action;
  action.kind = player::HeldAction::Kind::kKey;
  action.stroke = (key.size() == 1 ? pc::KeyForCharacter(key[0]) : pc::KeyForName(key))->stroke;
  action.scriptName = key;
  return action;
}

// The pointer's hot spot to a place in driver units.
inline player::HeldAction PointerTo(int x_units, int y_units) {
  player::HeldAction action;
  action.x_units = x_units;
  action.y_units = y_units;
  return action;
}

// The pointer to the middle of a cell.
inline player::HeldAction PointerToCell(int column, int row) {
  const player::ScreenPoint middle = player::CellMiddle({column, row});
  return PointerTo(middle.x * pc::kMouseUnitsPerPixelX, middle.y);
}

inline player::HeldAction LeftButton(bool down) {
  player::HeldAction action;
  action.kind = player::HeldAction::Kind::kButton;
  action.buttonBit = pc::kLeftButton;
  action.down = down;
  return action;
}

// A normal game won in `clicks` at noon on 24 December 2026, par 30.
inline player::ResultRecord WonGame(int clicks) {
  player::ResultRecord record;
  record.date = "2026-12-24";
  record.clock_cs = 4320000;
  record.gameMode = 1;
  record.outcome = player::Outcome::kWin;
  record.clicks = clicks;
  record.flips = clicks + 100;
  record.par = 30;
  return record;
}

}  // namespace testing_support
