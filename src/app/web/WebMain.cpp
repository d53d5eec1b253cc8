#include "app/Session.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto exit = app::parseCommandLine(argc, argv, options)) return *exit;
  options.contentDir = "/content";
  return app::runHeadless(options);
}
