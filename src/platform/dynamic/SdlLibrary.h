#pragma once
#include <SDL.h>

#include <string>

namespace engine {

// The SDL entry points the window and the sound card use.
// clang-format off
#define BR_SDL_FUNCTIONS(X) \
  X(SDL_Init) X(SDL_Quit) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_SetHint) \
  X(SDL_GetCurrentVideoDriver) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetWindowSize) X(SDL_PollEvent) \
  X(SDL_GL_SetAttribute) X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_SetSwapInterval) \
  X(SDL_GL_GetDrawableSize) X(SDL_GL_SwapWindow) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) \
  X(SDL_CloseAudioDevice)
// clang-format on

// SDL, taken from its library when a window or the sound card is first asked for: a run with
// neither (headless) never loads SDL and the dozens of libraries it brings with it.
struct SdlLibrary {
#define BR_SDL_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses): names a member
  BR_SDL_FUNCTIONS(BR_SDL_POINTER)
#undef BR_SDL_POINTER
};

// The loaded library, or nullptr with the reason in `error` when it cannot be loaded. Loaded
// once and kept for the whole process.
const SdlLibrary* sdlLibrary(std::string& error);
// The library, for code that runs only after sdlLibrary() returned it.
const SdlLibrary& loadedSdl();

}  // namespace engine
