#include "game/vehicles/MainCar.h"

#include "platform/content/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MainCar)
