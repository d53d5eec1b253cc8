#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/content/FieldTraits.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentLookup.h"
#include "platform/core/LayoutBox.h"
#include "platform/text/WorldTextMesh.h"

namespace engine {

class SceneObject;

// Late enough that every other component's late step has edited the text before it is built
// for display.
inline constexpr int kWorldTextExecutionOrder = 1000;

// A text shown in the 3D scene, in its object's local x-y plane. It owns the flat mesh that
// vertex editors (a bend along an arc) may reshape: they rebuild it, move vertices and push
// them to the rendered copy the renderer draws.
class WorldText : public Component {
  ENGINE_COMPONENT(WorldText, kWorldTextExecutionOrder)

 public:
  static void describeFields(Fields<WorldText>& f);

  // Properties. Every change raises changedSinceBuild() until the next rebuild().
  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  const Color& color() const { return color_; }
  void setColor(const Color& color);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  HorizontalAlignment horizontalAlignment() const { return horizontal_; }
  void setHorizontalAlignment(HorizontalAlignment alignment);
  VerticalAlignment verticalAlignment() const { return vertical_; }
  void setVerticalAlignment(VerticalAlignment alignment);
  const Margins& margins() const { return margins_; }
  void setMargins(const Margins& margins);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool wrap);
  // The text box in the object's local space, (x, y) its bottom-left corner: the box of the
  // layout box on the object (a UI rect) when it has one, otherwise the component's own rect (which
  // setTextRect changes; a layout box overrides it).
  Rect textRect() const;
  void setTextRect(const Rect& rect);

  // The mesh, for the bend and the renderer.
  bool changedSinceBuild() const { return !synced_ || mesh_.changedSinceBuild() || mesh_.rect() != textRect(); }
  void rebuild();
  int characterCount() const { return mesh_.characterCount(); }
  const TextCharacterInfo& character(int index) const { return mesh_.character(index); }
  std::span<const TextCharacterInfo> characters() const { return mesh_.characters(); }
  int subMeshCount() const { return mesh_.subMeshCount(); }
  std::span<Vec3> vertices(int subMesh) { return mesh_.vertices(subMesh); }
  std::span<const Vec3> vertices(int subMesh) const { return mesh_.vertices(subMesh); }
  int usedVertexCount(int subMesh) const { return mesh_.usedVertexCount(subMesh); }
  void pushVertices() { mesh_.pushVertices(); }
  const RenderedTextMesh& rendered(int subMesh) const { return mesh_.rendered(subMesh); }
  const Font* font() const { return mesh_.font(); }
  const WorldTextMesh& mesh() const { return mesh_; }

  // A label: drawn over the 3D scene rather than hidden by it, facing the camera about `anchor`
  // (the label's own origin: the text's object or an ancestor of it) from the first frame it is
  // drawn, and kept clear of other labels on screen. Texts under one anchor are one label. It
  // changes only how the text is drawn, never its object.
  void drawAsLabel(SceneObject& anchor);
  SceneObject* labelAnchor() const { return labelAnchor_.get(); }

  // Builds the flat mesh for display if the properties changed and nothing rebuilt it. Runs in
  // the late step; the renderer may call it too. It leaves changedSinceBuild() up.
  void refresh();

  void onCreate() override { sync(); }
  void onLateFrame() override { refresh(); }

 private:
  // Fields are read into the members before any step runs; the mesh follows them from the
  // first use on.
  void sync();
  // Follows a layout box, which changes without telling the text.
  void pullRect();

  std::string text_;
  Color color_;
  float fontSize_ = 4.0f;  // em height in local units
  HorizontalAlignment horizontal_ = HorizontalAlignment::left;
  VerticalAlignment vertical_ = VerticalAlignment::top;
  Margins margins_;
  float lineSpacing_ = 1.0f;
  bool wordWrap_ = false;
  Rect rect_{-10.0f, -2.5f, 20.0f, 5.0f};

  bool synced_ = false;
  WorldTextMesh mesh_;
  ComponentLookup<LayoutBox> box_;  // asked on every change check
  Ref<SceneObject> labelAnchor_;
};

}  // namespace engine
