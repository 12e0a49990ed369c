// The characters a screen shows, as UTF-8 text: what the program leaves
// behind on standard output, and what a script's `text` command writes.
#pragma once

#include <string>
#include <vector>

#include "pc/video_adapter.h"

namespace pc {

// The 25 rows of the screen, trailing blanks kept: 80 characters a row in
// the text mode; 40 in the graphics mode, where a cell reads as the character
// whose 8 x 8 glyph it shows in one attribute on attribute 0, a blank when it
// is all attribute 0, and "¤" when it shows anything else.
std::vector<std::string> ScreenRows(const VideoAdapter& video);

// The screen as a program leaves it: each row without trailing blanks, one
// line a row, the trailing empty rows dropped.
std::string ScreenDump(const VideoAdapter& video);

}  // namespace pc
