/*
 * Registers the component by its type alone, with no fields listed.
 */
#include "game/vehicles/CarFront.h"

#include "platform/content/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CarFront)
