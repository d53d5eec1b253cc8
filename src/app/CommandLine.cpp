#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Options.h"

namespace app {

std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
  CLI::App cli{"Bumper Rush: knock traffic off the road before the countdown runs out."};
  cli.set_version_flag("--version", "Bumper Rush 0.1");
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed frame step");
  cli.add_flag("--demo", options.demo, "Headless demo drive: the autopilot plays the tutorial and one attempt, then a summary");
  auto* frames = cli.add_option("--frames", options.frames, "Number of frames to run, then exit")->check(CLI::PositiveNumber);
  auto* seconds = cli.add_option("--seconds", options.seconds, "Seconds of game time to run, then exit")->check(CLI::PositiveNumber);
  frames->excludes(seconds);
  cli.add_option("--seed", options.seed, "Seed of the random source")
      // An unsigned option would silently wrap "-1" around.
      ->check([](const std::string& v) { return v.find('-') == std::string::npos ? std::string() : "must not be negative"; })
      ->capture_default_str();
  cli.add_option("--content", options.contentDir, "Content directory (project.json, scenes/, templates/)")->check(CLI::ExistingDirectory);
  cli.add_option("--step", options.step, "Fixed frame step of headless runs, in seconds")->check(CLI::Range(0.0001f, 1.0f))->capture_default_str();
  addInputOptions(cli, options.input);
  cli.add_option("--platform", options.platform, "Device family to behave as: android, iphone, desktop, web")
      ->check(CLI::IsMember({"android", "iphone", "desktop", "web"}));
  cli.add_option("--trace", options.traceFile, "Write a JSON-lines trace of the run to this file");
  cli.add_option("--trace-every", options.traceEvery, "Frames between state snapshots in the trace")->check(CLI::PositiveNumber)->capture_default_str();
  cli.add_option("--screenshot", options.screenshot, "Render --frames N frames at the fixed step and write the last as a PNG");
  cli.add_flag("--stats", options.stats, "Print the draw calls of each rendered frame");
  cli.add_flag("--mute", options.mute, "Start without sound (M toggles it in the window)");
  std::string screen, window;
  cli.add_option("--screen", screen, "Screen size of headless runs, WxH (default 1080x1920)");
  cli.add_option("--window", window, "Size of the desktop window, WxH (default 540x960)");
  const auto size = [](const std::string& name, const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw CLI::ValidationError(name, "expected WxH, like 1080x1920");
    const int w = std::stoi(text.substr(0, x));
    const int h = std::stoi(text.substr(x + 1));
    if (w <= 0 || h <= 0) throw CLI::ValidationError(name, "width and height must be positive");
    width = w;
    height = h;
  };
  try {
    cli.parse(argc, argv);
    if (!options.screenshot.empty() && !options.frames) throw CLI::ValidationError("--screenshot", "needs --frames N");
    if (!screen.empty()) size("--screen", screen, options.screenWidth, options.screenHeight);
    if (!window.empty()) size("--window", window, options.windowWidth, options.windowHeight);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << cli.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "bumper-rush: " << e.what() << "\n\n" << cli.help();
    return 2;
  } catch (const std::exception&) {
    std::cerr << "bumper-rush: --screen and --window: expected WxH, like 1080x1920\n\n" << cli.help();
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
