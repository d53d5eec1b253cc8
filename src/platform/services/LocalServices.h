#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/services/ServiceCall.h"
#include "platform/services/SocialNetwork.h"
#include "platform/services/Vibrator.h"

namespace engine {

struct LocalServiceOptions {
  // The user's answer to the tracking prompt, given at once; nothing leaves requests pending until
  // answerTracking().
  std::optional<TrackingAuthorization> trackingAnswer = TrackingAuthorization::Authorized;
  // Whether social-network initialisation completes inside initialize() or waits for
  // completeSocialInitialization().
  bool socialInitCompletesAtOnce = true;
  bool hasVibrator = true;
};

// Services that run inside the process with no real service behind them: they answer the way a
// device would (consent remembered once given, initialisation completing, a vibration motor) and
// report every call, answers included, to their observers in order. The log backend and the test
// recorder are this plus one observer each.
class LocalServices {
 public:
  explicit LocalServices(LocalServiceOptions options = {});
  virtual ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  Analytics& analytics();
  SocialNetwork& social();
  Vibrator& vibrator();

  void addObserver(ServiceObserver observer);

  // Answers every pending tracking request and remembers the answer for later requests, as the
  // phone does. False when nothing was pending.
  bool answerTracking(TrackingAuthorization answer);
  // Completes a pending social-network initialisation. False when none was pending.
  bool completeSocialInitialization();

  bool trackingPending() const { return !pendingTracking_.empty(); }
  bool socialInitPending() const { return !pendingSocialInit_.empty(); }
  bool analyticsInitialized() const { return analyticsInitialized_; }
  void setHasVibrator(bool has) { options_.hasVibrator = has; }

 private:
  class AnalyticsPart;
  class SocialPart;
  class VibratorPart;

  void report(const ServiceCall& call);

  LocalServiceOptions options_;
  std::vector<ServiceObserver> observers_;
  std::unique_ptr<AnalyticsPart> analytics_;
  std::unique_ptr<SocialPart> social_;
  std::unique_ptr<VibratorPart> vibrator_;
  std::optional<TrackingAuthorization> rememberedAnswer_;
  std::vector<TrackingAuthorizationListener*> pendingTracking_;
  std::vector<std::function<void()>> pendingSocialInit_;
  bool analyticsInitialized_ = false;
  bool socialInitialized_ = false;
};

}  // namespace engine
