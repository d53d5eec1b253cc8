/*
 * Maps platforms to names and back through one shared table, and picks the build's platform from
 * compiler macros.
 */
#include "platform/services/Platform.h"

#include <array>
#include <utility>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

namespace {
constexpr std::array<std::pair<Platform, std::string_view>, 4> kNames{{
    {Platform::Android, "android"},
    {Platform::IPhone, "iphone"},
    {Platform::Desktop, "desktop"},
    {Platform::Web, "web"},
}};
}  // namespace

std::string_view platformName(Platform platform) {
  for (const auto& [p, name] : kNames)
    if (p == platform) return name;
  // Reached only by a value outside the table, such as one cast from an integer.
  return "desktop";
}

std::optional<Platform> parsePlatform(std::string_view name) {
  for (const auto& [p, n] : kNames)
    if (n == name) return p;
  return std::nullopt;
}

Platform buildPlatform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__EMSCRIPTEN__)
  return Platform::Web;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  // TARGET_OS_IPHONE is defined as 0 on macOS, so its value is tested and a Mac build falls
  // through to Desktop.
  return Platform::IPhone;
#else
  return Platform::Desktop;
#endif
}

}  // namespace engine
