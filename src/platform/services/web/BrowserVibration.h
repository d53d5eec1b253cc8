#pragma once
#include <functional>

namespace engine {

class LocalServices;

// The phone vibrates with the game: every vibration call of the services goes to the browser's
// navigator.vibrate, while `enabled` (when given) says so. Where the browser has none, vibrations
// stay silent after one console note.
void vibrateInBrowser(LocalServices& services, std::function<bool()> enabled = {});

}  // namespace engine
