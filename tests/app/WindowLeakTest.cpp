// The sanitizer build's leak check in a window run: what system libraries keep to the end is left
// out (by module), anything else is still reported.
#include <gtest/gtest.h>

#include "Sanitizers.h"
#include "XServer.h"
#include "app/ProgramRun.h"

namespace {

#if BR_TESTS_UNDER_ASAN && BR_HAVE_DESKTOP
const std::string kRun = "--window 360x640 --input autopilot --frames 30";
const std::string kDisplay = "SDL_AUDIODRIVER=dummy DISPLAY=";

TEST(WindowLeaks, AWindowRunEndsWithoutALeakReport) {
  REQUIRE_X_SERVER();
  // Only the display: no suppressions or preloads from outside.
  const apptest::ProgramRun run = apptest::runProgram(kRun, kDisplay + apptest::XServer::shared().display());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

TEST(WindowLeaks, ALeakOfItsOwnIsStillReported) {
  REQUIRE_X_SERVER();
  const apptest::ProgramRun run =
      apptest::runProgram(kRun, kDisplay + apptest::XServer::shared().display() + " LD_PRELOAD=" + BR_DELIBERATE_LEAK);
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Direct leak of 4321 byte(s) in 1 object(s)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("SUMMARY: AddressSanitizer: 4321 byte(s) leaked in 1 allocation(s)."), std::string::npos)
      << run.output;
}
#endif

}  // namespace
