// libFuzzer target: the script parser and reader (see script_input.h).
#include <cstdio>
#include <cstdlib>

#include "script_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    checked::ReadScriptBytes({data, size});
  } catch (const checked::ScriptBroken& broken) {
    std::fprintf(stderr, "script reading broken: %s\n", broken.what());
    std::abort();
  }
  return 0;
}
