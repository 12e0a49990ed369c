// A game as an animated GIF, through giflib.
//
// Pictures come in with the emulated time from which the screen showed
// them, in timer clocks since the machine started. GIF counts time in
// hundredths of a second, and a BIOS tick (65536 / 1193182 s) is not a whole
// number of them, so a delay is never rounded on its own: each picture keeps
// its exact time, the time is rounded to hundredths once, and a picture's
// delay is the rounded time of the next one less its own. The delays then
// add up to the rounded length of the whole game, however long it is.
//
// Browsers show a delay under two hundredths as a tenth of a second, which
// would slow every flicker down; so a picture that would be shown for less
// than two hundredths gives way to the one after it, which takes its place
// and its start (never more than two hundredths early). A picture equal to
// the one before it adds nothing.
//
// Each frame holds only the rectangle that changed since the last one, and
// within it the unchanged pixels are transparent where that makes the frame
// smaller. The colours are the sixteen of the standard palette, shared by
// every frame; a picture with others gets a colour table of its own. When
// the picture changes size (the 320 x 200 graphics mode, the 640 x 350 text
// mode), the GIF is as large as the largest, each picture at its top left
// and black where it does not reach. The animation plays once and stays on
// its last picture.
#pragma once

#include <cstdint>
#include <string>

#include "pc/machine.h"

namespace host {

class GifWriter {
 public:
  // Adds the picture shown from time_pit on. Times never go back: one
  // earlier than the last is taken as the last.
  void AddFrame(const pc::Frame& picture, uint64_t time_pit);

  bool Empty() const { return !hasPending_; }

  // The GIF of every picture added so far, the last shown until end_pit.
  // The writer is left as it was, so a caller may add more pictures and
  // write the longer game later. Needs at least one picture.
  std::string Finish(uint64_t end_pit) const;

 private:
  // The frame for a picture shown for delay_cs after the last one written.
  std::string Encode(const pc::Frame& picture, uint64_t delay_cs) const;

  // What the frames written so far leave on the screen.
  pc::Frame shown_;
  bool hasShown_ = false;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  std::string frames_;
  // The latest picture, not written until the next one says how long it
  // stays.
  pc::Frame pending_;
  uint64_t pendingTime_pit_ = 0;
  bool hasPending_ = false;
};

// A time in timer clocks as whole hundredths of a second, rounded.
uint64_t CentisecondsOf(uint64_t time_pit);

}  // namespace host
