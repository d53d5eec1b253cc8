#pragma once

namespace engine {

// In the sanitizer build: keeps the GL driver SDL loaded mapped to the end of the process. The leak
// check runs after libraries are unloaded, and what a driver holds then shows as leaked from an
// unknown module, which no suppression can name. Does nothing in other builds.
void keepGraphicsDriverLoaded();

}  // namespace engine
