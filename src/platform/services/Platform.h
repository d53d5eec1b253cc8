#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The device family the game believes it runs on. Desktop builds can pretend to be another one
// (the app's --platform) so the phone-only paths run here too.
enum class Platform { Android, IPhone, Desktop, Web };

// "android", "iphone", "desktop", "web".
std::string_view platformName(Platform platform);

// Inverse of platformName; nothing for any other text (case-sensitive).
std::optional<Platform> parsePlatform(std::string_view name);

// What the build was compiled for.
Platform buildPlatform();

}  // namespace engine
