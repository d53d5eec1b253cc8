#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Geometry.h"

// Broad phase: sort-and-sweep on the axis along which the boxes spread most. Traffic strung
// along a road spreads along the road, so each box meets only its few neighbours in the sweep.
// Boxes move little between steps, so the order from the last step is repaired by insertion
// sort in close to linear time. Buffers keep their capacity: a steady step allocates nothing.
//
// Boxes sit in groups (the caller's small numbers), each sorted on its own, and a sweep visits
// only the groups the caller lets meet: a crowd whose members never pair with one another costs
// nothing among themselves, however tightly it packs.
namespace engine {

class SweepAndPrune {
 public:
  using Id = std::uint32_t;
  using Group = std::uint32_t;

  // `id` is the caller's dense index; inserting an id twice or updating an unknown one is a
  // programming error and is ignored.
  void insert(Id id, const Aabb& box, Group group = 0);
  void update(Id id, const Aabb& box) {
    if (!contains(id)) return;
    const Slot s = position_[id];
    groups_[s.group].entries[s.index].set(box);
  }
  void setGroup(Id id, Group group);
  void remove(Id id);
  bool contains(Id id) const { return id < position_.size() && position_[id].group != kAbsent; }
  std::size_t size() const { return size_; }

  // Calls f(a, b) once for every pair of boxes whose bounds overlap (touching counts) and whose
  // groups meet(ga, gb) lets meet; meet is asked with ga <= gb. The pair's order is the
  // sweep's; callers that need an order impose it themselves.
  template <typename Meet, typename F>
  void forEachOverlap(Meet&& meet, F&& f) {
    prepare();
    for (std::size_t i = 0; i < occupied_.size(); ++i) {
      const Group g = occupied_[i];
      if (meet(g, g)) sweep(groups_[g].entries, f);
      for (std::size_t j = i + 1; j < occupied_.size(); ++j)
        if (meet(g, occupied_[j])) sweep(groups_[g].entries, groups_[occupied_[j]].entries, f);
    }
  }
  template <typename F>
  void forEachOverlap(F&& f) {
    forEachOverlap([](Group, Group) { return true; }, f);
  }

  int sweepAxis() const { return axis_; }

 private:
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;
  // The bounds as arrays, so the sweep picks its axes by index without glm's switch.
  struct Entry {
    float min[3];
    float max[3];
    Id id;
    void set(const Aabb& box) {
      for (int i = 0; i < 3; ++i) {
        min[i] = box.min[i];
        max[i] = box.max[i];
      }
    }
    Aabb box() const { return {{min[0], min[1], min[2]}, {max[0], max[1], max[2]}}; }
  };
  struct Slot {
    Group group = kAbsent;
    std::uint32_t index = 0;
  };
  struct Members {
    std::vector<Entry> entries;
    std::size_t removed = 0;
    std::size_t inserted = 0;  // entries appended since the last sort
  };

  // The sweep axis and the two others, looked up once a sweep.
  struct Axes {
    int x;
    int y;
    int z;
  };
  Axes axes() const { return {axis_, (axis_ + 1) % 3, (axis_ + 2) % 3}; }
  static bool crosses(const Entry& a, const Entry& b, Axes ax) {
    return a.min[ax.y] <= b.max[ax.y] && b.min[ax.y] <= a.max[ax.y] && a.min[ax.z] <= b.max[ax.z] && b.min[ax.z] <= a.max[ax.z];
  }
  template <typename F>
  void sweep(const std::vector<Entry>& list, F& f) const {
    const Axes ax = axes();
    const Entry* e = list.data();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
      const float reach = e[i].max[ax.x];
      for (std::size_t j = i + 1; j < n && e[j].min[ax.x] <= reach; ++j)
        if (crosses(e[i], e[j], ax)) f(e[i].id, e[j].id);
    }
  }
  // Two sorted lists at once: whichever box starts first meets the other list's boxes that
  // start before it ends, so every pair is seen once, by its earlier-starting box.
  template <typename F>
  void sweep(const std::vector<Entry>& listA, const std::vector<Entry>& listB, F& f) const {
    const Axes ax = axes();
    const Entry* a = listA.data();
    const Entry* b = listB.data();
    const std::size_t na = listA.size();
    const std::size_t nb = listB.size();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < na && j < nb) {
      if (a[i].min[ax.x] <= b[j].min[ax.x]) {
        const float reach = a[i].max[ax.x];
        for (std::size_t k = j; k < nb && b[k].min[ax.x] <= reach; ++k)
          if (crosses(a[i], b[k], ax)) f(a[i].id, b[k].id);
        ++i;
      } else {
        // The run of b's boxes that start before a[i]: most also end before it and meet nothing.
        const float start = a[i].min[ax.x];
        do {
          const float reach = b[j].max[ax.x];
          if (start <= reach)
            for (std::size_t k = i; k < na && a[k].min[ax.x] <= reach; ++k)
              if (crosses(a[k], b[j], ax)) f(a[k].id, b[j].id);
          ++j;
        } while (j < nb && b[j].min[ax.x] < start);
      }
    }
  }

  void prepare();  // drops removed entries, picks the axis, sorts
  void chooseAxis();
  bool insertionSort(Group group, std::size_t budget);
  void fullSort(std::vector<Entry>& list);
  void reindex(Group group);

  std::vector<Members> groups_;
  std::vector<Slot> position_;   // id -> where its entry is
  std::vector<Group> occupied_;  // the groups with entries (removed ones too), in rising order
  std::size_t size_ = 0;
  int axis_ = 0;
  bool axisChanged_ = true;
};

}  // namespace engine
