#pragma once
#include "platform/services/Analytics.h"
#include "platform/services/LocalServices.h"
#include "platform/services/Platform.h"
#include "platform/services/SocialNetwork.h"
#include "platform/services/Vibrator.h"

namespace engine {

// The platform services the game talks to. The app chooses the backends; tests install a recorder.
class Services {
 public:
  Services(Analytics& analytics, SocialNetwork& social, Vibrator& vibrator, Platform platform)
      : analytics_(&analytics), social_(&social), vibrator_(&vibrator), platform_(platform) {}

  Analytics& analytics() const { return *analytics_; }
  SocialNetwork& social() const { return *social_; }
  Vibrator& vibrator() const { return *vibrator_; }
  Platform platform() const { return platform_; }

 private:
  Analytics* analytics_;
  SocialNetwork* social_;
  Vibrator* vibrator_;
  Platform platform_;
};

// The services in use: the innermost ScopedServices, or else a log backend on the engine log
// with the build's own platform.
const Services& services();

// Puts a set of services in use for its lifetime and restores the previous set afterwards.
// The backends must outlive it.
class ScopedServices {
 public:
  ScopedServices(Analytics& analytics, SocialNetwork& social, Vibrator& vibrator, Platform platform);
  explicit ScopedServices(LocalServices& backend, Platform platform = buildPlatform());
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services services_;
  const Services* previous_;
};

}  // namespace engine
