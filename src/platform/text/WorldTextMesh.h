#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/math/Color.h"
#include "platform/text/TextLayout.h"

namespace engine {

// Per laid-out character, what mesh editors need to find its vertices.
struct TextCharacterInfo {
  char32_t codepoint = 0;
  bool visible = false;
  int lineIndex = 0;
  int subMeshIndex = 0;
  int firstVertex = -1;  // -1 for invisible characters: they own no vertices
  float baselineY = 0.0f;
};

// The copy the renderer draws. Quads are four vertices each (bottom-left, top-left, top-right,
// bottom-right), drawn as the triangles (0, 1, 2) and (0, 2, 3).
struct RenderedTextMesh {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  Color color;
  std::uint64_t version = 0;  // grows with every push; the renderer uploads on change
  int quadCount() const { return static_cast<int>(positions.size() / 4); }
};

// The flat mesh of a world-space text, one sub-mesh per atlas page, that components may edit
// vertex by vertex (bending, waving) before pushing the result to the rendered copy.
// Plain data: usable without a scene.
class WorldTextMesh {
 public:
  WorldTextMesh() = default;
  explicit WorldTextMesh(const Font* font) : font_(font) {}

  // Every setter raises the change flag only when the value actually differs.
  void setFont(const Font* font);
  void setText(std::string_view text);
  void setFontSize(float size);
  void setColor(const Color& color);
  void setHorizontalAlignment(HorizontalAlignment alignment);
  void setVerticalAlignment(VerticalAlignment alignment);
  void setMargins(const Margins& margins);
  void setRect(const Rect& rect);
  void setLineSpacing(float spacing);
  void setWordWrap(bool wrap);

  const Font* font() const { return font_; }
  const std::string& text() const { return text_; }
  float fontSize() const { return settings_.fontSize; }
  const Color& color() const { return color_; }
  HorizontalAlignment horizontalAlignment() const { return settings_.horizontal; }
  VerticalAlignment verticalAlignment() const { return settings_.vertical; }
  const Margins& margins() const { return settings_.margins; }
  const Rect& rect() const { return settings_.rect; }
  float lineSpacing() const { return settings_.lineSpacing; }
  bool wordWrap() const { return settings_.wordWrap; }

  // True after any property edit until the next rebuild.
  bool changedSinceBuild() const { return changed_; }

  // Lays the text out again, refills every sub-mesh with the flat vertex positions, pushes them
  // and clears the change flag. Without a font the text is empty.
  void rebuild();
  // Before drawing: builds the flat mesh if properties changed and nothing rebuilt it since, but
  // leaves the change flag up, so a vertex editor running later (a bend) still sees the change
  // and reshapes the text instead of it staying flat.
  void refresh();
  bool meshOutdated() const { return outdated_; }

  int characterCount() const { return static_cast<int>(characters_.size()); }
  const TextCharacterInfo& character(int index) const { return characters_[index]; }
  std::span<const TextCharacterInfo> characters() const { return characters_; }
  const TextLayout& layout() const { return layout_; }

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Editable positions, four per visible character. The array never shrinks: entries past
  // usedVertexCount() are left over from a longer text and held at zero.
  std::span<Vec3> vertices(int subMesh) { return subMeshes_[subMesh].vertices; }
  std::span<const Vec3> vertices(int subMesh) const { return subMeshes_[subMesh].vertices; }
  int usedVertexCount(int subMesh) const { return subMeshes_[subMesh].used; }

  // Copies the (possibly edited) vertex positions into the rendered meshes.
  void pushVertices();
  const RenderedTextMesh& rendered(int subMesh) const { return subMeshes_[subMesh].rendered; }

 private:
  struct SubMesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    int used = 0;
    RenderedTextMesh rendered;
  };

  template <typename T>
  void assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    changed_ = outdated_ = true;
  }

  void build();

  const Font* font_ = nullptr;
  std::string text_;
  Color color_;
  LayoutSettings settings_;
  bool changed_ = true;   // a new text has never been built
  bool outdated_ = true;  // the mesh does not show the current properties

  TextLayout layout_;
  std::vector<TextCharacterInfo> characters_;
  // Texts come and go with the labels over traffic cars: the list's storage is pooled.
  std::vector<SubMesh, PoolAllocator<SubMesh>> subMeshes_{1};
};

}  // namespace engine
