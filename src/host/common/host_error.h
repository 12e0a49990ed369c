// A file that cannot be opened, read or written: the message names the path
// and the reason, and the run ends with exit status 2.
#pragma once

#include <stdexcept>

namespace host {

class HostIoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host
