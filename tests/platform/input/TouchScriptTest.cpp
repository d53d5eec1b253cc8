/*
 * Checks the text format of touch scripts through two tables: texts that must parse into exact
 * events, and texts that must be refused with an exact message. Parsing goes line by line but
 * carries state, since the times may not run backwards and each finger must alternate between down
 * and up. A new rule or a reworded error therefore needs its row here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputError.h"
#include "platform/input/TouchScript.h"

namespace engine {
namespace {

struct GoodCase {
  std::string text;
  std::vector<TouchScriptEvent> events;
};

class TouchScriptGood : public testing::TestWithParam<GoodCase> {};

TEST_P(TouchScriptGood, Parses) {
  TouchScript script = TouchScript::parse(GetParam().text, "good.txt");
  const auto got = script.events();
  const auto& want = GetParam().events;
  // The loop indexes the expected events by the parsed count, so a mismatch has to stop the test
  // first.
  ASSERT_EQ(got.size(), want.size()) << GetParam().text;
  for (size_t i = 0; i < got.size(); ++i) {
    // Exact comparison works because the times and positions in the table, such as 0.25 and
    // 600.25, are exact in binary.
    EXPECT_EQ(got[i].time, want[i].time) << i;
    EXPECT_EQ(got[i].finger, want[i].finger) << i;
    EXPECT_EQ(got[i].action, want[i].action) << i;
    EXPECT_EQ(got[i].position, want[i].position) << i;
    EXPECT_EQ(got[i].line, want[i].line) << i;
  }
}

using A = TouchAction;
// The finger is 0 unless given, and may stand before or after the time. Tabs, CRLF ends, trailing
// comments and a last line without a newline are all accepted, and +4.5e1 reads as 45. Events at
// the same time keep their file order, which lets finger 0 go up and down again at second 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, TouchScriptGood,
    testing::Values(
        GoodCase{"", {}}, GoodCase{"# only a comment\n\n   \n", {}},
        GoodCase{"0 down 540 960\n0.5 move 600.25 960\n1 up\n",
                 {{0.0, 0, A::Down, {540, 960}, 1}, {0.5, 0, A::Move, {600.25f, 960}, 2}, {1.0, 0, A::Up, {}, 3}}},
        GoodCase{"f1 0.25 down 10 20\n0.5 f1 up", {{0.25, 1, A::Down, {10, 20}, 1}, {0.5, 1, A::Up, {}, 2}}},
        GoodCase{"\t1.5\tf15  down -3 +4.5e1   # trailing comment\r\n2 f15 up\r\n",
                 {{1.5, 15, A::Down, {-3, 45}, 1}, {2.0, 15, A::Up, {}, 2}}},
        GoodCase{"# two fingers, same time\n1 down 1 2\n1 f1 down 3 4\n1 up\n1 down 5 6\n",
                 {{1, 0, A::Down, {1, 2}, 2}, {1, 1, A::Down, {3, 4}, 3}, {1, 0, A::Up, {}, 4}, {1, 0, A::Down, {5, 6}, 5}}}));

struct BadCase {
  std::string text;
  std::string message;  // the whole error, "file:line: what"
};

class TouchScriptBad : public testing::TestWithParam<BadCase> {};

TEST_P(TouchScriptBad, NamesFileLineAndFault) {
  try {
    TouchScript::parse(GetParam().text, "taps.txt");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TouchScriptBad,
    testing::Values(BadCase{"soon down 1 2", "taps.txt:1: bad time 'soon' (expected seconds)"},
                    BadCase{"# c\n-1 down 1 2", "taps.txt:2: negative time '-1'"},
                    BadCase{"nan down 1 2", "taps.txt:1: bad time 'nan' (expected seconds)"},
                    BadCase{"1 down 1 2\n0.5 up", "taps.txt:2: time 0.5 is before the time of line 1"},
                    BadCase{"1", "taps.txt:1: missing action (expected down, move or up)"},
                    BadCase{"f2", "taps.txt:1: missing time and action"},
                    BadCase{"1 tap 1 2", "taps.txt:1: unknown action 'tap' (expected down, move or up)"},
                    BadCase{"1 f16 down 1 2", "taps.txt:1: bad finger 'f16' (expected f0 to f15)"},
                    BadCase{"fx 1 down 1 2", "taps.txt:1: bad finger 'fx' (expected f0 to f15)"},
                    BadCase{"f1 1 f2 down 1 2", "taps.txt:1: finger given twice"},
                    BadCase{"1 down 1", "taps.txt:1: down needs X and Y in pixels"},
                    BadCase{"1 down 1 2 3", "taps.txt:1: unexpected '3' after down"},
                    BadCase{"1 down 1 2\n2 up 5 5", "taps.txt:2: unexpected '5' after up"},
                    BadCase{"1 down x 2", "taps.txt:1: bad X 'x'"}, BadCase{"1 down 1 2px", "taps.txt:1: bad Y '2px'"},
                    BadCase{"1 down 1 inf", "taps.txt:1: bad Y 'inf'"}, BadCase{"1 down nan 2", "taps.txt:1: bad X 'nan'"},
                    BadCase{"1 down -infinity 2", "taps.txt:1: bad X '-infinity'"},
                    BadCase{"1 down 1 2e39", "taps.txt:1: bad Y '2e39'"},
                    BadCase{"inf down 1 2", "taps.txt:1: bad time 'inf' (expected seconds)"},
                    BadCase{"1e999 down 1 2", "taps.txt:1: bad time '1e999' (expected seconds)"},
                    BadCase{"1 move 1 2", "taps.txt:1: finger f0 is not down"},
                    BadCase{"1 down 1 2\n2 up\n3 up", "taps.txt:3: finger f0 is not down"},
                    BadCase{"1 f3 down 1 2\n\n2 f3 down 1 2", "taps.txt:3: finger f3 is already down (since line 1)"}));

// The message has the path but no line number, because the failure comes before any line is read.
TEST(TouchScript, MissingFileIsAnErrorNamingIt) {
  try {
    TouchScript::load("/nonexistent/taps.txt");
    FAIL();
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), "/nonexistent/taps.txt: cannot read the touch script: no such file");
  }
}

}  // namespace
}  // namespace engine
