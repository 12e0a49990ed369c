// libFuzzer target: bytes read as a player's inputs to the real game on an
// emulated PC, its invariants checked at every poll (see checked_game.h).
#include <cstdio>
#include <cstdlib>

#include "checked_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    checked::PlayBytes({data, size});
  } catch (const checked::InvariantBroken& broken) {
    std::fprintf(stderr, "invariant broken: %s\n", broken.what());
    std::abort();
  }
  return 0;
}
