/*
 * Checks that BendText lays a flat text mesh onto a circular arc, and that it does so only when
 * something has changed. The arc tests share one route: a Label sets up the text, a flat copy of
 * its vertices is taken, attach() adds the bend and runs a frame, and expectOnArc compares the
 * result with a separately written formula. The flat copy has to come before the bend, which
 * replaces the vertices that are read. Whether mesh work was done is judged by the version of the
 * rendered text, compared before and after a frame.
 */
#include "game/text/BendText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/DebugDraw.h"
#include "platform/text/WorldText.h"
#include "platform/ui/UiRect.h"

namespace TweenableObject {
namespace {

using engine::Vec3;
constexpr float kFrame = 1.0f / 60.0f;

// A world-space label with a bend, run by the frame loop.
struct Label {
  // Declared first because object and text are references initialised from it, in declaration
  // order.
  engine::World world;
  engine::SceneObject& object = world.createObject("Title");
  engine::WorldText& text = object.addComponent<engine::WorldText>();
  BendText* bend = nullptr;

  // The default box spans x from -10 to 10. With side margins of 1, the inner width the bend works
  // across is 18, from -9 to 9.
  explicit Label(const char* content, engine::Rect box = {-10, -2.5f, 20, 5}) {
    text.setText(content);
    text.setTextRect(box);
    text.setMargins({1, 0, 1, 0});
  }
  // The fields are set before the frame runs, so the vertices read afterwards show these values.
  // The bend pointer stays null until this is called.
  BendText& attach(float radius, float spread, bool flip = false) {
    bend = &object.addComponent<BendText>();
    bend->radius = radius;
    bend->spread = spread;
    bend->flip = flip;
    world.frame(kFrame);
    return *bend;
  }
  // Returns a copy, so it still holds the old shape after a later bend. Entries past the used
  // count, left over from a longer text, are cut off.
  std::vector<Vec3> vertices() const {
    const auto v = text.vertices(0);
    return {v.begin(), v.begin() + text.usedVertexCount(0)};
  }
  // Tests compare this only as equal or greater, so they do not depend on how many steps one
  // update takes.
  std::uint64_t version() const { return text.rendered(0).version; }
};

// Where the arc puts a flat vertex of a character whose centre is cx on baseline `base`: the
// circle point of the character's horizontal position plus its offset along the arc's tangent.
Vec3 expectedOnArc(const Vec3& flat, float cx, float left, float width, float radius, float spread, bool flip) {
  // d runs from 0 to 1 across the inner box. At 0.5 the angle is 270 degrees, which gives x = 0
  // and z = 0. At d = 1 with radius 10 and spread 90 it is 315 degrees, giving x = 7.07 and z = 10
  // * (1 - 0.707) = 2.93.
  const double d = (cx - left) / width;
  const double theta = spread * (d - 0.5) * M_PI / 180.0 + 1.5 * M_PI;
  const double s = flip ? -1.0 : 1.0;
  const double px = radius * std::cos(theta), pz = s * radius * (std::sin(theta) + 1.0);
  double tx = -std::sin(theta), tz = s * std::cos(theta);  // d/dθ, the direction of growing d
  const double len = std::hypot(tx, tz);
  tx /= len;
  tz /= len;
  // The signed distance from the character's centre is laid along the tangent, so a letter keeps
  // its width and turns as a flat piece instead of being curved itself.
  const double lx = flat.x - cx;
  return Vec3(static_cast<float>(px + lx * tx), flat.y, static_cast<float>(pz + lx * tz));
}

// `flat` must come from the same text in the same box, since vertices are matched by index. A
// failed size check returns from this helper only, not from the calling test.
void expectOnArc(Label& label, const std::vector<Vec3>& flat, float radius, float spread, bool flip) {
  const engine::Rect box = label.text.textRect();
  // The same inner box the bend measures against: the default label gives left = -9 and width =
  // 18, so a character centred at x = 0 gets d = 0.5.
  const float left = box.xMin() + label.text.margins().left;
  const float width = (box.xMax() - label.text.margins().right) - left;
  const auto bent = label.vertices();
  ASSERT_EQ(bent.size(), flat.size());
  // The bend takes the tangent from a step of 1e-4 along the box in single precision.
  const float tolerance = 1e-3f + 2e-4f * radius;
  int checked = 0;
  for (const auto& ch : label.text.characters()) {
    if (!ch.visible) continue;
    // A character owns four vertices in a row. b and b + 2 are opposite corners, so their mean x
    // is the character's centre.
    const int b = ch.firstVertex;
    const float cx = (flat[b].x + flat[b + 2].x) / 2.0f;
    for (int i = b; i < b + 4; ++i) {
      const Vec3 want = expectedOnArc(flat[i], cx, left, width, radius, spread, flip);
      EXPECT_NEAR(bent[i].x, want.x, tolerance) << "character " << static_cast<char>(ch.codepoint) << " corner " << i - b;
      EXPECT_FLOAT_EQ(bent[i].y, flat[i].y) << "heights are kept";
      EXPECT_NEAR(bent[i].z, want.z, tolerance) << "character " << static_cast<char>(ch.codepoint) << " corner " << i - b;
      ++checked;
    }
  }
  // Without this, a text with no visible characters would pass without a single comparison.
  EXPECT_GT(checked, 0);
}

struct ArcCase {
  const char* text;
  float radius, spread;
  bool flip;
};

class BendOntoTheArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(BendOntoTheArc, EveryVisibleCharacterFollowsTheCircleMapping) {
  const ArcCase& c = GetParam();
  Label label(c.text);
  // No frame has run yet, so the flat mesh is built by hand.
  label.text.rebuild();
  const std::vector<Vec3> flat = label.vertices();
  label.attach(c.radius, c.spread, c.flip);
  expectOnArc(label, flat, c.radius, c.spread, c.flip);
}

// The cases include a blank between words, the same arc flipped, two lines, and a spread of 200
// degrees, which is more than half a circle.
INSTANTIATE_TEST_SUITE_P(Texts, BendOntoTheArc,
                         ::testing::Values(ArcCase{"ARC", 10, 90, false}, ArcCase{"BUMPER RUSH", 12, 120, false},
                                           ArcCase{"BUMPER RUSH", 12, 120, true}, ArcCase{"LEVEL\nCLEAR", 8, 200, false},
                                           ArcCase{"wide", 30, 20, true}));

TEST(BendText, TheMiddleOfTheBoxStaysAtTheOriginAndFlipMirrorsTheBend) {
  Label plain("RUSH");
  plain.attach(10, 120);
  Label flipped("RUSH");
  flipped.attach(10, 120, true);
  const auto a = plain.vertices();
  const auto b = flipped.vertices();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(b[i].x, a[i].x, 1e-4f);
    EXPECT_NEAR(b[i].z, -a[i].z, 1e-4f);
    // Letters lie on the tangent and not on the arc itself, so the corner nearer the middle can
    // dip a little below z = 0. The bound leaves room for that.
    EXPECT_GE(a[i].z, -1.0f) << "bends towards +z";
  }
  EXPECT_GT(a.front().z, 0.5f) << "the ends curve away from the viewer";
  EXPECT_LT(b.front().z, -0.5f);

