// The command line as a user types it: every bad value is one line saying what is wrong, a
// pointer to --help, and exit status 2; good values run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"

namespace {

using apptest::runProgram;

// Expected once, as the last line, however many errors come before it.
const std::string kSeeHelp = "bumper-rush: see 'bumper-rush --help' for the options";

// One bad command line and what it must print. The args are shell text: the quotes and the
// $(printf ...) in the cases are resolved by the shell before the program sees them.
struct BadLine {
  std::string args;
  std::vector<std::string> errors;  // the lines before the pointer to --help, in order
};

class BadCommandLine : public testing::TestWithParam<BadLine> {};

// Splits at newlines. The final newline adds no empty entry, so "a\n" gives just "a", but a blank
// line in the middle stays as an empty string and would fail the comparison.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Compares the whole output as a list, so a missing, additional or reordered line fails, not only
// a wrong one.
TEST_P(BadCommandLine, SaysWhatIsWrongInOneLineEachAndExits2) {
  const apptest::ProgramRun r = runProgram(GetParam().args);
  EXPECT_EQ(r.status, 2) << r.output;
  std::vector<std::string> expected;
  // The cases leave out the program's name, which is put in front here: "--frames: given more than
  // once" is expected as "bumper-rush: --frames: given more than once", followed by the pointer to
  // --help.
  for (const std::string& e : GetParam().errors) expected.push_back("bumper-rush: " + e);
  expected.push_back(kSeeHelp);
  EXPECT_EQ(linesOf(r.output), expected) << r.output;
}

// These beginnings stop just before the quoted value, which each case adds as typed. This one
// serves --frames and --trace-every. It covers text, signs, fractions and exponents; a whole
// number that is merely too large gets "expected at most 9223372036854775807" instead, the largest
// signed 64-bit value.
const std::string kWhole = "expected a whole number above 0, got ";
// The same words answer nan, inf, 1e308, which is finite but over the limit, and 1e400, which does
// not fit a double at all.
const std::string kSeconds = "expected a number above 0 and at most 1e+12, got ";
// 0.00009 falls just short of the lower limit and is refused. Both limits themselves, 0.0001 and
// 1, are accepted, as ValuesAtTheLimitsRun shows.
const std::string kStep = "expected a number from 0.0001 to 1, got ";
// The upper limit is 2^64 - 1. A seed of -1 must be refused and not wrap round to that number; one
// above the limit gets the "expected at most" wording.
const std::string kSeed = "expected a whole number from 0 to 18446744073709551615, got ";
// Shared by --screen and --window. Both sides take plain digits only, so 1e3x5 is refused, and
// 0x100 is a width of zero, not a hexadecimal number.
const std::string kSize = "expected WxH in whole pixels from 1 to 16384, like 1080x1920, got ";

// The cases are named by their index because the arguments hold characters a gtest name may not; a
// case inserted in the middle renumbers those after it. In the cases with escaped bytes, the
// shell's printf makes the raw bytes and the expected text holds their escapes spelled out:
// \303\050 is 0xC3 and "(", and as "(" cannot continue a UTF-8 sequence, only 0xC3 is escaped.
// Where several errors are listed, their order is that of the command line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    testing::Values(
        BadLine{"--headless --frames abc", {"--frames: " + kWhole + "'abc'"}},
        BadLine{"--headless --frames -5", {"--frames: " + kWhole + "'-5'"}},
        BadLine{"--headless --frames 0", {"--frames: " + kWhole + "'0'"}},
        BadLine{"--headless --frames 10.5", {"--frames: " + kWhole + "'10.5'"}},
        BadLine{"--headless --frames 1e3", {"--frames: " + kWhole + "'1e3'"}},
        BadLine{"--headless --frames 9223372036854775808",
                {"--frames: expected at most 9223372036854775807, got '9223372036854775808'"}},
        BadLine{"--headless --frames 99999999999999999999999",
                {"--frames: expected at most 9223372036854775807, got '99999999999999999999999'"}},
        BadLine{"--headless --frames", {"--frames: needs a value"}},
        BadLine{"--headless --frames 5 --frames 6", {"--frames: given more than once"}},
        BadLine{"--headless --seconds nan", {"--seconds: " + kSeconds + "'nan'"}},
        BadLine{"--headless --seconds inf", {"--seconds: " + kSeconds + "'inf'"}},
        BadLine{"--headless --seconds 1e308", {"--seconds: " + kSeconds + "'1e308'"}},
        BadLine{"--headless --seconds 1e400", {"--seconds: " + kSeconds + "'1e400'"}},
        BadLine{"--headless --seconds 0", {"--seconds: " + kSeconds + "'0'"}},
        BadLine{"--headless --seconds -2", {"--seconds: " + kSeconds + "'-2'"}},
        BadLine{"--headless --seconds 2s", {"--seconds: " + kSeconds + "'2s'"}},
        BadLine{"--headless --step nan", {"--step: " + kStep + "'nan'"}},
        BadLine{"--headless --step inf", {"--step: " + kStep + "'inf'"}},
        BadLine{"--headless --step -0.01", {"--step: " + kStep + "'-0.01'"}},
        BadLine{"--headless --step 0", {"--step: " + kStep + "'0'"}},
        BadLine{"--headless --step 1e-45", {"--step: " + kStep + "'1e-45'"}},
        BadLine{"--headless --step 0.00009", {"--step: " + kStep + "'0.00009'"}},
        BadLine{"--headless --step 5", {"--step: " + kStep + "'5'"}},
        BadLine{"--headless --render-scale 0.24", {"--render-scale: expected a number from 0.25 to 1, got '0.24'"}},
        BadLine{"--headless --render-scale 1.01", {"--render-scale: expected a number from 0.25 to 1, got '1.01'"}},
        BadLine{"--headless --render-scale nan", {"--render-scale: expected a number from 0.25 to 1, got 'nan'"}},
        BadLine{"--headless --seed -1", {"--seed: " + kSeed + "'-1'"}},
        BadLine{"--headless --seed 18446744073709551616",
                {"--seed: expected at most 18446744073709551615, got '18446744073709551616'"}},
        BadLine{"--headless --trace-every 0", {"--trace-every: " + kWhole + "'0'"}},
        BadLine{"--headless --screen 12", {"--screen: " + kSize + "'12'"}},
        BadLine{"--headless --screen 0x100", {"--screen: " + kSize + "'0x100'"}},
        BadLine{"--headless --screen 1e3x5", {"--screen: " + kSize + "'1e3x5'"}},
        BadLine{"--headless --screen 10.5x20.5", {"--screen: " + kSize + "'10.5x20.5'"}},
        BadLine{"--headless --screen 99999999999x5", {"--screen: " + kSize + "'99999999999x5'"}},
        BadLine{"--headless --screen -5x5", {"--screen: " + kSize + "'-5x5'"}},
        BadLine{"--window 540", {"--window: " + kSize + "'540'"}}, BadLine{"--window 0x960", {"--window: " + kSize + "'0x960'"}},
        BadLine{"--window 540.5x960", {"--window: " + kSize + "'540.5x960'"}},
        BadLine{"--headless --content /no/such/dir", {"--content: no directory '/no/such/dir'"}},
        BadLine{"--headless --platform amiga", {"--platform: expected android, iphone, desktop or web, got 'amiga'"}},
        BadLine{"--headless --input /", {"--input: '/' is a directory; expected a touch script or 'autopilot'"}},
        BadLine{"--headless --replay /", {"--replay: '/' is a directory; expected a touch recording"}},
        BadLine{"--headless --frames 10 --seconds 2", {"--frames excludes --seconds"}},
        BadLine{"--screenshot x.png", {"--screenshot: needs --frames N"}}, BadLine{"--bogus", {"unknown option '--bogus'"}},
        BadLine{"--framez 10", {"unknown option '--framez' (did you mean --frames?)"}},
        BadLine{"--headless -seed 3", {"unknown option '-seed' (did you mean --seed?)"}},
        BadLine{"--Headless", {"unknown option '--Headless' (did you mean --headless?)"}},
        BadLine{"--tarce=t.jsonl", {"unknown option '--tarce' (did you mean --trace?)"}},
        BadLine{"stray", {"unexpected argument 'stray'"}},
        // An empty value is no value, whatever the option.
        BadLine{"--headless --frames ''", {"--frames: needs N, got ''"}},
        BadLine{"--headless --trace ''", {"--trace: needs FILE, got ''"}},
        BadLine{"--headless --record ''", {"--record: needs FILE, got ''"}},
        BadLine{"--headless --content ''", {"--content: needs DIR, got ''"}},
        BadLine{"--headless --input ''", {"--input: needs FILE, got ''"}},
        BadLine{"--headless --screenshot '' --frames 2", {"--screenshot: needs FILE, got ''"}},
        BadLine{"--headless --seed= --frames=3", {"--seed: needs N, got ''"}},
        BadLine{"--headless --trace= --frames 3", {"--trace: needs FILE, got ''"}},
        // After "--" nothing is an option.
        BadLine{"--headless -- --headless", {"unexpected argument '--headless'"}},
        // Bytes that are not text reach the terminal escaped.
        BadLine{"--headless --frames \"$(printf '\\377\\033[31m')\"", {"--frames: " + kWhole + "'\\xFF\\x1B[31m'"}},
        BadLine{"--headless --content \"$(printf '/no/\\303\\050')\"", {"--content: no directory '/no/\\xC3('"}},
        // Every problem is named, in the order typed.
        BadLine{"--framez 10 --seedd 3",
                {"unknown option '--framez' (did you mean --frames?)", "unknown option '--seedd' (did you mean --seed?)"}},
        BadLine{"--frames abc --seed x --screen 3",
                {"--frames: " + kWhole + "'abc'", "--seed: " + kSeed + "'x'", "--screen: " + kSize + "'3'"}}),
    [](const testing::TestParamInfo<BadLine>& info) { return "Case" + std::to_string(info.index); });

