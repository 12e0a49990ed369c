// PNG files of frames, through libpng.
#pragma once

#include <string>

#include "pc/machine.h"

namespace host {

// Writes the frame as an 8-bit RGB PNG; throws HostIoError naming the path
// and the reason when it cannot.
void WritePng(const std::string& path, const pc::Frame& frame);

}  // namespace host
