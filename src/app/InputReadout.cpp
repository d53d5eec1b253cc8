/*
 * Switches the input readout by pointing the controller's positionInfo at a text object or at
 * null. Both toggle and sceneLoaded find the controller first and then call apply. That order
 * matters, because findController also notes the text the scene itself named, and readoutText
 * builds an overlay only when there is none. The three references are dropped at each scene load,
 * while shown_ outlives them.
 */
#include "app/InputReadout.h"

#include "game/input/InputController.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace app {
namespace {

InputController* findIn(engine::SceneObject& o) {
  if (auto* c = o.getComponent<InputController>()) return c;
  for (engine::Transform* child : o.transform().children())
    if (InputController* c = findIn(child->sceneObject())) return c;
  return nullptr;
}

}  // namespace

InputController* InputReadout::findController(engine::World& world) {
  if (InputController* c = controller_.get()) return c;
  for (engine::SceneObject* root : world.roots())
    if (InputController* c = findIn(*root)) {
      controller_ = c;
      // Noted here, before apply overwrites positionInfo: after a hide that field is null, and the
      // scene's own text could no longer be found through it.
      authored_ = c->positionInfo;
      return c;
    }
  return nullptr;
}

engine::UiText& InputReadout::readoutText(engine::World& world) {
  if (engine::UiText* t = authored_.get()) return *t;
  // An overlay built by an earlier call is used again, so repeated toggles in one scene do not
  // pile up canvases.
  if (engine::UiText* t = overlay_.get()) return *t;
  // A dark strip along the top of the screen with the five readout lines in it.
  engine::SceneObject& canvas = world.createObject("InputReadout");
  canvas.addComponent<engine::UiRect>();
  canvas.addComponent<engine::UiCanvas>();
  engine::SceneObject& panel = world.createObject("Panel", &canvas.transform());
  auto& rect = panel.addComponent<engine::UiRect>();
  rect.anchorLowerLeft = {0.0f, 1.0f};
  rect.anchorUpperRight = {1.0f, 1.0f};
  rect.pivot = {0.5f, 1.0f};
  rect.sizeBeyondAnchors = {-40.0f, 260.0f};
  rect.offsetFromAnchors = {0.0f, -20.0f, 0.0f};
  rect.pointerTarget = false;
  panel.addComponent<engine::UiImage>().color = {0.0f, 0.0f, 0.0f, 0.55f};
  auto& text = panel.addComponent<engine::UiText>();
  text.fontSize = 40.0f;
  text.color = {0.6f, 1.0f, 0.6f, 1.0f};
  overlay_ = &text;
  return text;
}

void InputReadout::apply(engine::World& world, InputController& controller, bool show) {
  engine::UiText& text = readoutText(world);
  // The overlay's canvas is its object's parent; the scene's own text is shown by itself.
  engine::SceneObject& shownObject = overlay_.get() == &text ? text.transform().parent()->sceneObject() : text.sceneObject();
  shownObject.setActive(show);
  controller.positionInfo = show ? &text : nullptr;
}

bool InputReadout::toggle(engine::World& world) {
  InputController* controller = findController(world);
  if (!controller) return false;
  // The first toggle has no earlier choice to flip, so it reverses what is on screen: an authored
  // text that is active gets hidden, while an inactive or absent one gives true.
  const bool show = shown_ ? !*shown_ : !(authored_ && authored_->sceneObject().activeWithParents());
  shown_ = show;
  apply(world, *controller, show);
  return true;
}

void InputReadout::sceneLoaded(engine::World& world) {
  controller_.reset();
  authored_.reset();
  overlay_.reset();
  // Until the player has toggled once, a loaded scene keeps the readout just as it was authored.
  if (!shown_) return;
  if (InputController* controller = findController(world)) apply(world, *controller, *shown_);
}

}  // namespace app
