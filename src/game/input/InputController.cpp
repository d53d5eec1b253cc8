/*
 * Samples the touch state through InputEx once per frame and turns it into an InputRecord for the
 * OnInput listeners. The position where the touch began is carried between frames, and the drag is
 * measured from it. Distances are divided by the screen width, so listeners get the same values at
 * any resolution. The debug text is written after the listeners have run.
 */
#include "game/input/InputController.h"

#include <algorithm>
#include <cmath>

#include "game/input/InputEx.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Camera.h"
#include "platform/input/Input.h"
#include "platform/math/FloatToInt.h"
#include "platform/ui/UiText.h"

namespace {

std::string number(float v) { return std::to_string(engine::truncateToInt(v)); }

// "<label>x.X y.Y z.Z" with each value truncated towards zero.
std::string xyzLine(const char* label, const engine::Vec3& v) {
  return std::string(label) + "x." + number(v.x) + " y." + number(v.y) + " z." + number(v.z);
}

}  // namespace

void InputController::onFrame() {
  if (!InputEx::GetTapStay()) {
    if (positionInfo) positionInfo->text = "tap: up";
    OnInputNone.raise();
    return;
  }

  const char* phaseLabel = "tap: stay";
  if (InputEx::GetTapEnter()) {
    // Kept until the next touch begins; the drag is therefore zero on this frame.
    tapdown_start_position = InputEx::tapPosition();
    phaseLabel = "tap: down";
  }
  const engine::Vec3 p = InputEx::tapPosition();
  const float width = static_cast<float>(engine::Input::screenWidth());
  // Height is divided by the width too, so a diagonal drag keeps its direction.
  const engine::Vec3 drag = (p - tapdown_start_position) / width;

  InputRecord record;
  record.Item1 = {p.x, p.y};
  record.Item2 = {drag.x * speed, enabledY ? drag.y * speed : 0.0f, 0.0f};
  // On a 1000-pixel-wide screen, x = 750 gives (0.75 - 0.5) * 2 = 0.5.
  record.Item3 = std::clamp((p.x / width - 0.5f) * 2.0f, -1.0f, 1.0f);
  record.Item4 = std::fabs(engine::Input::touch(0).deltaPosition.x) / width;
  OnInput.raise(record);

  // Strings are built only for a readout that someone shows.
  if (positionInfo) writeReadout(p, drag, record.Item3, phaseLabel);
}

void InputController::writeReadout(const engine::Vec3& tap, const engine::Vec3& drag, float item3, const char* phaseLabel) {
  engine::Vec3 worldPoint{0.0f};
  // Without a main camera the readout shows the world point as zeros.
  if (const engine::Camera* camera = engine::Camera::main()) worldPoint = camera->screenToWorldPoint({tap.x, tap.y, 0.0f});

  const std::string screenLine =
      xyzLine("screen: ", worldPoint) + " / " + std::to_string(engine::Input::screenWidth()) + " / " + number(item3 * 100.0f);
  // Scaled by 100 because number() drops fractions: a drag of 0.256 widths reads 25, not 0.
  positionInfo->text = xyzLine("tap: ", tap) + "\n" + screenLine + "\n" + xyzLine("diff: ", drag * 100.0f) + "\n" + phaseLabel +
                       "\n" + rotationInfo;
}

ENGINE_REGISTER_COMPONENT(InputController, [](engine::Fields<InputController>& f) {
  f.field("enabledY", &InputController::enabledY);
  f.field("positionInfo", &InputController::positionInfo);
  f.field("rotationInfo", &InputController::rotationInfo);
})
