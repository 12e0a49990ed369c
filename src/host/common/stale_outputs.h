// The temporary files of OutputFile that a killed program leaves behind.
//
// A program ended by SIGKILL, a crash or a power cut cannot remove the
// hidden temporary file it was writing. Each is named for the writer,
// ".tessaro-HHHHHHHH-PID-XXXXXX" (a tag of the machine's name, the process,
// mkstemp's six characters), so that the next program that writes in the
// same folder can tell its own leftovers from files still being written:
//  - one from this machine whose process is gone is removed;
//  - one from another machine sharing the folder, or of the older form
//    ".tessaro-XXXXXX" that names no writer, only once it has not changed
//    for a day;
//  - anything else (another name, a folder, a link, another user's file, a
//    file whose writer lives) is left alone.
#pragma once

#include <string>

namespace host {

// ".tessaro-HHHHHHHH-PID-": what this process's temporary files begin with.
std::string TemporaryPrefix();

// Removes the leftovers in `folder` (once a folder a process); says nothing
// of what it cannot remove.
void RemoveStaleTemporaries(const std::string& folder) noexcept;

}  // namespace host
