/*
 * Scales the image's alpha by the surrounding groups on a copy; the stored colour stays unchanged,
 * so repeated calls do not compound.
 */
#include "platform/ui/UiImage.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiGroup.h"

namespace engine {

Color UiImage::renderColor() const {
  Color c = color;
  c.a *= uiAlpha(sceneObject());
  return c;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UiImage, [](engine::Fields<engine::UiImage>& f) { f.field("color", &engine::UiImage::color); })
