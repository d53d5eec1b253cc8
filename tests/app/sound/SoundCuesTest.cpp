// What the game would sound like, heard through a recorder on the shipped content, headless.
#include "app/sound/SoundCues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputOptions.h"
#include "app/ProgramRun.h"
#include "app/Session.h"
#include "app/sound/GameSounds.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "game/traffic/ObjectText.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/MainCar.h"
#include "platform/audio/SoundRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/text/WorldText.h"

namespace app {
namespace {

using nlohmann::json;

// A tap starts the tutorial; the normal attempt that follows is driven by `rest` of the script.
std::vector<json> traceLines(const std::string& path) {
  std::vector<json> lines;
  // An unreadable file gives an empty list, not an error, so a caller sees a missing trace as zero
  // lines. A line that is not valid JSON throws.
  std::istringstream in(engine::readTextFile(path).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// A label as the screen shows it over the car, in the frame it first appears.
struct ShownLabel {
  std::int64_t frame;
  std::string text;
  bool combo;  // its second line, "COMBO!", shows
};

struct HeardRun {
  std::vector<json> trace;
  std::vector<engine::SoundRecorder::Entry> played;
  std::vector<engine::SoundRecorder::Entry> loops;
  std::vector<ShownLabel> shown;
};

// The labels over the car that were not there in the last frame.
void watchLabels(std::int64_t frame, std::vector<engine::Ref<ObjectText>>& seen, std::vector<ShownLabel>& shown) {
  const Manager* m = Manager::instance.get();
  const CarBody* body = m && m->mainCar ? m->mainCar->targetCarBody.get() : nullptr;
  if (!body) return;
  for (const engine::Transform* child : body->transform().children()) {
    ObjectText* label = child->sceneObject().getComponent<ObjectText>();
    if (!label || !label->targetText1 || std::find(seen.begin(), seen.end(), engine::Ref<ObjectText>(label)) != seen.end())
      continue;
    seen.emplace_back(label);
    shown.push_back(
        {frame, label->targetText1->text(), label->targetText2 && label->targetText2->sceneObject().activeWithParents()});
  }
}

// Runs the shipped game headless for `seconds` on a touch script (or the autopilot), with or
// without the cues.
HeardRun run(const std::string& script, double seconds, bool withSound, std::uint64_t seed = 1) {
  gametest::resetProcessState();
  engine::setLogThreshold(engine::LogLevel::Warning);
  Options options;
  options.headless = true;
  options.seed = seed;
  options.input.input = script == kAutopilotSource ? script : apptest::tempFile("touches.txt", script);
  options.traceFile = apptest::tempFile(withSound ? "heard.jsonl" : "silent.jsonl");
  HeardRun heard;
  {
    Session session(options);
    engine::World& world = session.world();
    engine::SoundRecorder recorder([&world] { return world.time().frameCount; });
    if (withSound) world.addSystem(std::make_unique<SoundCues>(recorder));
    std::vector<engine::Ref<ObjectText>> seen;
    for (std::int64_t i = 0, n = static_cast<std::int64_t>(seconds * 60); i < n; ++i) {
      session.step();
      watchLabels(world.time().frameCount, seen, heard.shown);
    }
    heard.played = recorder.played();
    heard.loops = recorder.loops();
  }
  heard.trace = traceLines(options.traceFile);
  return heard;
}

// Relies on a clip's number being its GameSound value.
bool is(const engine::SoundRecorder::Entry& e, GameSound s) { return e.clip == static_cast<int>(s); }

// In the order played, with repeats kept: a sound played twice in one frame gives that frame
// twice, so comparing with an expected list also catches doubles.
std::vector<std::int64_t> framesOf(const HeardRun& run, GameSound sound) {
  std::vector<std::int64_t> frames;
  for (const auto& e : run.played) {
    if (is(e, sound)) frames.push_back(e.frame);
  }
  return frames;
}

// Tutorial tap, then no finger: the chase car catches, the countdown runs out.
constexpr const char* kIdleAttempt = "0.5 down 540 1500\n0.6 up\n";

// One run shared by the tests of a process, made inside the first of them.
class IdleAttempt : public ::testing::Test {
 protected:
  static const HeardRun& heard() {
    // A local static is built on the first call, so the 60 second run is paid for once and by
    // whichever test asks first. The tests share it as const and must not depend on their order.
    static const HeardRun run_ = run(kIdleAttempt, 60.0, true);
    return run_;
  }
};

TEST_F(IdleAttempt, EveryLabelSoundsInItsOwnFrameWithTheVoiceOfWhatHappened) {
  const std::map<std::string, GameSound> voice{{"+1sec", GameSound::Knock},
                                               {"Good!", GameSound::Knock},
                                               {"-3sec", GameSound::Crunch},
                                               {"Bad!", GameSound::Crunch},
                                               {"-5sec", GameSound::Crunch}};
  int labels = 0, catches = 0;
  for (const json& line : heard().trace) {
    if (line["type"] != "label") continue;
    ++labels;
    const std::string text = line["text"];
    const std::int64_t frame = line["frame"];
    ASSERT_TRUE(voice.count(text)) << text;
    bool found = false;
    for (const auto& e : heard().played) {
      const bool knock = voice.at(text) == GameSound::Knock && (is(e, GameSound::Knock) || is(e, GameSound::ComboKnock));
      found = found || (e.frame == frame && (knock || is(e, voice.at(text))));
    }
    EXPECT_TRUE(found) << text << " at frame " << frame;
    if (text == "-5sec") {
      ++catches;
      const auto sirens = framesOf(heard(), GameSound::Siren);
      EXPECT_NE(std::find(sirens.begin(), sirens.end(), frame), sirens.end()) << "a catch brings the siren blip";
    }
  }
  EXPECT_GT(catches, 0) << "the idle car is caught";
  const auto bumps = framesOf(heard(), GameSound::Crunch).size() + framesOf(heard(), GameSound::Knock).size() +
                     framesOf(heard(), GameSound::ComboKnock).size();
  EXPECT_EQ(bumps, static_cast<std::size_t>(labels)) << "one voice per label, never twice";
}

TEST_F(IdleAttempt, TheRunningCountdownTicksOncePerWholeSecondBelowTen) {
  // The whole seconds the trace's snapshots show falling below 10 while the countdown runs.
  std::vector<std::int64_t> expected;
  // -1 means no reading yet. It comes back whenever the countdown is not running, so an attempt is
  // not compared with the last second of the one before.
  int last = -1;
  for (const json& s : heard().trace) {
    if (s["type"] != "state") continue;
    if (s["mode"] != "normal" || !s["started"].get<bool>() || !s["allGenerated"].get<bool>() || s["ended"].get<bool>()) {
      last = -1;
      continue;
    }
    const int whole = static_cast<int>(std::max(0.0, s["countdown"].get<double>()));
    // From 10.02 to 9.98 the whole part drops from 10 to 9 and a tick is due; from 9.98 to 9.96 it
    // stays 9 and none is. When a bonus lifts the countdown from 7 to 8, nothing is due until it
    // falls to 7 again.
    if (whole <= 9 && (last < 0 || whole < last)) expected.push_back(s["frame"]);
    last = whole;
  }
  ASSERT_GE(expected.size(), 5u) << "the idle attempt runs down to 0";
  EXPECT_EQ(framesOf(heard(), GameSound::Tick), expected);
  // Strictly rising frames mean at most one tick in a frame.
  for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_GT(expected[i], expected[i - 1]);
}

TEST_F(IdleAttempt, TheLostAttemptSoundsTimeUpOnceInTheFrameTheGameIsOver) {
  std::int64_t over = -1;
  for (const json& s : heard().trace) {
    if (s["type"] == "state" && s["gameState"] == "GameOver") {
      over = s["frame"];
      break;
    }
  }
  ASSERT_GE(over, 0) << "the attempt was lost within the run";
  // Comparing the whole list also fails on a second TimeUp later in the run.
  EXPECT_EQ(framesOf(heard(), GameSound::TimeUp), std::vector<std::int64_t>{over});
  // The only level the idle run completes is the tutorial's.
  std::vector<std::int64_t> completed;
  for (const json& l : heard().trace) {
    // Read with a default because an analytics line need not carry a status.
    if (l["type"] == "analytics" && l.value("status", "") == "complete") completed.push_back(l["frame"]);
  }
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_EQ(framesOf(heard(), GameSound::LevelUp), completed);
  // The frozen game-over screen has no engine running.
  ASSERT_FALSE(heard().loops.empty());
  EXPECT_EQ(heard().loops.back().gain, 0.0f);
  // The last change to the loop comes no later than one frame after the game is over, so the
  // engine stays off for the rest of the run.
  EXPECT_LE(heard().loops.back().frame, over + 1);
}

TEST_F(IdleAttempt, HearingTheGameChangesNothingInIt) {
  // The cues may read the world but not change it: with the same script, every trace line has to
  // match the run without them.
  const HeardRun silent = run(kIdleAttempt, 60.0, false);
  ASSERT_EQ(silent.trace.size(), heard().trace.size());
  for (std::size_t i = 0; i < silent.trace.size(); ++i) ASSERT_EQ(silent.trace[i], heard().trace[i]) << "line " << i;
}

// The autopilot's attempt on seed 1, to its game over: rams, combos, hits that slow the car to
// about 40, and "+1sec" lifting the countdown while it is under 10.
class AutopilotAttempt : public ::testing::Test {
 protected:
  static const HeardRun& heard() {
    static const HeardRun run_ = run(kAutopilotSource, 80.0, true);
    return run_;
  }
  // The snapshots of the running countdown of the normal attempt.
  static std::vector<json> running() {
    std::vector<json> states;
    for (const json& s : heard().trace) {
      if (s["type"] == "state" && s["mode"] == "normal" && s["started"].get<bool>() && s["allGenerated"].get<bool>() &&
          !s["ended"].get<bool>())
        states.push_back(s);
    }
    return states;
  }
};

TEST_F(AutopilotAttempt, TheCountdownTicksWhereItFallsToAWholeSecondAndNotWhereARamLiftsIt) {
  std::vector<std::int64_t> falls, rises;
  const std::vector<json> states = running();
  for (std::size_t i = 1; i < states.size(); ++i) {
    const double before = states[i - 1]["countdown"], now = states[i]["countdown"];
    if (states[i]["frame"].get<std::int64_t>() != states[i - 1]["frame"].get<std::int64_t>() + 1) continue;
    if (now < 10.0 && std::floor(now) < std::floor(before)) falls.push_back(states[i]["frame"]);
    if (now < 10.0 && std::floor(now) > std::floor(before)) rises.push_back(states[i]["frame"]);
  }
  ASSERT_GE(rises.size(), 3u) << "rams lift the countdown to the next whole second under 10";
  ASSERT_GE(falls.size(), 5u);
  const auto ticks = framesOf(heard(), GameSound::Tick);
  for (const std::int64_t frame : rises)
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), frame), 0) << "a tick where a ram lifted it, frame " << frame;
  // The first second under 10 ticks as soon as the countdown runs, the rest as it falls to them.
  ASSERT_FALSE(ticks.empty());
  std::vector<std::int64_t> afterFirst(ticks.begin() + 1, ticks.end());
  falls.erase(std::remove_if(falls.begin(), falls.end(), [&](std::int64_t f) { return f <= ticks.front(); }), falls.end());
  EXPECT_EQ(afterFirst, falls);
}

TEST_F(AutopilotAttempt, ARamShowingComboPlaysTheRisingKnockAndAPlainRamThePlainOne) {
  int combos = 0, plain = 0;
  for (const ShownLabel& label : heard().shown) {
    if (label.text != "+1sec" && label.text != "Good!") continue;
    const GameSound want = label.combo ? GameSound::ComboKnock : GameSound::Knock;
    const GameSound other = label.combo ? GameSound::Knock : GameSound::ComboKnock;
    (label.combo ? combos : plain)++;
    const auto wanted = framesOf(heard(), want), others = framesOf(heard(), other);
    EXPECT_EQ(std::count(wanted.begin(), wanted.end(), label.frame), 1)
        << label.text << (label.combo ? " COMBO!" : "") << " at " << label.frame;
    EXPECT_EQ(std::count(others.begin(), others.end(), label.frame), 0) << label.text << " at " << label.frame;
  }
  EXPECT_GE(combos, 5);
  EXPECT_GE(plain, 5);
}

TEST_F(AutopilotAttempt, TheEnginePitchFollowsTheSpeedAllTheWayUpFromForty) {
  const auto& loops = heard().loops;
  std::size_t next = 0;
  float pitch = -1.0f;
  double slowest = 1e9;
  bool climbed = false;
  for (const json& s : running()) {
    const std::int64_t frame = s["frame"];
    while (next < loops.size() && loops[next].frame <= frame) pitch = loops[next++].pitch;
    const double follow = s["follow"];
    slowest = std::min(slowest, follow);
    climbed = climbed || (slowest < 45.0 && follow >= 100.0);
    // 1 at the cruising 100, in proportion above 40 (below it the hum would only rumble).
    ASSERT_NEAR(pitch, std::min(std::max(follow, 40.0), 200.0) / 100.0, 0.0021) << "speed " << follow << " at frame " << frame;
  }
  EXPECT_TRUE(climbed) << "a hit slowed the car near 40 and it sped up again";
}

TEST(SoundCues, TheEngineSingsHigherWhileTheFingerIsHeldAndSettlesAfter) {
  // The normal attempt starts at 11.5 s; held from 17 s to 22 s, released until 27 s.
  const HeardRun heard = run(std::string(kIdleAttempt) + "17 down 540 600\n22 up\n", 27.0, true);
  // The pitch in force at a moment is that of the last loop entry at or before it, or 0 when there
  // is none yet. The moments asked for lie just before the finger goes down, lifts, and the run
  // ends.
  const auto pitchAt = [&heard](double seconds) {
    float pitch = 0.0f;
    for (const auto& e : heard.loops) {
      if (e.frame <= static_cast<std::int64_t>(seconds * 60)) pitch = e.pitch;
    }
    return pitch;
  };
  const float cruising = pitchAt(16.9);
  const float held = pitchAt(21.9);
  EXPECT_NEAR(cruising, SoundCues::enginePitch(100.0f), 0.05f);
  EXPECT_GT(held, cruising + 0.2f) << "towards the top speed";
  EXPECT_LT(pitchAt(26.9), held - 0.1f) << "coasting back down";
  for (const auto& e : heard.loops) {
    // Frame 1020 is the moment of the touch; the tutorial and the reload before it may silence the
    // engine.
    if (e.frame >= 17 * 60) {
      ASSERT_GT(e.gain, 0.0f) << "the engine never stops during the attempt, frame " << e.frame;
    }
  }
}

TEST(SoundCues, PitchAndLoudnessFollowTheSpeed) {
  EXPECT_FLOAT_EQ(SoundCues::enginePitch(100.0f), 1.0f);
  EXPECT_FLOAT_EQ(SoundCues::enginePitch(140.0f), 1.4f);
  EXPECT_LT(SoundCues::engineGain(100.0f), SoundCues::engineGain(140.0f));
  // Exact equality, so the gain has to be capped at 140 and not merely flatten out there.
  EXPECT_EQ(SoundCues::engineGain(200.0f), SoundCues::engineGain(140.0f)) << "no louder past the top speed";
}

}  // namespace
}  // namespace app
