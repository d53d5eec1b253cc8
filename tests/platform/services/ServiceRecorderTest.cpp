/*
 * Drives the recording backends for analytics, social network and vibrator, and checks both what
 * they answer and what they write down. A test sets the recorder's answers through its options,
 * calls a service as the game would, then compares the recorded calls with the expected ones. The
 * three services share one history, so the order of calls across them can be checked as well.
 * Tracking answers and social initialisation can come at once or be held back until the test
 * releases them.
 */
#include "platform/services/ServiceRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the answers it gets; optionally initialises analytics from each, as the game controller does.
class AnswerLog : public TrackingAuthorizationListener {
 public:
  // With a null pointer the listener only keeps the answers and adds no line of its own to the
  // recorder's history.
  explicit AnswerLog(Analytics* initializeOnAnswer = nullptr) : analytics_(initializeOnAnswer) {}
  void onTrackingNotDetermined() override { got("notDetermined"); }
  void onTrackingRestricted() override { got("restricted"); }
  void onTrackingDenied() override { got("denied"); }
  void onTrackingAuthorized() override { got("authorized"); }
  std::vector<std::string> answers;

 private:
  // Runs inside the recorder's callback, so initialize() is called while the tracking answer is
  // still being delivered. The expected histories put "trackingAnswer" before "initialize", so the
  // recorder has to write the answer down before it calls the listener.
  void got(const char* answer) {
    answers.emplace_back(answer);
    if (analytics_) analytics_->initialize();
  }
  Analytics* analytics_;
};

TEST(ServiceRecorder, EachTrackingAnswerReachesItsOwnCallback) {
  const std::pair<TrackingAuthorization, const char*> table[] = {{TrackingAuthorization::NotDetermined, "notDetermined"},
                                                                 {TrackingAuthorization::Restricted, "restricted"},
                                                                 {TrackingAuthorization::Denied, "denied"},
                                                                 {TrackingAuthorization::Authorized, "authorized"}};
  for (const auto& [answer, name] : table) {
    // Each row gets a new recorder, because an answer once given is remembered and would also
    // serve the next request.
    ServiceRecorder recorder({.trackingAnswer = answer});
    AnswerLog listener(&recorder.analytics());
    recorder.analytics().requestTrackingAuthorization(listener);
    EXPECT_THAT(listener.answers, ElementsAre(name));
    EXPECT_THAT(recorder.lines(), ElementsAre("analytics requestTrackingAuthorization",
                                              std::string("analytics trackingAnswer ") + name, "analytics initialize"));
    EXPECT_TRUE(recorder.analyticsInitialized());
  }
}

TEST(ServiceRecorder, PendingTrackingRequestWaitsForTheTestsAnswerThenIsRemembered) {
  ServiceRecorder recorder({.trackingAnswer = std::nullopt});
  // An answer without a waiting request returns false and leaves no line: the history checked at
  // the end starts with the request.
  EXPECT_FALSE(recorder.answerTracking(TrackingAuthorization::Denied));  // nothing asked yet
  AnswerLog first(&recorder.analytics());
  recorder.analytics().requestTrackingAuthorization(first);
  EXPECT_TRUE(recorder.trackingPending());
  EXPECT_THAT(first.answers, IsEmpty());
  EXPECT_FALSE(recorder.analyticsInitialized());

  // Delivers the held answer to the waiting listener before it returns, so the checks below can
  // follow directly.
  EXPECT_TRUE(recorder.answerTracking(TrackingAuthorization::Denied));
  EXPECT_THAT(first.answers, ElementsAre("denied"));
  EXPECT_FALSE(recorder.trackingPending());

  // This listener has no analytics, so the second request adds two lines to the history where the
  // first added three. Its answer comes at once, with no further answerTracking() call.
  AnswerLog second;
  recorder.analytics().requestTrackingAuthorization(second);
  EXPECT_THAT(second.answers, ElementsAre("denied"));
  EXPECT_THAT(recorder.lines("analytics"),
              ElementsAre("analytics requestTrackingAuthorization", "analytics trackingAnswer denied", "analytics initialize",
                          "analytics requestTrackingAuthorization", "analytics trackingAnswer denied"));
}

