// --help tells a player how to play: the controls and every key of the window.
#include <gtest/gtest.h>

#include "app/ProgramRun.h"

namespace {

// Looks for phrases instead of comparing the whole text, so the help may be rearranged, but a line
// break inside one of these phrases fails the test.
TEST(HelpControls, HelpNamesTheControlsAndEveryKey) {
  const auto run = apptest::runProgram("--help");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* words :
       {"hold the left mouse button", "slide it left or right to steer", "Esc pauses, and quits from the pause",
        "P or Space pauses and goes on", "M mutes and unmutes", "V switches the vibration", "F1 or I shows the input readout",
        "Losing the window's focus pauses", "--best FILE", "--vibration on|off", "--reduce-motion"})
    EXPECT_NE(run.output.find(words), std::string::npos) << words;
}

// The message must name the option, the accepted values and the rejected one, and point to the
// help; the text between the two parts is left open.
TEST(HelpControls, ABadVibrationValueIsOneLineAndExit2) {
  const auto run = apptest::runProgram("--headless --vibration maybe");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("--vibration: expected on or off, got 'maybe'"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("see 'bumper-rush --help'"), std::string::npos) << run.output;
}

}  // namespace
