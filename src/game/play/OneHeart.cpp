/*
 * Turns one heart's filled image on or off through the registered fullImage reference.
 */
#include "game/play/OneHeart.h"

#include "platform/content/ComponentRegistry.h"

void OneHeart::Set(bool isShow) { fullImage->setActive(isShow); }

ENGINE_REGISTER_COMPONENT(OneHeart, [](engine::Fields<OneHeart>& f) { f.field("fullImage", &OneHeart::fullImage); })
