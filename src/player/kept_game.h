// The game in play, kept between runs so that it can be continued: its
// board's clock, the board it dealt, and its input log (player/input_log.h),
// as a text the window keeps in a file and the page in its storage.
//
//   # tessaro unfinished game 1
//   version 1.1.0
//   clock 3723040
//   board 0123...                   the 96 colours, column by column
//   undos 2
//   input 4
//   key 27306 49 2 1 1              time, character, scan, enters the buffer, name
//   move 54613 170 65               time, x and y in driver units
//   button 54613 1 1                time, button bit, down
//   button 55706 1 0
//   clicks 1 2                      how many, then each one's entry
//   check 3f2a...                   FNV-1a of every byte before this line
//
// The first line says the format's version; the program's own version
// follows, since another program may deal or play the same input otherwise.
// A text that is not whole (torn, edited, damaged) fails its check. Either
// way it is refused with the reason, never played; and a game that does not
// deal the board it names, or counts other clicks when played again, is
// refused as it is played (Session::FeedRebuild).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "game/game_view.h"
#include "player/input_log.h"

namespace player {

inline constexpr std::string_view kKeptGameVersionLine = "# tessaro unfinished game 1";

struct KeptGame {
  std::string programVersion;
  uint32_t clock_cs = 0;
  game::BoardColours board{};
  int undos = 0;
  InputLog log;
};

std::string FormatKeptGame(const KeptGame& game);

// The game the text keeps, or why it is refused, to follow "not continued:"
// ("it is damaged"), read by a program of `programVersion`.
std::variant<KeptGame, std::string> ParseKeptGame(std::string_view text,
                                                  std::string_view programVersion);

// The status line's notes of resuming: the game offered as a run starts
// ("C continues 09:07:20.58, 3 clicks"), and one refused, with its reason.
std::string OfferNote(const KeptGame& game);
std::string RefusalNote(std::string_view why);

}  // namespace player
