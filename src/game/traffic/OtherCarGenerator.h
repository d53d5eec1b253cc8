#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/path/Path.h"

// The traffic generator. The play controller points it at the attempt's road path when it is
// created; placing and refilling the traffic build on this class.
class OtherCarGenerator : public engine::Component {
  ENGINE_COMPONENT(OtherCarGenerator, 0)
 public:
  engine::Ref<engine::Path> targetSpline;
};
