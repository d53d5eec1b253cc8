#include "platform/physics/SweepAndPrune.h"

#include <algorithm>

#include "platform/math/Lanes.h"

// The lanes' products and sums stay two roundings each, as the scalar form's are.
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace engine {

namespace {
// Another axis must spread this much more before the sweep switches to it, so a road that
// runs diagonally does not make the order flip between axes every step.
constexpr float kAxisHysteresis = 1.5f;
// Appending more boxes than this at once is cheaper to sort from scratch.
constexpr std::size_t kInsertionsBeforeFullSort = 64;
}  // namespace

void SweepAndPrune::insert(Id id, const Aabb& box, Group group) {
  if (contains(id) || group == kAbsent) return;
  if (id >= position_.size()) position_.resize(id + 1);
  if (group >= groups_.size()) groups_.resize(group + 1);
  Members& members = groups_[group];
  if (members.entries.empty()) {
    const auto at = std::lower_bound(occupied_.begin(), occupied_.end(), group);
    if (at == occupied_.end() || *at != group) occupied_.insert(at, group);
  }
  position_[id] = {group, static_cast<std::uint32_t>(members.entries.size())};
  Entry e{};
  e.set(box);
  e.id = id;
  members.entries.push_back(e);
  ++members.inserted;
  ++size_;
}

void SweepAndPrune::setGroup(Id id, Group group) {
  if (!contains(id) || position_[id].group == group) return;
  const Slot s = position_[id];
  const Aabb box = groups_[s.group].entries[s.index].box();
  remove(id);
  insert(id, box, group);
}

void SweepAndPrune::remove(Id id) {
  if (!contains(id)) return;
  const Slot s = position_[id];
  groups_[s.group].entries[s.index].id = kAbsent;
  ++groups_[s.group].removed;
  position_[id] = Slot{};
  --size_;
}

void SweepAndPrune::prepare() {
  for (const Group g : occupied_) {
    Members& m = groups_[g];
    if (m.removed > 0) {
      std::erase_if(m.entries, [](const Entry& e) { return e.id == kAbsent; });
      m.removed = 0;
      reindex(g);
    }
  }
  std::erase_if(occupied_, [this](Group g) { return groups_[g].entries.empty(); });
  chooseAxis();
  for (const Group g : occupied_) {
    Members& m = groups_[g];
    const bool sorted = !axisChanged_ && m.inserted <= kInsertionsBeforeFullSort && insertionSort(g, 4 * m.entries.size() + 64);
    if (!sorted) {
      fullSort(m.entries);
      reindex(g);
    }
    m.inserted = 0;
  }
  axisChanged_ = false;
}

void SweepAndPrune::chooseAxis() {
  if (size_ < 2) return;
  // Three lanes for the three axes, each summed as a float would be; the fourth stays zero.
  Lanes sum = splat(0.0f);
  Lanes sumSq = splat(0.0f);
  for (const Group g : occupied_)
    for (const Entry& e : groups_[g].entries) {
      // Twice the centre; the factor cancels below.
      const Lanes c = firstThreeOnly(lanesAt(e.min)) + firstThreeOnly(lanesAt(e.max));
      sum += c;
      sumSq += c * c;
    }
  const Vec3 s = firstThree(sum);
  const Vec3 spread = firstThree(sumSq) - s * s / static_cast<float>(size_);
  int best = axis_;
  for (int i = 0; i < 3; ++i)
    if (spread[i] > spread[best] * kAxisHysteresis) best = i;
  if (best != axis_) {
    axis_ = best;
    axisChanged_ = true;
  }
}

bool SweepAndPrune::insertionSort(Group group, std::size_t budget) {
  std::vector<Entry>& list = groups_[group].entries;
  const int ax = axis_;
  std::size_t moves = 0;
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i - 1].min[ax] <= list[i].min[ax]) continue;
    const Entry e = list[i];
    std::size_t j = i;
    while (j > 0 && list[j - 1].min[ax] > e.min[ax]) {
      list[j] = list[j - 1];
      position_[list[j].id].index = static_cast<std::uint32_t>(j);
      --j;
      if (++moves > budget) {
        // Too far from sorted (a teleport or a burst of new boxes): put the half-moved entry
        // back in and let the full sort finish.
        list[j] = e;
        return false;
      }
    }
    list[j] = e;
    position_[e.id].index = static_cast<std::uint32_t>(j);
  }
  return true;
}

void SweepAndPrune::fullSort(std::vector<Entry>& list) {
  const int ax = axis_;
  std::sort(list.begin(), list.end(), [ax](const Entry& a, const Entry& b) { return a.min[ax] < b.min[ax]; });
}

void SweepAndPrune::reindex(Group group) {
  const std::vector<Entry>& list = groups_[group].entries;
  for (std::size_t i = 0; i < list.size(); ++i) position_[list[i].id] = {group, static_cast<std::uint32_t>(i)};
}

}  // namespace engine
