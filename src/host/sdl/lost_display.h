// A display that goes away mid-run (the X server ended, the connection to it
// broke) ends the run cleanly: what was recorded and the game as it stood
// are kept, and the program ends with kExitDisplayLost and its own message.
// So does an X server that refuses one of the window's requests (another
// program destroyed the window, say), where Xlib's own error handler would
// print the error and end the process with exit(1), keeping nothing.
//
// Xlib finds the broken connection inside whichever call was talking to the
// server, SDL's or ours, and after its IO error handler returns it ends the
// process with exit(1). The watch installs an IO error handler of its own
// (and, on the window's connection, the exit handler libX11 1.7 added, for
// the case where someone else's IO error handler has taken our place) that
// runs the run's ending there and then: inside Xlib, on a display that is
// gone, nothing may go back to SDL, so the ending writes its files and ends
// the process itself.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace host {

class LostDisplayWatch {
 public:
  // What the run does when the display or the window is gone, given what
  // happened ("the display :0 went away (the connection to its X server
  // broke)"). It returns the exit status; the process then ends with it at
  // once, without returning to the Xlib call that found the loss.
  using Ending = std::function<int(const std::string& what)>;

  explicit LostDisplayWatch(Ending ending);
  // Puts back the error handlers there were before.
  ~LostDisplayWatch();
  LostDisplayWatch(const LostDisplayWatch&) = delete;
  LostDisplayWatch& operator=(const LostDisplayWatch&) = delete;

  // Watches the X connection of `window` with the exit handler as well;
  // nothing when the window is not on X.
  void Watch(SDL_Window* window);
};

}  // namespace host
