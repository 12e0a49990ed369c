// The failure every service reports the same way: the program's one trap
// catches it and ends the run with its message about the display and mouse.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class ServiceFailure : public std::runtime_error {
 public:
  explicit ServiceFailure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
