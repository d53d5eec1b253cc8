#include "platform/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct HandleTable {
  std::vector<std::uint32_t> generations{0};  // slot 0 is never used: default Refs point there
  std::vector<std::uint32_t> freeSlots;
};

HandleTable& table() {
  static HandleTable t;
  return t;
}

}  // namespace

Object::Object() {
  HandleTable& t = table();
  if (!t.freeSlots.empty()) {
    slot_ = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(0);
  }
  generation_ = ++t.generations[slot_];
}

Object::~Object() {
  HandleTable& t = table();
  ++t.generations[slot_];
  t.freeSlots.push_back(slot_);
}

bool Object::isAlive(std::uint32_t slot, std::uint32_t generation) {
  const HandleTable& t = table();
  return slot != 0 && slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace engine
