#include "app/web/PageState.h"

#include <emscripten/console.h>
#include <emscripten/emscripten.h>

namespace app {

namespace {
// The page's JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(void, pageState, (const char* state, const char* message), {
  if (Module.onGameState) Module.onGameState(UTF8ToString(state), UTF8ToString(message));
});
EM_JS(void, pageMark, (const char* part), {
  if (typeof performance !== 'undefined' && performance.mark) performance.mark('bumper-rush: ' + UTF8ToString(part));
});
// clang-format on
}  // namespace

void setPageState(const std::string& state, const std::string& message) { pageState(state.c_str(), message.c_str()); }

void markStartUp(const char* part) { pageMark(part); }

void traceToConsole(const std::string& line) { emscripten_console_log(line.c_str()); }

}  // namespace app
