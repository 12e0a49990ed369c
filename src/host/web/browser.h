// The page's side of the host: the few calls the C++ host makes into the
// JavaScript of page.js and its page_*.js. Everything the browser does
// (events, the canvas, timers) stays there; everything the machine needs
// stays in C++.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/game_view.h"
#include "player/board_geometry.h"

namespace host::web {

enum class PageEvent : int {
  kNone = 0,
  kKey = 1,       // name: one printable character, or a key name of pc::KeyForName
  kPointer = 2,   // x, y: the pointer in the picture; width, height: the picture
  kButton = 3,    // a: the button bit, b: 1 down, 0 up
  kCellStep = 6,  // a, b: columns and rows to move the pointer by, coin to coin
  kRestart = 4,   // the board the player asked for (player::Session's restart) is dealt
};

struct PageEventRecord {
  PageEvent kind = PageEvent::kNone;
  int a = 0;
  int b = 0;
  // In the page's pixels, fractions kept.
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::string name;
};

double NowMs();
uint32_t LocalTimeOfDay_cs();
std::string AddressFragment();

// Takes the oldest event the page has queued; kNone when there is none.
PageEventRecord TakeEvent();

// The box the picture fills at scale 1, in square units.
void SetPictureBox(int width, int height);

// Shows 0xRRGGBB pixels as a width x height canvas at 1:1.
void DrawFrame(const uint32_t* pixels, int width, int height);

// Asyncify waits. The first returns when an event is queued; the second as
// well, or when `delay_ms` has passed; the third lets the browser run its
// pending tasks and comes straight back.
void WaitForEvent() noexcept;
void WaitForEventOrDelay(double delay_ms);
void YieldToBrowser();

// What the page shows beside the screen. linkNote: what the page says of a
// link in its address that it does not follow; empty when there is none.
void ShowClockLink(const std::string& clockText, const std::string& linkNote);
void ShowEnd(int status, const std::string& message);
// The game that had ended is in play again (an undo at its closing notice).
void ShowInPlay();
// A link beside the board's: the label, then the fragment after the page's
// own address.
void ShowLink(const std::string& label, const std::string& fragment);
// What the page says of the game beside the board's link.
void ShowNote(const std::string& note);
void ShowHintMark(player::BoardCell cell, int clicks);
// Ends a wait of the host's for the page's events: something the host does
// is waiting to be done.
void WakeHost();

// The solver's workers (host::web::PageWorkers).
int AskParWorkers(int game, int gameMode, uint32_t clock_cs);
bool AskHintWorker(int game, int question, int gameMode, uint32_t clock_cs, int clicks,
                   const game::BoardColours& board, std::optional<player::BoardCell> last);

// localStorage (host::web::PageStorage).
std::optional<std::string> LoadStored(const std::string& key);
bool Store(const std::string& key, const std::string& value);
void Forget(const std::string& key);
void ShowKeptNote(const std::string& note);
std::string LocalDate();

}  // namespace host::web
