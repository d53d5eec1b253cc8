#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// One icon of the lives row; its filled image is shown while the heart is full.
class OneHeart : public engine::Component {
  ENGINE_COMPONENT(OneHeart, 0)
 public:
  engine::Ref<engine::SceneObject> fullImage;

  void Set(bool isShow);
};