TEST(ServiceRecorder, ProgressionEventsKeepStatusNameAndOrder) {
  ServiceRecorder recorder;
  recorder.analytics().progressionEvent(ProgressionStatus::Start, "Level_1");
  recorder.analytics().progressionEvent(ProgressionStatus::Complete, "Level_1");
  recorder.analytics().progressionEvent(ProgressionStatus::Start, "Level_2");
  recorder.analytics().progressionEvent(ProgressionStatus::Fail, "Level_2");
  // A fatal check, because the lines below index element 3.
  ASSERT_EQ(recorder.calls().size(), 4u);
  EXPECT_EQ(recorder.calls()[3].status, ProgressionStatus::Fail);
  EXPECT_EQ(recorder.calls()[3].name, "Level_2");
  EXPECT_THAT(recorder.lines(), ElementsAre("analytics progression start Level_1", "analytics progression complete Level_1",
                                            "analytics progression start Level_2", "analytics progression fail Level_2"));
}

TEST(ServiceRecorder, SocialInitialisationCompletesAtOnceAndRunsTheCallback) {
  ServiceRecorder recorder;
  SocialNetwork& social = recorder.social();
  int completions = 0;
  // The callback calls back into the same service during initialize(), which gives "social
  // activateApp" directly after "social initComplete".
  auto onComplete = [&] {
    ++completions;
    social.activateApp();
  };
  // The question itself is recorded, so each of these two rounds starts with an isInitialized
  // line. The first gets false and initialises, and the callback activates the app; the second
  // gets true and activates it directly. That makes six lines but only one completion.
  if (social.isInitialized()) social.activateApp();
  else social.initialize(onComplete);
  if (social.isInitialized()) social.activateApp();
  else social.initialize(onComplete);
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(recorder.lines(), ElementsAre("social isInitialized false", "social initialize", "social initComplete",
                                            "social activateApp", "social isInitialized true", "social activateApp"));
}

TEST(ServiceRecorder, HeldSocialInitialisationCompletesWhenTheTestSays) {
  ServiceRecorder recorder({.socialInitCompletesAtOnce = false});
  int completions = 0;
  recorder.social().initialize([&] { ++completions; });
  EXPECT_TRUE(recorder.socialInitPending());
  EXPECT_FALSE(recorder.social().isInitialized());
  EXPECT_EQ(completions, 0);
  // Returns true only when an initialisation was waiting. The second call below returns false and
  // must not run the callback again, so completions stays at 1.
  EXPECT_TRUE(recorder.completeSocialInitialization());
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(recorder.social().isInitialized());
  EXPECT_FALSE(recorder.completeSocialInitialization());
  EXPECT_EQ(completions, 1);
}

TEST(ServiceRecorder, VibratorAnswersAndRecordsDurations) {
  ServiceRecorder recorder;
  Vibrator& vibrator = recorder.vibrator();
  vibrator.init();
  EXPECT_TRUE(vibrator.hasVibrator());
  for (std::int64_t ms : {60, 150, 360, 720}) vibrator.vibrate(ms);
  // The reference taken earlier sees the new answer at once. The earlier "hasVibrator true" line
  // stays as it was, since a line keeps the answer given at the time.
  recorder.setHasVibrator(false);
  EXPECT_FALSE(vibrator.hasVibrator());
  // Only the durations, in call order; init and the hasVibrator questions are left out.
  EXPECT_THAT(recorder.vibrations(), ElementsAre(60, 150, 360, 720));
  EXPECT_THAT(recorder.lines(),
              ElementsAre("vibrator init", "vibrator hasVibrator true", "vibrator vibrate 60", "vibrator vibrate 150",
                          "vibrator vibrate 360", "vibrator vibrate 720", "vibrator hasVibrator false"));
}

TEST(ServiceRecorder, KeepsOneOrderAcrossServicesAndFiltersByService) {
  ServiceRecorder recorder;
  recorder.vibrator().vibrate(60);
  recorder.social().activateApp();
  recorder.analytics().initialize();
  recorder.vibrator().vibrate(150);
  EXPECT_THAT(recorder.lines(),
              ElementsAre("vibrator vibrate 60", "social activateApp", "analytics initialize", "vibrator vibrate 150"));
  // The filter picks the lines of one service and keeps their order, although two calls to other
  // services lay between them.
  EXPECT_THAT(recorder.lines("vibrator"), ElementsAre("vibrator vibrate 60", "vibrator vibrate 150"));
  recorder.clear();
  EXPECT_THAT(recorder.calls(), IsEmpty());
}

}  // namespace
}  // namespace engine
