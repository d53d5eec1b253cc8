#include <memory>
#include <string>

#include "platform/render/gl/RendererParts.h"

namespace engine {
namespace {

// Ambient, sun and the first uFarLights lights are shaded per vertex. The road, cut into strips
// fine enough for it, takes every light so; the shapes take only the far-reaching ones so (on
// their flat faces they hardly change across a triangle) and the lights of short reach (the next
// uNearLights) per pixel, from a second program.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aVertexColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec4 uSky;
uniform vec2 uFog;
uniform int uFarLights;
uniform int uNearLights;
uniform int uFirstLit;
uniform vec3 uLightPosition[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightRange[LIGHTS];
flat out int vNear;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vLight;
out vec4 vShaded;
out float vFog;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * aNormal;
  vec3 n = normalize(vNormal);
  vec3 sun = normalize(vec3(0.35, 0.9, -0.25));
  vec3 light = vec3(0.38) + vec3(0.72) * max(dot(n, sun), 0.0);
  for (int i = 0; i < LIGHTS; ++i) {
    if (i >= uFarLights) break;
    vec3 d = uLightPosition[i] - vWorld;
    float fall = clamp(1.0 - length(d) / max(uLightRange[i], 0.001), 0.0, 1.0);
    light += uLightColor[i] * fall * fall * (0.4 + 0.6 * max(dot(n, normalize(d)), 0.0));
  }
  vColor = iColor * aVertexColor;
  vLight = light;
  // Fog per vertex: the distance hardly bends across a road strip or a shape's face, and a
  // software GL then spends next to nothing per pixel of the road.
  vFog = clamp((length(vWorld - uCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vShaded = vec4(mix(vColor.rgb * light, uSky.rgb, vFog), vColor.a);
  // Instances from uFirstLit on are in reach of the short lights: those are added per pixel.
  vNear = gl_InstanceID >= uFirstLit ? uNearLights : 0;
  gl_Position = uViewProjection * world;
}
)";

const char* kVertexLitFragment = R"(#version 300 es
precision highp float;
in vec4 vShaded;
out vec4 fragColor;
void main() {
  fragColor = vShaded;
}
)";

// A shape no short light reaches keeps its colour from the vertices, as the road does.
const char* kPixelLitFragment = R"(#version 300 es
precision highp float;
precision highp int;
flat in int vNear;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vLight;
in vec4 vShaded;
in float vFog;
uniform vec4 uSky;
uniform int uFarLights;
uniform vec3 uLightPosition[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightRange[LIGHTS];
out vec4 fragColor;
void main() {
  if (vNear == 0) {
    fragColor = vShaded;
    return;
  }
  vec3 light = vLight;
  vec3 n = normalize(vNormal);
  for (int i = 0; i < LIGHTS; ++i) {
    if (i >= vNear) break;
    int k = uFarLights + i;
    vec3 d = uLightPosition[k] - vWorld;
    float len = length(d);
    float fall = clamp(1.0 - len / max(uLightRange[k], 0.001), 0.0, 1.0);
    light += uLightColor[k] * fall * fall * (0.4 + 0.6 * max(dot(n, d) / max(len, 1e-6), 0.0));
  }
  vec3 color = vColor.rgb * light;
  fragColor = vec4(mix(color, uSky.rgb, vFog), vColor.a);
}
)";

// Atlas pages share one texture array; a page smaller than the layers uses the part of its
// layer given by uPageScale.
const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;
uniform mat4 uMatrix;
uniform vec2 uPageScale[PAGES];
out vec3 vUv;
out vec4 vColor;
void main() {
  int page = clamp(int(aPage + 0.5), 0, PAGES - 1);
  vUv = aUv.x < 0.0 ? vec3(-1.0) : vec3(aUv * uPageScale[page], float(page));
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kQuadFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
in vec3 vUv;
in vec4 vColor;
uniform sampler2DArray uAtlas;
out vec4 fragColor;
void main() {
  float coverage = vUv.x < 0.0 ? 1.0 : texture(uAtlas, vUv).r;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Solid quads (no glyph) of the overlay when they take a call of their own: the same colour as
// the atlas program gives them, without sampling the atlas for every pixel. The alpha keeps the
// atlas program's product (uGlyph is never set; no glyph comes here): Mesa's llvmpipe blends a
// plain vColor.a a level apart in some pixels.
const char* kSolidQuadFragment = R"(#version 300 es
precision mediump float;
in vec3 vUv;
in vec4 vColor;
uniform float uGlyph;
out vec4 fragColor;
void main() {
  float coverage = vUv.x < 0.0 ? 1.0 : uGlyph;
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Shaders get their array sizes from the constants the C++ side uses.
std::string withSizes(const char* source) {
  std::string s = source;
  const auto define = "#define LIGHTS " + std::to_string(kMaxLights) + "\n#define PAGES " + std::to_string(kMaxAtlasPages) + "\n";
  s.insert(s.find('\n') + 1, define);
  return s;
}

}  // namespace

std::unique_ptr<Shader> makeVertexLitShader() {
  return std::make_unique<Shader>(withSizes(kLitVertex).c_str(), withSizes(kVertexLitFragment).c_str());
}

std::unique_ptr<Shader> makePixelLitShader() {
  return std::make_unique<Shader>(withSizes(kLitVertex).c_str(), withSizes(kPixelLitFragment).c_str());
}

std::unique_ptr<Shader> makeQuadShader() {
  return std::make_unique<Shader>(withSizes(kQuadVertex).c_str(), withSizes(kQuadFragment).c_str());
}

std::unique_ptr<Shader> makeSolidQuadShader() {
  return std::make_unique<Shader>(withSizes(kQuadVertex).c_str(), withSizes(kSolidQuadFragment).c_str());
}

}  // namespace engine
