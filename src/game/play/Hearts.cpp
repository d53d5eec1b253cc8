/*
 * Collects the child hearts at start and fills them up to a head index, where -1 means none. set
 * stores the head as given, while add clamps it to the row.
 */
#include "game/play/Hearts.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"

void Hearts::onStart() {
  hearts.clear();
  for (OneHeart* heart : sceneObject().getComponentsInChildren<OneHeart>(true)) hearts.emplace_back(heart);
  collected = true;
  if (!hearts.empty()) currentHeartsHead = static_cast<std::int32_t>(hearts.size()) - 1;
}

void Hearts::set(std::int32_t setValue) {
  // Before onStart there are no hearts to fill, so the call is dropped and the head stays.
  if (!collected) return;
  for (std::size_t i = 0; i < hearts.size(); ++i) hearts[i]->Set(static_cast<std::int64_t>(i) <= setValue);
  currentHeartsHead = setValue;
}

void Hearts::add(std::int32_t addValue) {
  if (!collected) return;
  const std::int32_t last = static_cast<std::int32_t>(hearts.size()) - 1;
  // In 64 bits so a huge step cannot overflow; the clamps keep it inside the row.
  std::int64_t v = static_cast<std::int64_t>(currentHeartsHead) + addValue;
  if (v < 0) v = -1;
  // With three hearts and head 0, adding 9 gives 2 and adding -5 gives -1. An empty row has last
  // at -1, so the head stays there.
  if (v > last) v = last;
  set(static_cast<std::int32_t>(v));
}

ENGINE_REGISTER_COMPONENT(Hearts)
