#pragma once

namespace engine {

// e to the x, in double, from basic arithmetic only (a reduction by multiples of ln 2 and a short
// polynomial), so every build and both C libraries give the same bits. Within a few units in the
// last place of the true value.
double exponential(double x);

}  // namespace engine
