#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"

class ObjectText;
class OtherCar3;

// Places the level's traffic along the road and, in normal play, refills it in batches of
// rising tier whenever the player has caught up with the tail.
class OtherCarGenerator : public engine::Component {
  ENGINE_COMPONENT(OtherCarGenerator, 0)
 public:
  engine::Ref<engine::SceneObject> carTemplates;  // its active children are the car bodies
  // Built by the first car of the process from carTemplates and kept across scene loads.
  static std::vector<engine::Ref<engine::SceneObject>> carTemplateList;
  static bool carTemplateListBuilt;
  engine::Ref<engine::SceneObject> generateCenterPoint;  // parent of every traffic car root
  engine::Ref<engine::Path> targetSpline;                // set by the play controller
  engine::Ref<engine::PathFollower> otherCarFollowerTemplate;
  engine::Ref<ObjectText> objectTextTemplate;
  std::int32_t generateCount = 0;
  engine::Ref<engine::PathFollower> lastOtherCarFollower;  // the tail of the traffic
  float lastDistance = 0.0f;                               // placement cursor along the path
  std::int32_t addLoopCount = 0;                           // refill batches so far

  void onStart() override;
  void onLateFrame() override;

  // Makes one traffic car at `splineDistance` along the road; `posX` fixes its lateral offset.
  // Both are empty when there is no car body template to make it from.
  std::pair<OtherCar3*, engine::PathFollower*> generateOtherCar2(std::int32_t argLevel, float splineDistance, float setSpeed,
                                                                 std::optional<std::int32_t> posX);
  // The refill sequence, started once by the normal-play set-up.
  engine::Sequence generateOtherCar3();

  // The tail's path fraction; the last one it had once it has been rammed and removed.
  float tailFraction() const;
  // A fresh engine world has none of the old templates; the list is built again from the next one.
  static void forgetCarTemplateList();

 private:
  void setUpNormal();
  void setUpTutorial();
  void setTail(engine::PathFollower* follower);
  void buildCarTemplateList();

  float lastTailFraction = 0.0f;
};
