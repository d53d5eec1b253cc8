#pragma once
#include <cstdint>

// Physics layer numbers of the cars. Each car component copies these into fields of its own,
// so what it filters on travels with the component; this is the one place the numbers live.
namespace CarLayers {
inline constexpr std::int32_t ground = 0;      // the engine's default layer: the road and scenery
inline constexpr std::int32_t crashCar = 18;   // a traffic car after it has been rammed
inline constexpr std::int32_t mainCar = 19;    // the player's colliders
inline constexpr std::int32_t otherCar = 20;   // traffic driving normally
inline constexpr std::int32_t chaseCar = 21;   // the pursuer
inline constexpr std::int32_t carSensor = 22;  // forward sensor volumes; never a car contact
}  // namespace CarLayers
