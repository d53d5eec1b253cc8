#include "platform/render/SceneCollector.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/fx/Light.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/render/RoadMesh.h"
#include "platform/render/TextQuads.h"
#include "platform/shape/PrimitiveMesh.h"
#include "platform/text/WorldText.h"
#include "platform/ui/UiDrawing.h"

namespace engine {
namespace {

// Road versions are unique across collectors, so a renderer never mistakes one road for another.
std::uint64_t nextRoadVersion() {
  static std::uint64_t version = 0;
  return ++version;
}

// What the camera can see: the view volume short of the fog's end, where everything is sky.
class ViewVolume {
 public:
  explicit ViewVolume(const DrawList& list) : eye_(list.cameraPosition), reach_(list.fogEnd) {
    // The planes point inwards: rows of the view-projection matrix combined.
    const Mat4 m = list.projection * list.view;
    const Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
    for (int i = 0; i < 3; ++i) {
      const Vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
      planes_[2 * i] = w + row;
      planes_[2 * i + 1] = w - row;
    }
    for (Vec4& p : planes_) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  }
  bool touches(const Vec3& centre, float radius) const {
    if (glm::length(centre - eye_) - radius > reach_) return false;
    for (const Vec4& p : planes_)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }

 private:
  Vec4 planes_[6];
  Vec3 eye_;
  float reach_;
};

void addWorldText(const WorldText& text, DrawList& out) {
  const Mat4 model = text.transform().worldMatrix();
  appendTextQuads(
      text, [&](const Vec3& p) { return Vec3(model * Vec4(p, 1.0f)); }, out.worldText);
}

// A shape placed by `model` the camera cannot see is left out: a software GL would shade its
// vertices only to clip them all away.
void addShape(std::vector<MeshInstance>& out, const Mat4& model, const Color& color, const ViewVolume* view) {
  if (view && !view->touches(Vec3(model[3]), unitShapeRadius(model))) return;
  out.push_back({model, color});
}

void addParticles(const ParticleEffect& effect, DrawList& out, const ViewVolume* view) {
  if (!effect.isPlaying()) return;
  const Mat4 model = effect.transform().worldMatrix();
  auto& boxes = out.instances(PrimitiveShape::box);
  for (const Particle& p : effect.particles()) {
    if (p.size <= 0.0f) continue;
    Mat4 m = glm::translate(model, p.position);
    m = glm::scale(m, Vec3(p.size));
    addShape(boxes, m, p.color, view);
  }
}

void addMesh(const PrimitiveMesh& mesh, DrawList& out, const ViewVolume* view) {
  Mat4 m = glm::translate(mesh.transform().worldMatrix(), mesh.center);
  m = glm::scale(m, mesh.size);
  addShape(out.instances(mesh.shape), m, mesh.color, view);
}

void addUi(World& world, DrawList& out) {
  forEachUiQuad(world, [&](const UiQuad& quad) {
    QuadVertex v[4];
    for (std::size_t k = 0; k < 4; ++k) {
      v[k].position = Vec3(quad.corners[k], 0.0f);
      v[k].uv = quad.glyph ? quad.uvs[k] : Vec2(-1.0f);
      v[k].color = quad.color;
      v[k].page = static_cast<float>(quad.page);
    }
    out.ui.insert(out.ui.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  });
}

// How far on screen, in pixels, a road's long pieces may stray from its sections.
constexpr float kLongPiecePixels = 0.5f;
// How much of the fog's whole change a piece may bend across the fog's start (a colour step of
// about one in a hundred between road and sky at most).
constexpr float kFogKinkShare = 0.015f;

// Lights that reach nothing in view are dropped; with more left than the shader takes, the ones
// whose reach comes closest to the camera win.
void keepNearestLights(DrawList& out) {
  auto& lights = out.lights;
  if (out.hasCamera) {
    const ViewVolume view(out);
    std::erase_if(lights, [&](const PointLightInfo& l) { return l.intensity <= 0.0f || !view.touches(l.position, l.range); });
  }
  if (lights.size() <= kMaxLights) return;
  const Vec3 eye = out.cameraPosition;
  const auto gap = [&](const PointLightInfo& l) { return glm::length(l.position - eye) - l.range; };
  std::nth_element(lights.begin(), lights.begin() + static_cast<std::ptrdiff_t>(kMaxLights - 1), lights.end(),
                   [&](const PointLightInfo& a, const PointLightInfo& b) { return gap(a) < gap(b); });
  lights.resize(kMaxLights);
}

}  // namespace

class SceneCollector::Visitor {
 public:
  Visitor(SceneCollector& collector, DrawList& out, const ViewVolume* view) : c_(collector), out_(out), view_(view) {}

  void visit(SceneObject& o) {
    if (!o.activeWithParents()) return;
    for (const auto& component : o.components()) {
      Component* comp = component.get();
      if (!comp->isActiveAndEnabled()) continue;
      if (auto* mesh = dynamic_cast<const PrimitiveMesh*>(comp)) addMesh(*mesh, out_, view_);
      else if (auto* text = dynamic_cast<const WorldText*>(comp)) {
        if (const SceneObject* anchor = text->labelAnchor()) c_.labels_.add(*text, *anchor);
        else addWorldText(*text, out_);
      } else if (auto* effect = dynamic_cast<const ParticleEffect*>(comp)) addParticles(*effect, out_, view_);
      else if (auto* light = dynamic_cast<const Light*>(comp))
        out_.lights.push_back({light->transform().position(), light->color, light->intensity, light->range});
      else if (auto* path = dynamic_cast<const Path*>(comp)) c_.paths_.push_back({path, o.getComponent<RoadSurface>()});
      else if (auto* follower = dynamic_cast<const PathFollower*>(comp)) {
        if (const Path* p = follower->path.get()) c_.followed_.push_back(p);
      }
    }
    for (Transform* child : o.transform().children()) visit(child->sceneObject());
  }

