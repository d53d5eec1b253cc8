/*
 * Maps an answer value to the matching listener callback, called synchronously, so the listener
 * can make new requests before this returns; a value outside the enum calls nothing.
 */
#include "platform/services/Analytics.h"

namespace engine {

void deliverTrackingAnswer(TrackingAuthorizationListener& listener, TrackingAuthorization answer) {
  switch (answer) {
    case TrackingAuthorization::NotDetermined: listener.onTrackingNotDetermined(); break;
    case TrackingAuthorization::Restricted: listener.onTrackingRestricted(); break;
    case TrackingAuthorization::Denied: listener.onTrackingDenied(); break;
    case TrackingAuthorization::Authorized: listener.onTrackingAuthorized(); break;
  }
}

}  // namespace engine