  // A single centred letter sits at the middle of the box, where the arc passes through the
  // origin, so its centre should hardly move.
  Label centred("W");
  centred.text.setHorizontalAlignment(engine::HorizontalAlignment::center);
  centred.attach(10, 120);
  const auto w = centred.vertices();
  EXPECT_NEAR((w[0].x + w[2].x) / 2.0f, 0.0f, 0.05f);
  EXPECT_NEAR((w[0].z + w[2].z) / 2.0f, 0.0f, 0.05f);
}

TEST(BendText, ZeroSpreadOrRadiusCollapsesEveryCharacterOntoTheMiddle) {
  // Checked directly and not through expectOnArc, whose tangent ignores the radius: at radius 0
  // and spread 90 it would still turn letters away from the middle, while here they are expected
  // to stay at z = 0.
  for (const auto& [radius, spread] : {std::pair{10.0f, 0.0f}, std::pair{0.0f, 90.0f}}) {
    Label label("ABC");
    label.attach(radius, spread);
    const auto v = label.vertices();
    for (std::size_t b = 0; b < v.size(); b += 4) {
      EXPECT_NEAR((v[b].x + v[b + 2].x) / 2.0f, 0.0f, 1e-4f) << "radius " << radius << " spread " << spread;
      EXPECT_NEAR(v[b].z, 0.0f, 1e-4f);
    }
  }
}

TEST(BendText, SeveralLinesKeepTheirOwnBaselines) {
  Label label("AB\nCD\nEF");
  label.text.rebuild();
  const auto flat = label.vertices();
  label.attach(10, 90);
  std::vector<float> baselines;
  for (const auto& ch : label.text.characters())
    if (ch.visible) baselines.push_back(ch.baselineY);
  // Two letters on each of three lines, so entries 0, 2 and 4 are the first letters of the lines,
  // from top to bottom.
  ASSERT_EQ(baselines.size(), 6u);
  EXPECT_GT(baselines[0], baselines[2]);
  EXPECT_GT(baselines[2], baselines[4]);
  expectOnArc(label, flat, 10, 90, false);
}

TEST(BendText, AnUnchangedFrameDoesNoMeshWork) {
  Label label("CLEAR");
  label.attach(10, 90);
  const std::uint64_t bent = label.version();
  for (int f = 0; f < 5; ++f) label.world.frame(kFrame);
  EXPECT_EQ(label.version(), bent) << "nothing pushed while nothing changes";

  struct Change {
    const char* what;
    std::function<void(Label&)> apply;
  };
  // The changes pile up on one label. Each starts from the settled state the previous one left, so
  // a rise in the version belongs to the change just applied.
  const std::vector<Change> changes = {
      {"text", [](Label& l) { l.text.setText("CLEAR!"); }},
      {"radius", [](Label& l) { l.bend->radius = 11; }},
      {"spread", [](Label& l) { l.bend->spread = 100; }},
      {"flip", [](Label& l) { l.bend->flip = true; }},
      {"box",
       [](Label& l) {
         l.text.setTextRect({-12, -2.5f, 24, 5});
       }},
  };
  for (const Change& c : changes) {
    const std::uint64_t before = label.version();
    c.apply(label);
    label.world.frame(kFrame);
    EXPECT_GT(label.version(), before) << c.what << " re-bends on the next frame";
    const std::uint64_t settled = label.version();
    label.world.frame(kFrame);
    EXPECT_EQ(label.version(), settled) << "then stays put after " << c.what;
  }
}

// Changes the text in the late step, after the bend's per-frame step has run.
class LateWriter : public engine::Component {
  ENGINE_COMPONENT(LateWriter, 0)

