// Forced into every file of the web build: what Emscripten 3.1.6's C++
// library lacks of C++20 and the shared code uses, so that code builds
// unchanged for the page.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
