// The content the game ships with: it validates, and its roads, templates and layer matrix are
// what the game needs to play as intended.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/ContentLibrary.h"
#include "platform/path/Spline.h"

namespace e2e {
namespace {

using nlohmann::json;

// The path starts from the build's source directory macro, so the tests read the content in the
// source tree whatever the working directory.
const std::string kContent = std::string(BR_SOURCE_DIR) + "/content";

// A file that cannot be opened leaves an empty stream, on which the parser throws, so the calling
// test fails instead of going on with empty data. Callers must keep the returned document alive,
// since findObject and component hand out pointers into it.
json readJson(const std::string& relative) {
  std::ifstream in(kContent + "/" + relative);
  return json::parse(in);
}

// Depth-first search of an object tree for the object with this name.
const json* findObject(const json& objects, const std::string& name) {
  for (const json& o : objects) {
    // An object is compared before its children, so the outermost match on a branch wins, and the
    // first in document order among siblings. A missing name reads as empty text.
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (const json* found = findObject(o["children"], name)) return found;
  }
  return nullptr;
}

// Gives the first component of the type, or null when there is none or the object has no component
// list. Each entry must carry a "type", because indexing a const json object does not tolerate a
// missing key.
const json* component(const json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

engine::Spline road(const std::string& name) {
  const json scene = readJson("scenes/Play.json");
  const json* object = findObject(scene["objects"], name);
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that yields
  // a value. The test is already marked failed when the unbuilt spline goes back.
  EXPECT_NE(object, nullptr) << name;
  engine::Spline spline;
  if (!object) return spline;
  const json& path = *component(*object, "Path");
  std::vector<engine::Vec3> points;
  for (const json& p : path["points"]) points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  spline.build(points, path.value("closed", false));
  return spline;
}

TEST(ShippedContent, ValidatesAndStartsWithThePlayScene) {
  const auto content = engine::ContentLibrary::load(kContent);
  EXPECT_TRUE(content->validate().empty());
  EXPECT_EQ(content->project().startScene, "Play");
}

TEST(ShippedContent, TheNormalRoadIsAClosedLoopOfAtLeast6000UnitsWithCurvesAndGentleHills) {
  const engine::Spline loop = road("spline001");
  EXPECT_TRUE(loop.closed());
  EXPECT_GE(loop.length(), 6000.0f);
  float lowest = 1e9f, highest = -1e9f, steepest = 0.0f, turning = 0.0f;
  engine::PathSample before = loop.sampleAtDistance(0.0f);
  for (float d = 10.0f; d < loop.length(); d += 10.0f) {
    const engine::PathSample s = loop.sampleAtDistance(d);
    lowest = std::min(lowest, s.position.y);
    highest = std::max(highest, s.position.y);
    steepest = std::max(steepest, std::fabs(s.direction.y));
    // Sums the change of heading between samples 10 units apart. Height is dropped and the vectors
    // normalized again, so hills add nothing, and acos has no sign, so left and right bends add up
    // instead of cancelling. A plain circle would reach only about 6.28, below the 6.5 asked for.
    // The clamp keeps a dot product rounded just past 1 from turning the sum into NaN.
    turning += std::acos(std::clamp(glm::dot(glm::normalize(glm::vec2(before.direction.x, before.direction.z)),
                                             glm::normalize(glm::vec2(s.direction.x, s.direction.z))),
                                    -1.0f, 1.0f));
    before = s;
  }
  EXPECT_GT(highest - lowest, 5.0f);  // hills
  EXPECT_LT(steepest, 0.05f);         // gentle ones
  EXPECT_GT(turning, 6.5f);           // more than one full turn: it winds as it loops
}

TEST(ShippedContent, TheTutorialRoadHoldsTenSecondsAtItsTopSpeedAfterAWaitingStart) {
  // The length needed is 1200 units at top speed plus 1000 for a ten-second wait, 2200 in all.
  const engine::Spline tutorial = road("spline000_tutorial");
  // 120 units a second for ten seconds, after driving at 100 until the first touch.
  EXPECT_GE(tutorial.length(), 10.0f * 120.0f + 10.0f * 100.0f);
}

TEST(ShippedContent, HasThreeCarBodiesThatLookDifferentEachWithAMeshCollider) {
  const json bodies = readJson("templates/CarBodies.json");
  ASSERT_GE(bodies["children"].size(), 3u);
  std::set<std::string> looks;
  for (const json& body : bodies["children"]) {
    EXPECT_NE(component(body, "MeshCollider"), nullptr) << body["name"];
    const json* mesh = component(body, "PrimitiveMesh");
    ASSERT_NE(mesh, nullptr) << body["name"];
    // Colour and size are joined as JSON text, so two bodies count as alike only when both match.
    // Alike bodies collapse into one set entry and the count below falls short.
    looks.insert((*mesh)["color"].dump() + (*mesh)["size"].dump());
  }
  EXPECT_EQ(looks.size(), bodies["children"].size());
}

TEST(ShippedContent, TheTrafficCarAndItsLabelHaveWhatTheGeneratorUses) {
  const json car = readJson("templates/OtherCar.json");
  EXPECT_NE(component(car, "PathFollower"), nullptr);
  const json* otherCar = component(car, "OtherCar3");
  ASSERT_NE(otherCar, nullptr);
  const json* sensor = findObject(car["children"], "Sensor");
  ASSERT_NE(sensor, nullptr);
  // The reference is stored as "@" followed by the sensor's id, so the id and this field must
  // change together.
  EXPECT_EQ((*otherCar)["sensorParent"], "@" + (*sensor)["id"].get<std::string>());
  EXPECT_NE(component(*sensor, "CarSensor"), nullptr);

  const json label = readJson("templates/ObjectText.json");
  ASSERT_NE(component(label, "ObjectText"), nullptr);
  // The size is asserted first because the lines below index both children.
  ASSERT_EQ(label["children"].size(), 2u);
  EXPECT_NE(component(label["children"][0], "WorldText"), nullptr);
  EXPECT_NE(component(label["children"][1], "WorldText"), nullptr);
  // A child without an "active" entry counts as active, so the first text may omit it while the
  // second must say false.
  EXPECT_EQ(label["children"][0].value("active", true), true);
  EXPECT_EQ(label["children"][1].value("active", true), false);
}

struct LayerPair {
  const char* a;
  const char* b;
  bool meet;
  const char* why;
};

class ShippedLayers : public testing::TestWithParam<LayerPair> {};

TEST_P(ShippedLayers, MeetAsThePlayNeeds) {
  const auto content = engine::ContentLibrary::load(kContent);
  const auto& project = content->project();
  const int a = project.layerByName(GetParam().a);
  const int b = project.layerByName(GetParam().b);
  // A name the project does not know must stop the case here, before a negative index reaches the
  // collision lookup.
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(project.layersCollide(a, b), GetParam().meet) << GetParam().why;
}

// Case names are built from the two layers, as in "MainCarWithOtherCar". GoogleTest wants them
// unique and free of spaces, so a pair may be listed only once in the same order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedLayers,
    testing::Values(LayerPair{"MainCar", "OtherCar", true, "the player's body rams traffic"},
                    LayerPair{"Default", "OtherCar", true, "the player's front (default layer) is hit by traffic"},
                    LayerPair{"MainCar", "ChaseCar", true, "the chase car catches the player"},
                    LayerPair{"MainCar", "CrashCar", true, "a crashed car still freezes the player's steering"},
                    LayerPair{"CarSensor", "OtherCar", true, "a sensor sees the car ahead"},
                    LayerPair{"OtherCar", "OtherCar", false, "traffic never triggers itself"},
                    LayerPair{"OtherCar", "CrashCar", false, "nor a crashed car the traffic"},
                    LayerPair{"CrashCar", "CrashCar", false, "nor crashed cars each other"},
                    LayerPair{"ChaseCar", "OtherCar", false, "the chase car's relay reports only the player"},
                    LayerPair{"ChaseCar", "Default", false, "not even the player's front"},
                    LayerPair{"CarSensor", "MainCar", false, "sensors are no car contact"}),
    [](const testing::TestParamInfo<LayerPair>& info) { return std::string(info.param.a) + "With" + info.param.b; });

}  // namespace
}  // namespace e2e