 public:
  // Used for one frame and then cleared, so the text is written once. Only the pointer is kept, so
  // the string must live until that frame; the test passes a literal.
  const char* next = nullptr;
  void onLateFrame() override {
    if (next) getComponent<engine::WorldText>()->setText(next);
    next = nullptr;
  }
};

TEST(BendText, ATextChangedAfterTheBendIsBentOnTheNextFrame) {
  Label label("GO");
  auto& writer = label.object.addComponent<LateWriter>();
  label.attach(10, 90);
  writer.next = "GO GO";
  label.world.frame(kFrame);
  // "GO GO" has four visible letters, and the blank gets no quad.
  EXPECT_EQ(label.text.rendered(0).quadCount(), 4) << "the renderer's refresh shows the new text";
  EXPECT_TRUE(label.text.changedSinceBuild()) << "and leaves the change for the bend";
  label.world.frame(kFrame);
  EXPECT_FALSE(label.text.changedSinceBuild());
  // The flat shape comes from a second label, because the first one's vertices are already bent by
  // now.
  Label reference("GO GO");
  reference.text.rebuild();
  expectOnArc(label, reference.vertices(), 10, 90, false);
}

TEST(BendText, TurningTheBendOffShowsTheTextFlatAndOnBendsItAgain) {
  Label label("FLAT");
  label.text.rebuild();
  const auto flat = label.vertices();
  BendText& bend = label.attach(10, 90);
  // Makes sure the bend moved something, or the later comparisons with the flat copy would prove
  // nothing.
  EXPECT_NE(label.vertices(), flat);
  bend.isActive = false;
  label.world.frame(kFrame);
  EXPECT_EQ(label.vertices(), flat);
  bend.isActive = true;
  label.world.frame(kFrame);
  expectOnArc(label, flat, 10, 90, false);

  // No frame runs between these steps, so both the flattening and the new bend have to happen
  // within setActive itself.
  label.object.setActive(false);
  EXPECT_EQ(label.vertices(), flat) << "flattened when deactivated";
  label.object.setActive(true);
  expectOnArc(label, flat, 10, 90, false);
}

TEST(BendText, OnlyBlanksMoveNothingButThePushStillHappens) {
  Label label("   ");
  label.text.rebuild();
  const std::uint64_t before = label.version();
  label.attach(10, 90);
  // With no vertices to compare, the higher version is the only sign that the mesh was pushed.
  EXPECT_GT(label.version(), before);
  EXPECT_TRUE(label.vertices().empty());
}

TEST(BendText, TheHeightRangeCoversEveryVertexEntryAlsoUnusedOnes) {
  Label label("HIGH", {-10, 5, 20, 5});  // every glyph well above y = 0
  BendText& bend = label.attach(10, 90);
  auto usedRange = [&] {
    // Starts as an inverted range, so the first vertex sets both ends.
    std::pair<float, float> r{1e9f, -1e9f};
    for (const Vec3& v : label.vertices()) r = {std::min(r.first, v.y), std::max(r.second, v.y)};
    return r;
  };
  EXPECT_FLOAT_EQ(bend.minY(), usedRange().first);
  EXPECT_FLOAT_EQ(bend.maxY(), usedRange().second);
  EXPECT_GT(bend.minY(), 0.0f);

  // "HI" uses 8 vertices where "HIGH" used 16. The leftovers at y = 0 pull the minimum down to 0,
  // but leave the maximum alone because the glyphs are above that.
  label.text.setText("HI");  // the array keeps its length; the unused entries sit at zero
  label.world.frame(kFrame);
  EXPECT_GT(usedRange().first, 0.0f);
  EXPECT_EQ(bend.minY(), 0.0f) << "from the unused entries";
  EXPECT_FLOAT_EQ(bend.maxY(), usedRange().second);
}

TEST(BendText, ABoxWithoutInnerWidthLeavesTheTextFlatAndTheRangeUnchanged) {
  Label label("NARROW");
  BendText& bend = label.attach(10, 90);
  // Remembered because the new box also has a different height: the range has to stay as it was
  // even though the text is laid out afresh.
  const float lo = bend.minY(), hi = bend.maxY();
  label.text.setTextRect({-1, -4, 2, 8});  // the margins (1 and 1) eat the whole width
  label.world.frame(kFrame);
  const auto shown = label.vertices();
  for (const Vec3& v : shown) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
    EXPECT_EQ(v.z, 0.0f) << "flat";
  }
  EXPECT_EQ(bend.minY(), lo);
  EXPECT_EQ(bend.maxY(), hi);
}

