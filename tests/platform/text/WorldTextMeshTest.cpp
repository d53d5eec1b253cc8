/*
 * Checks how text properties become vertices, and how edited vertices reach the mesh that is
 * drawn. Setters mark the mesh as changed, and rebuild lays the text out and fills both the
 * editable vertices and the rendered copy. Vertex edits stay in the editable array until
 * pushVertices copies them over. Two states are kept apart: meshOutdated is cleared by refresh,
 * while changedSinceBuild lasts until rebuild, so a vertex editor can still notice new text after
 * it has been displayed.
 */
#include "platform/text/WorldTextMesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestFont.h"

namespace engine {
namespace {

// Returns a mesh with its change flag already cleared, because rebuild runs after the last setter.
// The mesh is given the font's address, so a caller passing its own font must keep it alive as
// long as the mesh.
WorldTextMesh builtMesh(std::string_view text, const Font& font = test::defaultFont()) {
  WorldTextMesh mesh(&font);
  mesh.setRect(Rect{-10.0f, -2.0f, 20.0f, 4.0f});
  mesh.setFontSize(2.0f);
  mesh.setHorizontalAlignment(HorizontalAlignment::center);
  mesh.setText(text);
  mesh.rebuild();
  return mesh;
}

TEST(WorldTextMesh, ChangeFlagFollowsEditsAndRebuilds) {
  WorldTextMesh mesh = builtMesh("+1sec");
  EXPECT_FALSE(mesh.changedSinceBuild());
  struct Edit {
    const char* what;
    std::function<void(WorldTextMesh&)> apply;
  };
  const std::vector<Edit> edits = {
      {"text", [](WorldTextMesh& m) { m.setText("-3sec"); }},
      {"size", [](WorldTextMesh& m) { m.setFontSize(3.0f); }},
      {"colour",
       [](WorldTextMesh& m) {
         m.setColor(Color{1, 0, 1, 1});
       }},
      {"horizontal alignment", [](WorldTextMesh& m) { m.setHorizontalAlignment(HorizontalAlignment::right); }},
      {"vertical alignment", [](WorldTextMesh& m) { m.setVerticalAlignment(VerticalAlignment::bottom); }},
      {"margins",
       [](WorldTextMesh& m) {
         m.setMargins(Margins{1, 0, 0, 0});
       }},
      {"rect",
       [](WorldTextMesh& m) {
         // Just the width differs from the rect set in builtMesh, 21 instead of 20, so a single
         // changed component must count as an edit.
         m.setRect(Rect{-10, -2, 21, 4});
       }},
      {"line spacing", [](WorldTextMesh& m) { m.setLineSpacing(2.0f); }},
      {"word wrap", [](WorldTextMesh& m) { m.setWordWrap(true); }},
      {"font", [](WorldTextMesh& m) { m.setFont(nullptr); }},
  };
  for (const Edit& edit : edits) {
    // Each edit starts from a fresh copy of the built mesh, whose flag is clear. Reusing one
    // object would mix the effects of earlier edits into later ones.
    WorldTextMesh m = mesh;
    edit.apply(m);
    EXPECT_TRUE(m.changedSinceBuild()) << edit.what;
    m.rebuild();
    EXPECT_FALSE(m.changedSinceBuild()) << edit.what;
    edit.apply(m);  // the same value again is no edit
    EXPECT_FALSE(m.changedSinceBuild()) << edit.what << " repeated";
  }
  WorldTextMesh fresh(&test::defaultFont());
  EXPECT_TRUE(fresh.changedSinceBuild()) << "a text never built is pending";
}

TEST(WorldTextMesh, VisibleCharactersOwnFourConsecutiveVerticesInCornerOrder) {
  const WorldTextMesh mesh = builtMesh("Go \xE2\x98\x85\nab");
  ASSERT_EQ(mesh.characterCount(), 7);
  ASSERT_EQ(mesh.subMeshCount(), 1);
  const TextLayout& layout = mesh.layout();
  // The vertex index the next visible character should get. It moves by four per visible character
  // and stays put for the space and the line break, so five visible characters end at 20.
  int next = 0;
  for (int i = 0; i < mesh.characterCount(); ++i) {
    const TextCharacterInfo& info = mesh.character(i);
    EXPECT_EQ(info.baselineY, layout.characters[i].baselineY);
    EXPECT_EQ(info.lineIndex, layout.characters[i].lineIndex);
    if (!info.visible) {
      // Invisible characters own no vertices; -1 marks that, so check visible before using
      // firstVertex as an index.
      EXPECT_EQ(info.firstVertex, -1);
      continue;
    }
    EXPECT_EQ(info.subMeshIndex, 0);
    EXPECT_EQ(info.firstVertex, next);
    auto v = mesh.vertices(0).subspan(info.firstVertex, 4);
    // The layout is flat, so its corners become vertices with z 0, in the same corner order.
    for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(v[corner], Vec3(layout.characters[i].corners[corner], 0.0f));
    EXPECT_EQ(v[kBottomLeft].x, v[kTopLeft].x);
    EXPECT_EQ(v[kTopRight].x, v[kBottomRight].x);
    EXPECT_LT(v[kTopLeft].x, v[kTopRight].x);
    EXPECT_LT(v[kBottomLeft].y, v[kTopLeft].y);
    EXPECT_EQ(v[kTopLeft].y, v[kTopRight].y);
    next += 4;
  }
  EXPECT_FALSE(mesh.character(2).visible) << "space";
  EXPECT_FALSE(mesh.character(4).visible) << "line break";
  EXPECT_NE(mesh.character(1).baselineY, mesh.character(5).baselineY);
  EXPECT_EQ(mesh.usedVertexCount(0), next);
  EXPECT_EQ(mesh.rendered(0).quadCount(), next / 4);
}

TEST(WorldTextMesh, ShorterTextLeavesZeroedEntriesBehind) {
  WorldTextMesh mesh = builtMesh("Bad!!");
  ASSERT_EQ(mesh.usedVertexCount(0), 20);
  mesh.setText("ok");
  mesh.rebuild();
  EXPECT_EQ(mesh.characterCount(), 2);
  EXPECT_EQ(mesh.usedVertexCount(0), 8);
  // The editable array keeps its earlier size of 5 × 4 = 20 after the text shrinks to 2 × 4 = 8
  // used vertices. Loops over it may therefore meet zeroed entries; usedVertexCount gives the real
  // end.
  ASSERT_EQ(mesh.vertices(0).size(), 20u);
  for (std::size_t i = 8; i < 20; ++i) EXPECT_EQ(mesh.vertices(0)[i], Vec3(0.0f)) << i;
  // The rendered copy is cut to the used part, so the zeroed entries are not drawn.
  EXPECT_EQ(mesh.rendered(0).positions.size(), 8u);
}

TEST(WorldTextMesh, PushedVerticesReachTheRenderedMeshOnlyWhenPushed) {
  WorldTextMesh mesh = builtMesh("-5sec");
  const std::uint64_t version = mesh.rendered(0).version;
  // A copy, not a reference: the rendered positions change on the push below, and the flat state
  // is needed for comparison afterwards.
  const std::vector<Vec3> flat = mesh.rendered(0).positions;
  for (Vec3& v : mesh.vertices(0)) v += Vec3(0.0f, 0.0f, 2.5f);
  EXPECT_EQ(mesh.rendered(0).positions, flat) << "edits stay local until pushed";
  mesh.pushVertices();
  // The version grows with a push, which lets a reader of the rendered mesh detect new positions
  // without comparing them.
  EXPECT_GT(mesh.rendered(0).version, version);
  ASSERT_EQ(mesh.rendered(0).positions.size(), flat.size());
  for (std::size_t i = 0; i < flat.size(); ++i) EXPECT_EQ(mesh.rendered(0).positions[i], flat[i] + Vec3(0, 0, 2.5f));
  EXPECT_FALSE(mesh.changedSinceBuild()) << "pushing is not a property edit";
  mesh.rebuild();
  // Rebuilding discards vertex edits, so an editor has to apply its change again after each
  // rebuild.
  EXPECT_EQ(mesh.rendered(0).positions, flat) << "a rebuild brings back the flat mesh";
}

TEST(WorldTextMesh, RefreshForDisplayKeepsTheChangeVisibleToVertexEditors) {
  WorldTextMesh mesh = builtMesh("+1sec");
  for (Vec3& v : mesh.vertices(0)) v.z = 1.0f;  // an editor reshaped the text
  mesh.pushVertices();
  mesh.refresh();
  EXPECT_EQ(mesh.rendered(0).positions.front().z, 1.0f) << "nothing changed, the edited mesh stays";

  mesh.setText("Good!");
  // From here the two states part: refresh clears this one and leaves changedSinceBuild set.
  EXPECT_TRUE(mesh.meshOutdated());
  mesh.refresh();
  EXPECT_FALSE(mesh.meshOutdated());
  EXPECT_EQ(mesh.rendered(0).quadCount(), 5);
  EXPECT_EQ(mesh.rendered(0).positions.front().z, 0.0f) << "the new text is shown flat";
  EXPECT_TRUE(mesh.changedSinceBuild()) << "the editor has yet to see the new text";
  const std::uint64_t version = mesh.rendered(0).version;
  mesh.refresh();
  EXPECT_EQ(mesh.rendered(0).version, version) << "an up-to-date mesh is not rebuilt again";
  mesh.rebuild();
  EXPECT_FALSE(mesh.changedSinceBuild());
}

TEST(WorldTextMesh, RenderedMeshCarriesUvsAndColour) {
  WorldTextMesh mesh = builtMesh("A");
  mesh.setColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
  mesh.rebuild();
  const RenderedTextMesh& r = mesh.rendered(0);
  const Glyph& a = *test::defaultFont().find(U'A');
  ASSERT_EQ(r.uvs.size(), 4u);
  EXPECT_EQ(r.uvs[kTopLeft], a.uvMin);
  EXPECT_EQ(r.uvs[kBottomRight], a.uvMax);
  EXPECT_EQ(r.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

TEST(WorldTextMesh, GlyphsOnOtherAtlasPagesGoToTheirOwnSubMesh) {
  FontOptions options;
  // Small pages with fairly large glyphs spread the alphabet over several pages.
  options.pageSize = 128;
  options.atlasPixelsPerEm = 32.0f;
  const Font font = Font::loadMemory(test::defaultFontBytes(), "dejavu", options);
  const WorldTextMesh mesh = builtMesh("The quick brown fox jumps over the lazy dog", font);
  // There is one sub-mesh per atlas page, including pages this text does not touch.
  ASSERT_EQ(mesh.subMeshCount(), static_cast<int>(font.pages().size()));
  // Vertex numbering restarts in each sub-mesh, so a separate running index is kept for each page.
  std::vector<int> next(font.pages().size(), 0);
  std::vector<bool> used(font.pages().size(), false);
  for (const TextCharacterInfo& info : mesh.characters()) {
    if (!info.visible) continue;
    EXPECT_EQ(info.subMeshIndex, font.find(info.codepoint)->page);
    EXPECT_EQ(info.firstVertex, next[info.subMeshIndex]);
    next[info.subMeshIndex] += 4;
    used[info.subMeshIndex] = true;
  }
  // Guards the sample: if its glyphs all landed on one page, the checks above would prove nothing
  // about splitting.
  EXPECT_GE(std::count(used.begin(), used.end(), true), 2);
  for (int s = 0; s < mesh.subMeshCount(); ++s) EXPECT_EQ(mesh.usedVertexCount(s), next[s]);
}

TEST(WorldTextMesh, WithoutAFontTheTextIsEmpty) {
  WorldTextMesh mesh;
  mesh.setText("+1sec");
  mesh.rebuild();
  EXPECT_EQ(mesh.characterCount(), 0);
  // Even without a font one empty sub-mesh remains, so index 0 stays valid for rendered.
  EXPECT_EQ(mesh.subMeshCount(), 1);
  EXPECT_EQ(mesh.rendered(0).quadCount(), 0);
  EXPECT_FALSE(mesh.changedSinceBuild());
}

}  // namespace
}  // namespace engine