// Values at the edges of what is accepted run.
TEST(CommandLine, ValuesAtTheLimitsRun) {
  // The accepted side of the limits tested above, along with the --name=value form and a closing
  // "--" with nothing after it. 0.001 s is shorter than one default frame of 1/60 s and must still
  // be accepted.
  for (const char* args : {"--headless --frames 1", "--headless --frames 2 --step 0.0001", "--headless --frames 2 --step 1",
                           "--headless --seconds 0.001", "--headless --frames 1 --screen 1x1",
                           "--headless --frames 1 --screen 16384x16384", "--headless --frames 1 --seed 18446744073709551615",
                           "--headless --frames 1 --seed 0", "--headless --frames=3 --trace-every=2", "--headless --frames 3 --",
                           "--headless --frames 2 --trace /dev/null --record /dev/null",
                           "--headless --frames 1 --render-scale 0.25", "--headless --frames 1 --render-scale 1"}) {
    const apptest::ProgramRun r = runProgram(args);
    // EXPECT lets the remaining command lines run after a failure, so the message has to name the
    // arguments.
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    EXPECT_EQ(r.output, "") << args << ": a good run prints nothing without --verbose";
  }
}

// Looks at each option's own entry in the help text, then for a few values that must appear
// somewhere in it.
TEST(CommandLine, HelpShowsEveryOptionWithItsDefault) {
  const apptest::ProgramRun r = runProgram("--help");
  EXPECT_EQ(r.status, 0);
  // An option's description follows its name on the same line or the next.
  for (const char* option : {"--frames", "--seconds", "--seed", "--step", "--screen", "--window", "--content", "--platform",
                             "--input", "--record", "--replay", "--trace", "--trace-every", "--screenshot", "--render-scale"}) {
    // The two spaces in front pick the entry itself over a mention within a sentence, and the
    // space behind keeps "--trace" from matching "--trace-every".
    const auto at = r.output.find(std::string("  ") + option + " ");
    // Has to stop the test: substr below throws when its start is npos.
    ASSERT_NE(at, std::string::npos) << option << "\n" << r.output;
    // An entry ends where the next line indented by two spaces and a dash begins. After the last
    // option there is none; next is then npos, and substr runs to the end of the text.
    const auto next = r.output.find("\n  -", at + 1);
    // The search stays within the entry, so an option without a default cannot pass on its
    // neighbour's.
    EXPECT_NE(r.output.substr(at, next - at).find("(default: "), std::string::npos) << option << " shows no default\n"
                                                                                    << r.output;
  }
  // Pins the actual wording of some defaults, which the loop above does not look at. These may
  // stand anywhere in the help, so a value shown under the wrong option is not noticed here.
  for (const char* shown :
       {"(default: 1)", "(default: 1/60)", "(default: 1080x1920)", "(default: 540x960)", "--verbose", "0.25 to 1"})
    EXPECT_NE(r.output.find(shown), std::string::npos) << shown << "\n" << r.output;
}

}  // namespace