TEST(BendText, AUiRectOnTheObjectSuppliesTheBox) {
  Label label("BOX");
  auto& box = label.object.addComponent<engine::UiRect>();
  // A width of 30 centred on the object gives -15 to 15, replacing the -10 to 10 set by the Label.
  // The arc is then measured over the inner width of 28.
  box.sizeBeyondAnchors = {30, 5};
  label.text.rebuild();
  const auto flat = label.vertices();
  label.attach(10, 90);
  EXPECT_EQ(label.text.textRect(), (engine::Rect{-15, -2.5f, 30, 5}));
  expectOnArc(label, flat, 10, 90, false);
  const std::uint64_t before = label.version();
  box.sizeBeyondAnchors.x = 40;
  label.world.frame(kFrame);
  EXPECT_GT(label.version(), before) << "resizing the box re-bends";
}

TEST(BendText, TheSelectionGizmoDrawsTheBandAndTheRestOfTheCircle) {
  Label label("GIZMO");
  BendText& bend = label.attach(10, 90);
  // Moved off the origin so that a gizmo drawn without the object's position would fail the
  // distance check below.
  label.object.transform().setPosition({5, 0, 0});
  engine::DebugLines& lines = engine::debugDraw();
  lines.clear();
  // Not the identity, so putting back the old matrix can be told apart from merely resetting it.
  const engine::Mat4 before(2.0f);
  lines.setMatrix(before);
  bend.DrawSelectionGizmo();
  EXPECT_EQ(lines.matrix(), before) << "the drawing matrix is restored";

  const engine::Color band{0.98f, 0.498f, 0.196f, 1.0f};
  const engine::Color circle{0.176f, 0.784f, 1.0f, 1.0f};
  int vertical = 0, bandSegments = 0, circleSegments = 0;
  const Vec3 centre(5, 0, 10);  // the circle's centre sits radius ahead of the text
  for (const engine::DebugLine& l : lines.lines()) {
    for (const Vec3& p : {l.from, l.to}) EXPECT_NEAR(std::hypot(p.x - centre.x, p.z - centre.z), 10.0f, 1e-3f);
    // Tested before the plain band colour, because the upright lines at the band ends share it and
    // would otherwise be counted as arc segments. With radius 10 and half the spread at 45
    // degrees, they stand 7.07 to either side of x = 5.
    if (l.color == band && l.from.x == l.to.x && l.from.z == l.to.z) {
      ++vertical;
      EXPECT_FLOAT_EQ(l.from.y, bend.minY());
      EXPECT_FLOAT_EQ(l.to.y, bend.maxY());
      EXPECT_NEAR(std::fabs(l.from.x - 5.0f), 10.0f * std::sin(glm::radians(45.0f)), 1e-3f) << "at the band ends";
    } else if (l.color == band) {
      ++bandSegments;
      EXPECT_TRUE(l.from.y == bend.minY() || l.from.y == bend.maxY());
      EXPECT_LE(l.from.z, 10.0f - 10.0f * std::cos(glm::radians(45.0f)) + 1e-3f) << "the band faces the viewer";
    } else {
      ++circleSegments;
      EXPECT_EQ(l.color, circle);
      EXPECT_EQ(l.from.y, 0.0f);
    }
  }
  EXPECT_EQ(vertical, 4) << "each band end twice: its exact sample and the one moved onto it";
  // One run of 17 segments along the lower edge and one along the upper. The full circle has 72,
  // so 55 are left in the circle colour.
  EXPECT_EQ(bandSegments, 2 * 17);
  EXPECT_EQ(circleSegments, 72 - 17);
}

}  // namespace
}  // namespace TweenableObject

namespace TweenableObject {
namespace {

TEST(BendText, WithoutAWorldTextItSaysSoAndDoesNothing) {
  std::vector<std::string> errors;
  engine::setLogObserver([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  engine::World world;
  engine::SceneObject& o = world.createObject("Title");
  o.addComponent<BendText>();
  world.frame(kFrame);
  // Removed before the ASSERT, which returns from the test when it fails and would leave an
  // observer holding a reference to the destroyed error list.
  engine::setLogObserver({});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("BendText on Title needs a WorldText"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace TweenableObject
