#pragma once
// What the World's files share: the execution order of components, walks over a tree, and
// batches that hand their storage back. Only the World's own files include this.
#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace engine::worldSteps {

inline bool runsBefore(const Component* a, const Component* b) {
  const int oa = a->type().executionOrder, ob = b->type().executionOrder;
  if (oa != ob) return oa < ob;
  return a->creationIndex() < b->creationIndex();
}

// runsBefore is a total order on live components (creation indices are unique), so a plain sort
// gives the stable order without the temporary buffer a stable sort allocates.
inline void sortByExecutionOrder(std::vector<Ref<Component>>& list) {
  std::sort(list.begin(), list.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    const Component* pa = a.get();
    const Component* pb = b.get();
    if (!pa || !pb) return pa != nullptr && pb == nullptr;
    return runsBefore(pa, pb);
  });
}

// A drained batch gives its buffer back to the queue it was swapped out of, unless the queue
// has grown a buffer of its own meanwhile, so the next batch reuses the storage.
template <class T>
void returnBuffer(std::vector<T>& batch, std::vector<T>& queue) {
  batch.clear();
  if (queue.empty() && queue.capacity() < batch.capacity()) queue.swap(batch);
}

template <class F>
void forEachInTree(SceneObject& root, F&& f) {
  f(root);
  // Index loop: a step may add children while we walk.
  auto& children = root.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) forEachInTree(children[i]->sceneObject(), f);
}

}  // namespace engine::worldSteps
