#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The 32 physics layers: their names and which pairs of layers generate contacts.
namespace engine {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

inline constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

class LayerTable {
 public:
  // Unity-style defaults: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4,
  // "UI" 5, every other layer unnamed; every pair of layers collides.
  LayerTable();

  static bool isValid(int layer) { return layer >= 0 && layer < kLayerCount; }

  // Name of a layer ("" when unnamed or out of range).
  const std::string& name(int layer) const;
  // Throws std::out_of_range for a layer outside 0..31.
  void setName(int layer, std::string name);
  // Layer with that name, or -1 when no layer has it (empty names never match).
  int layerFromName(std::string_view name) const;
  // Mask of the named layers; names no layer has are left out.
  template <typename... Names>
  LayerMask maskOf(Names... names) const {
    LayerMask mask = 0;
    ((mask |= bitOf(layerFromName(names))), ...);
    return mask;
  }

  // The matrix is symmetric: setting (a, b) also sets (b, a). Out-of-range layers never collide;
  // setting one throws std::out_of_range.
  bool collides(int a, int b) const { return isValid(a) && isValid(b) && (rows_[a] & layerBit(b)) != 0; }
  void setCollides(int a, int b, bool collides);
  // The layers that layer `a` collides with.
  LayerMask collisionMask(int a) const { return isValid(a) ? rows_[a] : 0; }

 private:
  static LayerMask bitOf(int layer) { return isValid(layer) ? layerBit(layer) : 0; }

  std::array<std::string, kLayerCount> names_;
  std::array<LayerMask, kLayerCount> rows_;
};

// The name every project gives layer 2; ray casts usually leave it out.
inline constexpr std::string_view kIgnoreRaycastLayerName = "Ignore Raycast";

}  // namespace engine
