#include "platform/render/SceneCollector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/fx/Light.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/text/WorldText.h"

namespace engine {
namespace {

void addWorldText(const WorldText& text, DrawList& out) {
  const Mat4 model = text.transform().localToWorldMatrix();
  for (int s = 0; s < text.subMeshCount(); ++s) {
    const RenderedTextMesh& mesh = text.rendered(s);
    const int quads = mesh.quadCount();
    for (int q = 0; q < quads; ++q) {
      QuadVertex v[4];
      for (int k = 0; k < 4; ++k) {
        const std::size_t i = static_cast<std::size_t>(q * 4 + k);
        v[k].position = Vec3(model * Vec4(mesh.positions[i], 1.0f));
        v[k].uv = mesh.uvs[i];
        v[k].color = mesh.color;
      }
      // Corners are bottom-left, top-left, top-right, bottom-right.
      out.worldText.insert(out.worldText.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
  }
}

void addParticles(const ParticleEffect& effect, DrawList& out) {
  if (!effect.isPlaying()) return;
  const Mat4 model = effect.transform().localToWorldMatrix();
  auto& boxes = out.meshes[static_cast<std::size_t>(PrimitiveShape::Box)];
  for (const Particle& p : effect.particles()) {
    if (p.size <= 0.0f) continue;
    Mat4 m = glm::translate(model, p.position);
    m = glm::scale(m, Vec3(p.size));
    boxes.push_back({m, p.color});
  }
}

void visit(SceneObject& o, DrawList& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* text = dynamic_cast<const WorldText*>(c.get())) addWorldText(*text, out);
    else if (auto* effect = dynamic_cast<const ParticleEffect*>(c.get())) addParticles(*effect, out);
    else if (auto* light = dynamic_cast<const Light*>(c.get()))
      out.lights.push_back({light->transform().position(), light->color, light->intensity, light->range});
  }
  for (Transform* child : o.transform().children()) visit(child->sceneObject(), out);
}

}  // namespace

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
  for (SceneObject* root : world.roots()) visit(*root, out);
}

}  // namespace engine
