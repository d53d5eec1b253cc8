#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Geometry.h"

// Broad phase: sort-and-sweep on the axis along which the boxes spread most. Traffic strung
// along a road spreads along the road, so each box meets only its few neighbours in the sweep.
// Boxes move little between steps, so the order from the last step is repaired by insertion
// sort in close to linear time. Buffers keep their capacity: a steady step allocates nothing.
namespace engine {

class SweepAndPrune {
 public:
  using Id = std::uint32_t;

  // `id` is the caller's dense index; inserting an id twice or updating an unknown one is a
  // programming error and is ignored.
  void insert(Id id, const Aabb& box);
  void update(Id id, const Aabb& box);
  void remove(Id id);
  bool contains(Id id) const { return id < position_.size() && position_[id] != kAbsent; }
  std::size_t size() const { return entries_.size() - removed_; }

  // Calls f(a, b) once for every pair of boxes whose bounds overlap (touching counts).
  // The pair's order is the sweep's; callers that need an order impose it themselves.
  template <typename F>
  void forEachOverlap(F&& f) {
    prepare();
    const int ax = axis_;
    const int ay = (ax + 1) % 3;
    const int az = (ax + 2) % 3;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Aabb& a = entries_[i].box;
      const float reach = a.max[ax];
      for (std::size_t j = i + 1; j < n && entries_[j].box.min[ax] <= reach; ++j) {
        const Aabb& b = entries_[j].box;
        if (a.min[ay] <= b.max[ay] && b.min[ay] <= a.max[ay] && a.min[az] <= b.max[az] && b.min[az] <= a.max[az])
          f(entries_[i].id, entries_[j].id);
      }
    }
  }

  int sweepAxis() const { return axis_; }

 private:
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;
  struct Entry {
    Aabb box;
    Id id;
  };

  void prepare();  // drops removed entries, picks the axis, sorts
  void chooseAxis();
  bool insertionSort(std::size_t budget);
  void fullSort();
  void reindex();

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> position_;  // id -> index in entries_, kAbsent when not present
  std::size_t removed_ = 0;
  std::size_t inserted_ = 0;             // entries appended since the last sort
  int axis_ = 0;
  bool axisChanged_ = true;
};

}  // namespace engine
