/*
 * Checks the one-line text that describe() gives for a recorded service call. Each line names the
 * service, then the operation, then the argument that belongs to that operation, if it has one.
 * The recorder tests compare whole histories as lines of this form, so a word changed here changes
 * what they must expect too.
 */
#include "platform/services/ServiceCall.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ServiceCall, DescribesEachOperationWithItsArguments) {
  // Designated initialisers set only the fields an operation uses; the others keep their defaults
  // and must not show in the text. For example, Vibrate with milliseconds 720 gives "vibrator
  // vibrate 720", with no status or name. The four tracking answers and three progression statuses
  // each have their own word, so each has a row.
  const std::pair<ServiceCall, const char*> table[] = {
      {{.op = ServiceOp::AnalyticsInitialize}, "analytics initialize"},
      {{.op = ServiceOp::TrackingRequest}, "analytics requestTrackingAuthorization"},
      {{.op = ServiceOp::TrackingAnswer, .answer = TrackingAuthorization::NotDetermined},
       "analytics trackingAnswer notDetermined"},
      {{.op = ServiceOp::TrackingAnswer, .answer = TrackingAuthorization::Restricted}, "analytics trackingAnswer restricted"},
      {{.op = ServiceOp::TrackingAnswer, .answer = TrackingAuthorization::Denied}, "analytics trackingAnswer denied"},
      {{.op = ServiceOp::TrackingAnswer, .answer = TrackingAuthorization::Authorized}, "analytics trackingAnswer authorized"},
      {{.op = ServiceOp::Progression, .status = ProgressionStatus::Start, .name = "Level_1"},
       "analytics progression start Level_1"},
      {{.op = ServiceOp::Progression, .status = ProgressionStatus::Complete, .name = "Level_2"},
       "analytics progression complete Level_2"},
      {{.op = ServiceOp::Progression, .status = ProgressionStatus::Fail, .name = "Level_10"},
       "analytics progression fail Level_10"},
      {{.op = ServiceOp::SocialIsInitialized, .result = false}, "social isInitialized false"},
      {{.op = ServiceOp::SocialIsInitialized, .result = true}, "social isInitialized true"},
      {{.op = ServiceOp::SocialInitialize}, "social initialize"},
      {{.op = ServiceOp::SocialInitComplete}, "social initComplete"},
      {{.op = ServiceOp::SocialActivateApp}, "social activateApp"},
      {{.op = ServiceOp::VibratorInit}, "vibrator init"},
      {{.op = ServiceOp::VibratorHasVibrator, .result = true}, "vibrator hasVibrator true"},
      {{.op = ServiceOp::Vibrate, .milliseconds = 720}, "vibrator vibrate 720"},
  };
  for (const auto& [call, line] : table) EXPECT_EQ(describe(call), line);
}

}  // namespace
}  // namespace engine
