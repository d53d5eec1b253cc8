#include "app/DemoDrive.h"
#include "app/Options.h"
#include "app/Session.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto exit = app::parseCommandLine(argc, argv, options)) return *exit;
  if (options.demo) return app::runDemoDrive(options);
  if (options.headless && options.screenshot.empty()) return app::runHeadless(options);
  return app::runDesktop(options);
}
