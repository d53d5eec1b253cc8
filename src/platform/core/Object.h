#pragma once
#include <cstdint>

namespace engine {

// Base of everything a Ref can point at. Each live object owns a slot in a process-wide handle
// table; destroying the object bumps the slot's generation so every Ref to it reads as empty.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t handleSlot() const { return slot_; }
  std::uint32_t handleGeneration() const { return generation_; }

  static bool isAlive(std::uint32_t slot, std::uint32_t generation);

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

}  // namespace engine
