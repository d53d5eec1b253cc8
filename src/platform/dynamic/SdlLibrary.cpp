/*
 * Opens the SDL shared library on first use and fills a table of function pointers by name. The
 * table and the first error share one static, which both accessors read.
 */
#include "platform/dynamic/SdlLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {
struct Loaded {
  SdlLibrary functions;
  std::string error;  // empty when every entry point was found
};

Loaded load() {
  Loaded loaded;
  constexpr const char* file = "libSDL2-2.0.so.0";
  // The handle stays open, since the pointers lead into the library.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    loaded.error = std::string("cannot load SDL: ") + (why ? why : file);
    return loaded;
  }
#define BR_SDL_FIND(name)                                                            \
  loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (!loaded.functions.name && loaded.error.empty()) loaded.error = std::string(file) + " has no " #name;
  BR_SDL_FUNCTIONS(BR_SDL_FIND)
#undef BR_SDL_FIND
  return loaded;
}

// The static runs load() once, so a failed load is not tried again.
const Loaded& loaded() {
  static const Loaded once = load();
  return once;
}
}  // namespace

const SdlLibrary* sdlLibrary(std::string& error) {
  if (!loaded().error.empty()) {
    error = loaded().error;
    return nullptr;
  }
  return &loaded().functions;
}

const SdlLibrary& loadedSdl() { return loaded().functions; }

}  // namespace engine
