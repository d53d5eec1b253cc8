#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// One problem in a content file, printed as "file: object path: field: what is wrong".
struct ContentError {
  std::string file;
  std::string objectPath;
  std::string field;
  std::string message;

  std::string format() const;
};

// Thrown with every problem found in the files being loaded.
class ContentErrors : public std::runtime_error {
 public:
  explicit ContentErrors(std::vector<ContentError> errors);
  const std::vector<ContentError>& errors() const { return errors_; }

 private:
  std::vector<ContentError> errors_;
};

}  // namespace engine
