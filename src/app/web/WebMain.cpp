// The game in a web page. The page (web/index.html) turns its address's query into the
// command line below and calls main once the input script, if any, is in the file system:
//   the options of bumper-rush (--seed, --step, --frames, --input, --trace-every, --screen, ...)
//   --console-trace  the trace goes to the browser console, one line per message
// Given --step, frames run at that fixed step instead of the browser's clock (and with --input
// too, several frames per animation frame); given --screen, the game's screen (and the canvas's
// drawable) has that size instead of the canvas's.
#include <emscripten/emscripten.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "app/web/PageState.h"
#include "app/web/PageStorage.h"
#include "app/web/WebGame.h"
#include "platform/content/ContentError.h"
#include "platform/core/Log.h"
#include "platform/render/gl/Renderer.h"
#include "platform/text/FontService.h"

namespace {

std::unique_ptr<app::WebGame> game;

// The start-up, one browser task per part, so the page stays responsive between them: the
// window (WebGL context), the content, the font, its atlas, then the game (the scene and the
// renderer); the first animation frame draws.
struct StartUp {
  app::Options options;
  app::WebRun run;
  std::unique_ptr<engine::Window> window;
  std::shared_ptr<engine::ContentLibrary> content;
};
std::unique_ptr<StartUp> startUp;

void animationFrame(void*) {
  try {
    if (game->frame()) return;
    emscripten_cancel_main_loop();
    app::setPageState("done");
  } catch (const std::exception& e) {
    emscripten_cancel_main_loop();
    app::setPageState("error", std::string("The game stopped: ") + e.what());
  }
}

std::string describe(const std::exception& e) {
  if (auto* content = dynamic_cast<const engine::ContentErrors*>(&e)) {
    std::ostringstream text;
    for (const auto& err : content->errors()) text << err.format() << "\n";
    return text.str();
  }
  return e.what();
}

bool given(const std::vector<char*>& args, const char* option) {
  for (char* a : args)
    if (std::strcmp(a, option) == 0) return true;
  return false;
}

}  // namespace

// The page's speaker button. Returns 1 when the game is now muted.
extern "C" EMSCRIPTEN_KEEPALIVE int bumperRushToggleMute() { return game && game->toggleMute() ? 1 : 0; }
// The page asks for a phone held sideways to be turned upright; the game waits meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE void bumperRushHoldSideways(int sideways) {
  // Asked before the game is there, it is asked again once the first frame is drawn.
  if (game) game->hold(app::Hold::Sideways, sideways != 0);
}
// The page's pause button and vibration switch; the switch's state as kept (1: on).
extern "C" EMSCRIPTEN_KEEPALIVE void bumperRushSetPaused(int paused) {
  if (game) game->setPaused(paused != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE int bumperRushSetVibration(int on) {
  if (game) game->setVibration(on != 0);
  return game && game->vibration() ? 1 : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int bumperRushVibration() { return game && game->vibration() ? 1 : 0; }

namespace {

void cannotStart(const std::exception& e) {
  startUp.reset();
  app::setPageState("error", "Bumper Rush cannot start: " + describe(e));
}

// Runs `step` in a task of its own, after the browser has had its turn.
void next(void (*step)()) {
  emscripten_async_call([](void* s) { reinterpret_cast<void (*)()>(s)(); }, reinterpret_cast<void*>(step), 0);
}

void startGame() {
  try {
    StartUp& s = *startUp;
    // The player's record is kept for play by hand only; runs for tests keep none.
    const bool byHand = !s.run.fixedStep && !s.options.frames && s.options.input.input.empty() && s.options.input.replay.empty();
    game = std::make_unique<app::WebGame>(std::move(s.window), s.options, s.run,
                                          byHand ? std::make_unique<app::PageStorage>() : nullptr, std::move(s.content));
    startUp.reset();
    app::markStartUp("game");
  } catch (const std::exception& e) {
    cannotStart(e);
    return;
  }
  emscripten_set_main_loop_arg(animationFrame, nullptr, 0, EM_FALSE);
}

void drawAtlas() {
  // The renderer would draw it on its first frame; here it is a task of its own.
  if (const engine::Font* font = engine::projectFont(startUp->content->project())) font->pages();
  app::markStartUp("atlas");
  next(startGame);
}

void loadFont() {
  engine::projectFont(startUp->content->project());
  app::markStartUp("font");
  next(drawAtlas);
}

void loadContent() {
  try {
    startUp->content = app::loadCheckedContent(startUp->options);
  } catch (const std::exception& e) {
    cannotStart(e);
    return;
  }
  app::markStartUp("content");
  next(loadFont);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool consoleTrace = false;
  std::erase_if(args, [&](char* a) { return std::strcmp(a, "--console-trace") == 0 && (consoleTrace = true); });
  startUp = std::make_unique<StartUp>();
  app::WebRun& run = startUp->run;
  run.fixedStep = given(args, "--step");
  run.fixedScreen = given(args, "--screen");

  app::Options& options = startUp->options;
  if (auto exit = app::parseCommandLine(static_cast<int>(args.size()), args.data(), options)) {
    if (*exit != 0) app::setPageState("error", "The page's address has a bad setting:");
    startUp.reset();
    return *exit;
  }
  // As on the command line: info lines only when asked for (the page's ?verbose).
  engine::setLogThreshold(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
  run.batch = run.fixedStep && (!options.input.input.empty() || !options.input.replay.empty());
  options.contentDir = "/content";  // preloaded into the virtual file system
  if (consoleTrace) options.traceSink = app::traceToConsole;

  std::string error;
  engine::Window::Settings settings;
  settings.fixedSize = run.fixedScreen;
  settings.width = options.screenWidth;
  settings.height = options.screenHeight;
  startUp->window = engine::Window::open(settings, error);
  if (!startUp->window) {
    startUp.reset();
    app::setPageState("error", "Bumper Rush needs WebGL 2, and " + error + ".");
    return 2;
  }
  options.screenWidth = startUp->window->width();
  options.screenHeight = startUp->window->height();
  // The browser's GPU process compiles them while the content is read.
  engine::Renderer::prepareShaders();
  app::markStartUp("window");
  next(loadContent);
  return 0;
}
