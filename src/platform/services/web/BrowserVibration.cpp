#include "platform/services/web/BrowserVibration.h"

#include <emscripten/console.h>
#include <emscripten/html5.h>

#include <climits>

#include "platform/services/LocalServices.h"

namespace engine {

void vibrateInBrowser(LocalServices& services, std::function<bool()> enabled) {
  services.addObserver([noted = false, enabled = std::move(enabled)](const ServiceCall& call) mutable {
    if (call.op != ServiceOp::Vibrate || (enabled && !enabled())) return;
    const int ms = call.milliseconds > INT_MAX ? INT_MAX : static_cast<int>(call.milliseconds);
    if (emscripten_vibrate(ms) == EMSCRIPTEN_RESULT_NOT_SUPPORTED && !noted) {
      noted = true;
      // The console, not the engine log: the trace stays the same with or without a motor.
      emscripten_console_log("bumper-rush: this browser cannot vibrate (no navigator.vibrate); vibrations are silent");
    }
  });
}

}  // namespace engine
