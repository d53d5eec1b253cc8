/*
 * Keeps the layer names and a symmetric matrix of which layers collide, one row of bits per layer.
 * All pairs start out colliding. Setters throw on a layer outside 0..31, while lookups answer with
 * an empty string or -1.
 */
#include "platform/physics/Layers.h"

#include <stdexcept>
#include <utility>

namespace engine {

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = std::string(kIgnoreRaycastLayerName);
  names_[4] = "Water";
  names_[5] = "UI";
  rows_.fill(kAllLayers);
}

const std::string& LayerTable::name(int layer) const {
  static const std::string empty;
  return isValid(layer) ? names_[layer] : empty;
}

namespace {
void requireLayer(int layer) {
  if (!LayerTable::isValid(layer))
    throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0..31");
}
}  // namespace

void LayerTable::setName(int layer, std::string name) {
  requireLayer(layer);
  names_[layer] = std::move(name);
}

int LayerTable::layerFromName(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would match the first of them, layer 3 in
  // a fresh table.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

void LayerTable::setCollides(int a, int b, bool collides) {
  requireLayer(a);
  requireLayer(b);
  if (collides) {
    rows_[a] |= layerBit(b);
    rows_[b] |= layerBit(a);
  } else {
    rows_[a] &= ~layerBit(b);
    rows_[b] &= ~layerBit(a);
  }
}

}  // namespace engine
