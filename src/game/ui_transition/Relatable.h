#pragma once
#include <algorithm>
#include <vector>

#include "platform/content/FieldTraits.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Velmora::Quillet::Transition {

// Base of components that form a tree of their own kind over the scene hierarchy: a component's
// parent is the nearest T on an ancestor object, or, while it ignores the hierarchy, the parent
// assigned in scene data. Every T keeps the list of components that chose it as their parent.
// T is the concrete component class, derived from Relatable<T>.
template <class T>
class Relatable : public engine::Component {
 public:
  T* parent() const { return m_RuntimeParent.get(); }
  // The live list (not a copy), in registration order; may hold destroyed entries until some
  // child leaves.
  const std::vector<engine::Ref<T>>& children() const { return m_Children; }
  engine::Transform& cachedTransform() {
    // The transform belongs to this component's own object, so once fetched it cannot die first.
    if (!m_CachedTransform) m_CachedTransform = &transform();
    return *m_CachedTransform;
  }
  bool ignoreHierarchy() const { return m_IgnoreHierarchy; }
  void setIgnoreHierarchy(bool value) {
    if (value == m_IgnoreHierarchy) return;
    m_IgnoreHierarchy = value;
    onParentChanged();
  }

  // Also run by the creation step and the ignoreHierarchy setter.
  void onParentChanged() override {
    T* candidate = nullptr;
    if (m_IgnoreHierarchy) {
      candidate = m_PermanentParent.get();
    } else {
      m_PermanentParent.reset();
      // Ancestors only: a T on this component's own object is never its parent.
      for (engine::Transform* t = cachedTransform().parent(); t; t = t->parent())
        if (T* found = t->sceneObject().template getComponent<T>()) {
          candidate = found;
          break;
        }
    }
    SetParent(candidate);
  }

  // Scene data of the relation, for the describe function of T.
  static void describeRelation(engine::Fields<T>& f) {
    f.field("m_PermanentParent", &Relatable::m_PermanentParent);
    f.field("m_IgnoreHierarchy", &Relatable::m_IgnoreHierarchy);
  }

 protected:
  void onCreate() override { onParentChanged(); }
  // The children keep their reference to this component; it reads as empty once it is gone.
  void onDestroy() override { SetParent(nullptr); }

  void SetParent(T* newParent) {
    T* me = &self();
    if (!(m_RuntimeParent == newParent) && newParent != me) {
      if (T* current = m_RuntimeParent.get()) {
        auto& list = relation(*current).m_Children;
        auto it = std::find(list.begin(), list.end(), me);
        if (it != list.end()) {
          list.erase(it);
          std::erase_if(list, [](const engine::Ref<T>& c) { return !c; });
        }
      }
      m_RuntimeParent = newParent;
    }
    if (T* p = m_RuntimeParent.get()) {
      auto& list = relation(*p).m_Children;
      if (std::find(list.begin(), list.end(), me) == list.end()) list.push_back(me);
    }
  }

 private:
  T& self() { return static_cast<T&>(*this); }
  static Relatable& relation(T& other) { return other; }

  engine::Ref<T> m_RuntimeParent;
  engine::Ref<T> m_PermanentParent;
  std::vector<engine::Ref<T>> m_Children;
  engine::Transform* m_CachedTransform = nullptr;
  bool m_IgnoreHierarchy = false;
};

}  // namespace Velmora::Quillet::Transition
