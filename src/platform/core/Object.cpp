#include "platform/core/Object.h"

#include <vector>

namespace engine {

constinit detail::HandleGenerations detail::handleGenerations;

namespace {

struct HandleTable {
  std::vector<std::uint32_t> generations{0};  // slot 0 is never used: default Refs point there
  std::vector<std::uint32_t> freeSlots;

  HandleTable() { publish(); }
  // Objects that outlive the table (static ones at exit) read as dead, not from freed memory.
  ~HandleTable() { detail::handleGenerations = {}; }
  void publish() const { detail::handleGenerations = {generations.data(), static_cast<std::uint32_t>(generations.size())}; }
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
    t.publish();
  }
  generation_ = ++t.generations[slot_];
}

Object::~Object() {
  HandleTable& t = table();
  ++t.generations[slot_];
  t.freeSlots.push_back(slot_);
}

}  // namespace engine
