/*
 * Formats content problems as lines of text and joins them into the exception's message.
 */
#include "platform/content/ContentError.h"

namespace engine {
namespace {
std::string joinAll(const std::vector<ContentError>& errors) {
  std::string s;
  for (const auto& e : errors) s += e.format() + "\n";
  return s;
}
}  // namespace

// An empty path or field prints as "-", so the parts keep their places.
std::string ContentError::format() const {
  return file + ": " + (objectPath.empty() ? "-" : objectPath) + ": " + (field.empty() ? "-" : field) + ": " + message;
}

ContentErrors::ContentErrors(std::vector<ContentError> errors)
    : std::runtime_error(joinAll(errors)), errors_(std::move(errors)) {}

}  // namespace engine
