#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/DemoDrive.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/StopSignals.h"
#include "platform/core/Log.h"

namespace {

int run(int argc, char** argv) {
  app::Options options;
  if (auto exit = app::parseCommandLine(argc, argv, options)) return *exit;
  // The trace keeps every log line; the terminal shows what needs the user's attention.
  engine::setLogThreshold(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
  app::catchStopSignals();
  if (options.demo) return app::runDemoDrive(options);
  if (options.headless && options.screenshot.empty()) return app::runHeadless(options);
  return app::runDesktop(options);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  // What went to the standard output (help, a summary, --stats) is an output like the others.
  // A write that failed before the end keeps no reason; a fresh one tells it.
  std::cout.flush();
  const bool failedBefore = std::ferror(stdout) || !std::cout;
  if (failedBefore) std::fputc('\n', stdout);
  if ((std::fflush(stdout) != 0 || failedBefore) && status == 0) {
    std::fprintf(stderr, "bumper-rush: cannot write to the standard output (%s)\n", std::strerror(errno));
    return 2;
  }
  return status;
}
