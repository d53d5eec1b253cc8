#include "game/traffic/OtherCarGenerator.h"

#include "platform/content/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(OtherCarGenerator)
