/*
 * Pins the text names of the platforms in both directions, and the platform this build reports.
 */
#include "platform/services/Platform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Platform, NamesRoundTrip) {
  const std::pair<Platform, std::string_view> table[] = {
      {Platform::Android, "android"}, {Platform::IPhone, "iphone"}, {Platform::Desktop, "desktop"}, {Platform::Web, "web"}};
  for (const auto& [platform, name] : table) {
    EXPECT_EQ(platformName(platform), name);
    EXPECT_EQ(parsePlatform(name), platform) << name;
  }
}

// Matching is exact: other capitals, a leading space or an unlisted name give nullopt rather than
// a nearest guess.
TEST(Platform, ParseRejectsOtherSpellings) {
  for (std::string_view name : {"", "iPhone", "ios", "Android", " web", "linux"})
    EXPECT_EQ(parsePlatform(name), std::nullopt) << '"' << name << '"';
}

TEST(Platform, ThisBuildIsDesktop) { EXPECT_EQ(buildPlatform(), Platform::Desktop); }

}  // namespace
}  // namespace engine
