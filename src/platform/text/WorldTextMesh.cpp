/*
 * Turns a text and its settings into quads, one sub-mesh per atlas page, held twice: flat vertices
 * open to editing and a rendered copy for drawing. Property edits only raise two flags, changed_
 * for vertex editors and outdated_ for drawing; the layout work waits for rebuild() or refresh().
 * Both go through build(), which ends in pushVertices(), so an editor that moves vertices
 * afterwards must push again to have them drawn.
 */
#include "platform/text/WorldTextMesh.h"

#include <algorithm>

#include "platform/text/Font.h"

namespace engine {

void WorldTextMesh::setFont(const Font* font) { assign(font_, font); }
void WorldTextMesh::setFontSize(float size) { assign(settings_.fontSize, size); }
void WorldTextMesh::setColor(const Color& color) { assign(color_, color); }
void WorldTextMesh::setHorizontalAlignment(HorizontalAlignment a) { assign(settings_.horizontal, a); }
void WorldTextMesh::setVerticalAlignment(VerticalAlignment a) { assign(settings_.vertical, a); }
void WorldTextMesh::setMargins(const Margins& margins) { assign(settings_.margins, margins); }
void WorldTextMesh::setRect(const Rect& rect) { assign(settings_.rect, rect); }
void WorldTextMesh::setLineSpacing(float spacing) { assign(settings_.lineSpacing, spacing); }
void WorldTextMesh::setWordWrap(bool wrap) { assign(settings_.wordWrap, wrap); }

void WorldTextMesh::setText(std::string_view text) {
  if (text_ == text) return;
  text_.assign(text);  // keeps the buffer when it is large enough
  changed_ = outdated_ = true;
}

void WorldTextMesh::rebuild() {
  build();
  changed_ = false;
}

void WorldTextMesh::refresh() {
  if (outdated_) build();
}

void WorldTextMesh::build() {
  layout_.clear();
  if (font_) layoutText(*font_, text_, settings_, layout_);

  // One sub-mesh exists even without a font. The list never shrinks: after a switch to a font with
  // fewer pages the extra ones stay, with no used vertices.
  const std::size_t pageCount = font_ ? std::max<std::size_t>(font_->pageCount(), 1) : 1;
  if (subMeshes_.size() < pageCount) subMeshes_.resize(pageCount);
  // The first pass counts vertices per page so each array is sized before it is filled. Three
  // visible characters on page 0 need 12; if a longer text left 20 entries, 12 to 19 are zeroed.
  for (SubMesh& sub : subMeshes_) sub.used = 0;
  for (const LaidOutCharacter& ch : layout_.characters)
    if (ch.visible) subMeshes_[ch.page].used += 4;
  for (SubMesh& sub : subMeshes_) {
    const std::size_t need = static_cast<std::size_t>(sub.used);
    if (sub.vertices.size() < need) {
      sub.vertices.resize(need);
      sub.uvs.resize(need);
    }
    std::fill(sub.vertices.begin() + sub.used, sub.vertices.end(), Vec3(0.0f));
    std::fill(sub.uvs.begin() + sub.used, sub.uvs.end(), Vec2(0.0f));
    // From here it is the write position of the second pass, which brings it back to the same
    // count.
    sub.used = 0;
  }

  characters_.clear();
  for (const LaidOutCharacter& ch : layout_.characters) {
    TextCharacterInfo info;
    info.codepoint = ch.codepoint;
    info.visible = ch.visible;
    info.lineIndex = ch.lineIndex;
    info.subMeshIndex = ch.page;
    info.baselineY = ch.baselineY;
    if (ch.visible) {
      SubMesh& sub = subMeshes_[ch.page];
      info.firstVertex = sub.used;
      for (int corner = 0; corner < 4; ++corner) {
        sub.vertices[sub.used + corner] = Vec3(ch.corners[corner], 0.0f);
        sub.uvs[sub.used + corner] = ch.uvs[corner];
      }
      sub.used += 4;
    }
    characters_.push_back(info);
  }

  // Texture coordinates and colour must be in place before pushVertices() raises the version.
  for (SubMesh& sub : subMeshes_) {
    sub.rendered.uvs.assign(sub.uvs.begin(), sub.uvs.begin() + sub.used);
    sub.rendered.color = color_;
  }
  pushVertices();
  outdated_ = false;
}

void WorldTextMesh::pushVertices() {
  for (SubMesh& sub : subMeshes_) {
    sub.rendered.positions.assign(sub.vertices.begin(), sub.vertices.begin() + sub.used);
    ++sub.rendered.version;
  }
}

}  // namespace engine
