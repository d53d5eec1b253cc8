#include "platform/physics/SweepAndPrune.h"

#include <algorithm>

namespace engine {

namespace {
// Another axis must spread this much more before the sweep switches to it, so a road that
// runs diagonally does not make the order flip between axes every step.
constexpr float kAxisHysteresis = 1.5f;
// Appending more boxes than this at once is cheaper to sort from scratch.
constexpr std::size_t kInsertionsBeforeFullSort = 64;
}  // namespace

void SweepAndPrune::insert(Id id, const Aabb& box) {
  if (contains(id)) return;
  if (id >= position_.size()) position_.resize(id + 1, kAbsent);
  position_[id] = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back({box, id});
  ++inserted_;
}

void SweepAndPrune::update(Id id, const Aabb& box) {
  if (!contains(id)) return;
  entries_[position_[id]].box = box;
}

void SweepAndPrune::remove(Id id) {
  if (!contains(id)) return;
  entries_[position_[id]].id = kAbsent;
  position_[id] = kAbsent;
  ++removed_;
}

void SweepAndPrune::prepare() {
  if (removed_ > 0) {
    std::erase_if(entries_, [](const Entry& e) { return e.id == kAbsent; });
    removed_ = 0;
    reindex();
  }
  chooseAxis();
  if (axisChanged_ || inserted_ > kInsertionsBeforeFullSort || !insertionSort(4 * entries_.size() + 64))
    fullSort();
  axisChanged_ = false;
  inserted_ = 0;
}

void SweepAndPrune::chooseAxis() {
  const std::size_t n = entries_.size();
  if (n < 2) return;
  Vec3 sum(0.0f);
  Vec3 sumSq(0.0f);
  for (const Entry& e : entries_) {
    const Vec3 c = e.box.min + e.box.max;  // twice the centre; the factor cancels below
    sum += c;
    sumSq += c * c;
  }
  const Vec3 spread = sumSq - sum * sum / static_cast<float>(n);
  int best = axis_;
  for (int i = 0; i < 3; ++i)
    if (spread[i] > spread[best] * kAxisHysteresis) best = i;
  if (best != axis_) {
    axis_ = best;
    axisChanged_ = true;
  }
}

bool SweepAndPrune::insertionSort(std::size_t budget) {
  const int ax = axis_;
  std::size_t moves = 0;
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    if (entries_[i - 1].box.min[ax] <= entries_[i].box.min[ax]) continue;
    const Entry e = entries_[i];
    std::size_t j = i;
    while (j > 0 && entries_[j - 1].box.min[ax] > e.box.min[ax]) {
      entries_[j] = entries_[j - 1];
      position_[entries_[j].id] = static_cast<std::uint32_t>(j);
      --j;
      if (++moves > budget) {
        // Too far from sorted (a teleport or a burst of new boxes): put the half-moved entry
        // back in and let the full sort finish.
        entries_[j] = e;
        return false;
      }
    }
    entries_[j] = e;
    position_[e.id] = static_cast<std::uint32_t>(j);
  }
  return true;
}

void SweepAndPrune::fullSort() {
  const int ax = axis_;
  std::sort(entries_.begin(), entries_.end(),
            [ax](const Entry& a, const Entry& b) { return a.box.min[ax] < b.box.min[ax]; });
  reindex();
}

void SweepAndPrune::reindex() {
  for (std::size_t i = 0; i < entries_.size(); ++i) position_[entries_[i].id] = static_cast<std::uint32_t>(i);
}

}  // namespace engine