 private:
  SceneCollector& c_;
  DrawList& out_;
  const ViewVolume* view_;  // null without a camera
};

SceneCollector::SceneCollector() = default;
SceneCollector::~SceneCollector() = default;

void SceneCollector::collect(World& world, DrawList& out) {
  out.clear();
  out.screenSize = world.screenSize();
  if (Camera* camera = Camera::main()) {
    out.hasCamera = true;
    out.view = camera->viewMatrix();
    out.projection = camera->projectionMatrix();
    out.cameraPosition = camera->transform().position();
    out.sky = camera->backgroundColor;
  }
  paths_.clear();
  followed_.clear();
  labels_.clear();
  std::optional<ViewVolume> view;
  if (out.hasCamera) view.emplace(out);
  Visitor visitor(*this, out, view ? &*view : nullptr);
  for (SceneObject* root : world.roots()) visitor.visit(*root);
  if (Camera* camera = Camera::main()) labels_.place(camera->transform().rotation(), out);
  keepNearestLights(out);
  addRoads(out);
  addUi(world, out);
}

void SceneCollector::addRoads(DrawList& out) {
  for (CachedRoad& r : roads_) r.seen = false;
  static const RoadStyle defaultStyle{};
  for (const PathOnObject& p : paths_) {
    if (std::find(followed_.begin(), followed_.end(), p.path) == followed_.end()) continue;
    if (p.surface && !p.surface->enabled()) continue;
    out.roads.push_back(&road(*p.path, p.surface ? static_cast<const RoadStyle&>(*p.surface) : defaultStyle));
  }
  // Roads of paths that are gone or no longer ridden are dropped (only when that happens).
  std::erase_if(roads_, [](const CachedRoad& r) { return !r.seen; });
  if (out.hasCamera) addVisibleStretches(out);
}

void SceneCollector::addVisibleStretches(DrawList& out) {
  const ViewVolume view(out);
  // A chunk no light reaches is lit alike across the road: it takes a band cut.
  const auto lit = [&](const RoadChunk& c) {
    return std::any_of(out.lights.begin(), out.lights.end(),
                       [&](const PointLightInfo& l) { return glm::length(l.position - c.centre) < l.range + c.radius; });
  };
  // Pixels a world unit spans on screen one unit in front of the camera.
  const float focal = out.projection[1][1] * out.screenSize.y * 0.5f;
  // The longest pieces that stray well under a pixel from the sections and do not bend the fog,
  // which starts with a kink, visibly across one.
  const auto band = [&](const RoadChunk& c) -> const IndexRange& {
    const float nearest = glm::length(glm::max(glm::abs(out.cameraPosition - c.centre) - c.extent, Vec3(0.0f)));
    const float farthest = glm::length(out.cameraPosition - c.centre) + c.radius;
    const bool fogStartsAlong = nearest < out.fogStart && out.fogStart < farthest;
    for (auto k = c.bands.size(); k-- > 1;) {
      const RoadBandCut& cut = c.bands[k];
      const bool bendsFog = fogStartsAlong && cut.pieceLength * 0.5f > kFogKinkShare * (out.fogEnd - out.fogStart);
      if (!bendsFog && cut.sag * focal <= kLongPiecePixels * nearest) return cut.range;
    }
    return c.bands[0].range;
  };
  std::uint32_t base = 0;
  for (const RoadMesh* road : out.roads) {
    for (const RoadChunk& c : road->chunks) {
      if (!view.touches(c.centre, c.radius)) continue;
      const IndexRange& cut = lit(c) ? c.fine : band(c);
      const std::uint32_t first = base + cut.first;
      if (!out.roadRanges.empty() && out.roadRanges.back().first + out.roadRanges.back().count == first)
        out.roadRanges.back().count += cut.count;
      else out.roadRanges.push_back({first, cut.count});
    }
    base += static_cast<std::uint32_t>(road->indices.size());
  }
}

const RoadMesh& SceneCollector::road(const Path& path, const RoadStyle& style) {
  const Spline& curve = path.spline();  // builds a path never read before, so its count is current
  auto it = std::find_if(roads_.begin(), roads_.end(), [&](const CachedRoad& r) { return r.path.get() == &path; });
  if (it == roads_.end()) {
    roads_.push_back({Ref<const Path>(&path), 0, style, std::make_unique<RoadMesh>(), false});
    it = roads_.end() - 1;
  } else if (it->pathBuild == path.buildCount() && it->style == style && it->mesh->version != 0) {
    it->seen = true;
    return *it->mesh;
  }
  buildRoadMesh(curve, style, *it->mesh);
  it->mesh->version = nextRoadVersion();
  it->pathBuild = path.buildCount();
  it->style = style;
  it->seen = true;
  ++roadBuilds_;
  return *it->mesh;
}

}  // namespace engine
