/*
 * Reads, copies and writes a tween track through one shared field table, so a field added to
 * describe is covered by all three; reading also insists on a usable curve.
 */
#include "game/ui_transition/UITweenData.h"

namespace Velmora::Quillet::Transition {

void UITweenData::describe(engine::Fields<UITweenData>& f) {
  f.field("relative", &UITweenData::relative);
  f.field("duration", &UITweenData::duration);
  f.field("delay", &UITweenData::delay);
  f.field("curve", &UITweenData::curve);
  f.field("loop", &UITweenData::loop);
  // Content that still uses the key "type" loads into this field.
  f.field("propertyType", &UITweenData::propertyType).formerName("type");
  f.field("movement", &UITweenData::movement);
}

}  // namespace Velmora::Quillet::Transition

namespace engine {

using Velmora::Quillet::Transition::UITweenData;

void FieldTraits<UITweenData>::read(UITweenData& v, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) return ctx.error(std::string("expected a track object, found ") + jsonKindName(j));
  readFields(&v, recordFields<UITweenData>(), j, ctx);
  // A missing curve is reported on the track itself, an empty array under "curve". An empty result
  // from a value that is not an array gets no message here.
  if (!j.contains("curve")) {
    ctx.error("a track needs a \"curve\" ([[time, value], ...])");
  } else if (v.curve.empty() && j["curve"].is_array()) {
    FieldScope scope(ctx, "curve");
    ctx.error("a track's curve needs at least one key");
  }
}

void FieldTraits<UITweenData>::copy(UITweenData& d, const UITweenData& s, const CloneMap& map) {
  for (const auto& f : recordFields<UITweenData>()) f.copy(&d, &s, map);
}

Json FieldTraits<UITweenData>::write(const UITweenData& v) {
  Json o = Json::object();
  for (const auto& f : recordFields<UITweenData>()) o[f.name] = f.write(&v);
  return o;
}

}  // namespace engine
