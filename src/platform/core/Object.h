#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/core/BlockPool.h"

namespace engine {

namespace detail {
// The handle table's generations as Ref reads them: every Ref::get checks one, so the check is
// inline. Object.cpp owns the storage and keeps this view current.
struct HandleGenerations {
  const std::uint32_t* data = nullptr;
  std::uint32_t size = 0;
};
extern constinit HandleGenerations handleGenerations;
}  // namespace detail

// Base of everything a Ref can point at. Each live object owns a slot in a process-wide handle
// table; destroying the object bumps the slot's generation so every Ref to it reads as empty.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects come and go all through play (every traffic car is a tree of them), so their
  // storage is reused from the block pool; the handle table, not the address, tells them apart.
  static void* operator new(std::size_t size) { return detail::poolAllocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { detail::poolFree(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

  std::uint32_t handleSlot() const { return slot_; }
  std::uint32_t handleGeneration() const { return generation_; }

  // Slot 0 is never used: default Refs point there.
  static bool isAlive(std::uint32_t slot, std::uint32_t generation) {
    const detail::HandleGenerations& t = detail::handleGenerations;
    return slot != 0 && slot < t.size && t.data[slot] == generation;
  }

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

}  // namespace engine
