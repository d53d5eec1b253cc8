#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A script or recording that cannot be read; the message names the file and, when known, the line:
// "file:line: what is wrong".
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
