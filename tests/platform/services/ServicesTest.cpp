/*
 * Checks which backends and which platform services() hands out. A ScopedServices object installs
 * its backends for as long as it lives, and its end brings back what was in force before. The
 * recorders show which backend a call really reached.
 */
#include "platform/services/Services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/ServiceRecorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Services, WithoutInstalledBackendsTheBuildPlatformIsUsed) { EXPECT_EQ(services().platform(), buildPlatform()); }

TEST(Services, ScopedBackendsTakeOverAndNestedScopesRestoreTheOuterOnes) {
  // Declared before the scopes, so both recorders outlive the objects that install them and can
  // still be read afterwards.
  ServiceRecorder outer;
  ServiceRecorder inner;
  {
    ScopedServices useOuter(outer, Platform::IPhone);
    EXPECT_EQ(services().platform(), Platform::IPhone);
    {
      ScopedServices useInner(inner, Platform::Android);
      EXPECT_EQ(services().platform(), Platform::Android);
      services().vibrator().vibrate(60);
    }
    // The end of the inner scope brings back the outer backends, not the build's own, so the next
    // event must land in outer.
    EXPECT_EQ(services().platform(), Platform::IPhone);
    services().analytics().progressionEvent(ProgressionStatus::Start, "Level_1");
  }
  EXPECT_EQ(services().platform(), buildPlatform());
  EXPECT_THAT(inner.lines(), ElementsAre("vibrator vibrate 60"));
  EXPECT_THAT(outer.lines(), ElementsAre("analytics progression start Level_1"));
}

TEST(Services, BackendsCanBeMixed) {
  ServiceRecorder analyticsAndSocial;
  ServiceRecorder vibration;
  // Takes each backend separately, so the three need not come from one recorder.
  ScopedServices use(analyticsAndSocial.analytics(), analyticsAndSocial.social(), vibration.vibrator(), Platform::Android);
  services().social().activateApp();
  services().vibrator().vibrate(360);
  EXPECT_THAT(analyticsAndSocial.lines(), ElementsAre("social activateApp"));
  EXPECT_THAT(vibration.lines(), ElementsAre("vibrator vibrate 360"));
  EXPECT_THAT(vibration.lines("social"), IsEmpty());
}

}  // namespace
}  // namespace engine
