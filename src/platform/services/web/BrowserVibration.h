#pragma once

namespace engine {

class LocalServices;

// The phone vibrates with the game: every vibration call of the services goes to the browser's
// navigator.vibrate. Where the browser has none, vibrations stay silent after one console note.
void vibrateInBrowser(LocalServices& services);

}  // namespace engine
