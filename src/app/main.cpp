#include "app/DemoDrive.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/StopSignals.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto exit = app::parseCommandLine(argc, argv, options)) return *exit;
  // The trace keeps every log line; the terminal shows what needs the user's attention.
  engine::setLogThreshold(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
  app::catchStopSignals();
  if (options.demo) return app::runDemoDrive(options);
  if (options.headless && options.screenshot.empty()) return app::runHeadless(options);
  return app::runDesktop(options);
}
