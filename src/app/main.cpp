#include <iostream>

#include "app/Options.h"
#include "app/Session.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto exit = app::parseCommandLine(argc, argv, options)) return *exit;
  if (!options.headless) std::cerr << "bumper-rush: no window in this build; running headless\n";
  return app::runHeadless(options);
}
