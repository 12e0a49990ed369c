#include "host/sdl/lost_display.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

#include "host/common/exit_status.h"
#include "host/common/output_file.h"
#include "host/common/printable.h"

namespace host {

namespace {

// One watch at a time, set up and taken down on the window's thread.
LostDisplayWatch::Ending* runEnding = nullptr;
XIOErrorHandler previousHandler = nullptr;
XErrorHandler previousErrorHandler = nullptr;
pthread_t windowThread;
// Set once the ending has begun, on whichever thread found the loss.
std::atomic<bool> endingBegun{false};

// The window's thread meets the loss itself at its next call into SDL;
// should it not within this time (held up inside SDL), the thread that
// found the loss ends the run.
constexpr auto kWindowThreadGrace = std::chrono::seconds(3);

[[noreturn]] void EndRun(const std::string& what) {
  int status = kExitDisplayLost;
  if (runEnding != nullptr && *runEnding) {
    try {
      status = (*runEnding)(what);
    } catch (const std::exception& fault) {
      std::cerr << "tessaro: internal fault: " << fault.what() << "\n";
      status = kExitInternalFault;
    }
  }
  // Whatever is still being written is not whole: it goes, its old self
  // left in place.
  RemovePendingOutputs();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // Not exit(): the solver's thread may still run, and the static objects
  // it uses must not be destroyed under it.
  _exit(status);
}

std::string NameOf(Display* display) {
  return Printable(display != nullptr ? DisplayString(display) : "");
}

[[noreturn]] void EndOnThisThread(const std::string& what) {
  if (endingBegun.exchange(true)) {
    // The other thread is ending the run; it ends this one too.
    for (;;) pause();
  }
  EndRun(what);
}

// SDL wakes the window's thread from others over a connection of its own.
// The window's thread meets the loss on its own connection as soon as it
// wakes; another thread waits for it, so that the ending never runs beside
// the game.
void LetTheWindowThreadEnd() {
  if (pthread_equal(pthread_self(), windowThread)) return;
  const auto until = std::chrono::steady_clock::now() + kWindowThreadGrace;
  while (!endingBegun && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int OnIoError(Display* display) {
  const int error = errno;
  // errno is worth telling only when it names how a connection failed: a
  // server that ended leaves a broken pipe or a read that would block.
  const bool told = error == ECONNRESET || error == ETIMEDOUT || error == ENETDOWN ||
                    error == ENETUNREACH || error == EHOSTUNREACH || error == ECONNABORTED;
  const std::string what = "the display " + NameOf(display) +
                           " went away (the connection to its X server broke" +
                           (told ? std::string(": ") + std::strerror(error) : "") + ")";
  LetTheWindowThreadEnd();
  EndOnThisThread(what);
}

#if TESSARO_HAVE_XIO_EXIT_HANDLER
void OnIoErrorExit(Display* display, void*) { OnIoError(display); }
#endif

// A request refused: the window is gone (another program destroyed it) or
// the server will not do what the window needs. Xlib's own handler would
// end the process here with exit(1); the run ends as at a lost display.
int OnProtocolError(Display* display, XErrorEvent* error) {
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  const std::string what = "the window went away (the X server of the display " + NameOf(display) +
                           " refused a request of it: " + Printable(text) + ")";
  LetTheWindowThreadEnd();
  EndOnThisThread(what);
}

}  // namespace

LostDisplayWatch::LostDisplayWatch(Ending ending) {
  runEnding = new Ending(std::move(ending));
  windowThread = pthread_self();
  previousHandler = XSetIOErrorHandler(OnIoError);
  previousErrorHandler = XSetErrorHandler(OnProtocolError);
}

LostDisplayWatch::~LostDisplayWatch() {
  XSetIOErrorHandler(previousHandler);
  XSetErrorHandler(previousErrorHandler);
  delete runEnding;
  runEnding = nullptr;
}

void LostDisplayWatch::Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  // SDL may have put its own handlers in place while it opened the display.
  XSetIOErrorHandler(OnIoError);
  XSetErrorHandler(OnProtocolError);
#if TESSARO_HAVE_XIO_EXIT_HANDLER
  XSetIOErrorExitHandler(info.info.x11.display, OnIoErrorExit, nullptr);
#endif
}

}  // namespace host
