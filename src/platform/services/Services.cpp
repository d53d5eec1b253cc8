/*
 * Keeps one global pointer to the services in use, with a log backend as the fallback. Each scope
 * remembers the pointer it replaced, so nested scopes must end in reverse order.
 */
#include "platform/services/Services.h"

#include "platform/services/LogBackend.h"

namespace engine {

namespace {
const Services* gInstalled = nullptr;

const Services& fallbackServices() {
  // The fallback keeps pointers into this backend, so it is constructed first and destroyed last.
  static LogBackend backend;
  static const Services fallback(backend.analytics(), backend.social(), backend.vibrator(), buildPlatform());
  return fallback;
}
}  // namespace

const Services& services() { return gInstalled ? *gInstalled : fallbackServices(); }

ScopedServices::ScopedServices(Analytics& analytics, SocialNetwork& social, Vibrator& vibrator, Platform platform)
    : services_(analytics, social, vibrator, platform), previous_(gInstalled) {
  gInstalled = &services_;
}

ScopedServices::ScopedServices(LocalServices& backend, Platform platform)
    : ScopedServices(backend.analytics(), backend.social(), backend.vibrator(), platform) {}

ScopedServices::~ScopedServices() { gInstalled = previous_; }

}  // namespace engine
