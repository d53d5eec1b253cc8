/*
 * Answers analytics, social and vibrator calls in process through three small parts that hold
 * nothing but a reference to their owner, so the flags, remembered answer and queues all live in
 * LocalServices. A part reports the request first, then answers at once or queues the listener or
 * callback. answerTracking() and completeSocialInitialization() later empty those queues,
 * reporting each answer just before delivering it. Observers therefore see a request before its
 * answer, and an answer before whatever the listener does in response.
 */
#include "platform/services/LocalServices.h"

#include <utility>

namespace engine {

class LocalServices::AnalyticsPart final : public Analytics {
 public:
  explicit AnalyticsPart(LocalServices& owner) : owner_(owner) {}

  void initialize() override {
    owner_.analyticsInitialized_ = true;
    owner_.report({.op = ServiceOp::AnalyticsInitialize});
  }

  void requestTrackingAuthorization(TrackingAuthorizationListener& listener) override {
    owner_.report({.op = ServiceOp::TrackingRequest});
    // The option only fills an empty memory, so an answer given earlier through answerTracking()
    // wins: after Denied there, a preset Authorized is ignored.
    if (!owner_.rememberedAnswer_ && owner_.options_.trackingAnswer) owner_.rememberedAnswer_ = owner_.options_.trackingAnswer;
    if (owner_.rememberedAnswer_) {
      const TrackingAuthorization answer = *owner_.rememberedAnswer_;
      owner_.report({.op = ServiceOp::TrackingAnswer, .answer = answer});
      deliverTrackingAnswer(listener, answer);
      return;
    }
    // Only the address is kept, and a listener that asks twice before the answer is called twice.
    owner_.pendingTracking_.push_back(&listener);
  }

  void progressionEvent(ProgressionStatus status, std::string_view progressionName) override {
    owner_.report({.op = ServiceOp::Progression, .status = status, .name = progressionName});
  }

 private:
  LocalServices& owner_;
};

class LocalServices::SocialPart final : public SocialNetwork {
 public:
  explicit SocialPart(LocalServices& owner) : owner_(owner) {}

  bool isInitialized() override {
    owner_.report({.op = ServiceOp::SocialIsInitialized, .result = owner_.socialInitialized_});
    return owner_.socialInitialized_;
  }

  void initialize(std::function<void()> onInitComplete) override {
    owner_.report({.op = ServiceOp::SocialInitialize});
    owner_.pendingSocialInit_.push_back(std::move(onInitComplete));
    // The callback must be queued before this line, because completing with an empty queue returns
    // false and leaves the initialised flag unset. Once initialised, later calls complete at once
    // whatever the option says.
    if (owner_.socialInitialized_ || owner_.options_.socialInitCompletesAtOnce) owner_.completeSocialInitialization();
  }

  void activateApp() override { owner_.report({.op = ServiceOp::SocialActivateApp}); }

 private:
  LocalServices& owner_;
};

class LocalServices::VibratorPart final : public Vibrator {
 public:
  explicit VibratorPart(LocalServices& owner) : owner_(owner) {}

  void init() override { owner_.report({.op = ServiceOp::VibratorInit}); }

  bool hasVibrator() override {
    owner_.report({.op = ServiceOp::VibratorHasVibrator, .result = owner_.options_.hasVibrator});
    return owner_.options_.hasVibrator;
  }

  void vibrate(std::int64_t milliseconds) override { owner_.report({.op = ServiceOp::Vibrate, .milliseconds = milliseconds}); }

 private:
  LocalServices& owner_;
};

LocalServices::LocalServices(LocalServiceOptions options)
    : options_(options),
      analytics_(std::make_unique<AnalyticsPart>(*this)),
      social_(std::make_unique<SocialPart>(*this)),
      vibrator_(std::make_unique<VibratorPart>(*this)) {}

// Defined here, where the part classes are complete, as unique_ptr needs to delete them.
LocalServices::~LocalServices() = default;

Analytics& LocalServices::analytics() { return *analytics_; }
SocialNetwork& LocalServices::social() { return *social_; }
Vibrator& LocalServices::vibrator() { return *vibrator_; }

void LocalServices::addObserver(ServiceObserver observer) {
  // Empty observers are dropped because report() calls each one unchecked.
  if (observer) observers_.push_back(std::move(observer));
}

void LocalServices::report(const ServiceCall& call) {
  for (const auto& observer : observers_) observer(call);
}

bool LocalServices::answerTracking(TrackingAuthorization answer) {
  // With nobody waiting the answer is not remembered either.
  if (pendingTracking_.empty()) return false;
  rememberedAnswer_ = answer;
  // Listeners may ask again from inside their callback; those see the remembered answer.
  const auto listeners = std::exchange(pendingTracking_, {});
  for (TrackingAuthorizationListener* listener : listeners) {
    report({.op = ServiceOp::TrackingAnswer, .answer = answer});
    deliverTrackingAnswer(*listener, answer);
  }
  return true;
}

bool LocalServices::completeSocialInitialization() {
  if (pendingSocialInit_.empty()) return false;
  socialInitialized_ = true;
  // Taking the queue first lets a callback call initialize() again: that call completes on the
  // fresh queue instead of rerunning this one.
  const auto callbacks = std::exchange(pendingSocialInit_, {});
  for (const auto& callback : callbacks) {
    report({.op = ServiceOp::SocialInitComplete});
    // An empty callback still counts as a completion, but calling it would throw
    // std::bad_function_call.
    if (callback) callback();
  }
  return true;
}

}  // namespace engine
