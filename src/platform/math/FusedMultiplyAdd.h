#pragma once
#include <cmath>

namespace engine {

// a * b + c rounded once, worked out from plain double operations: the exact product in two
// parts (Dekker's split), its high part added to c exactly, and the two low parts added with
// rounding to odd before the last rounding (Boldo and Melquiond's emulation, proved correctly
// rounded). For finite arguments whose product neither overflows nor underflows; others go to
// std::fma. WebAssembly has no fused multiply-add and its C library's is many times slower.
double fusedMultiplyAddByParts(double a, double b, double c);

// std::fma where the CPU has one, the emulation elsewhere: the same bits either way.
inline double fusedMultiplyAdd(double a, double b, double c) {
#if defined(__wasm__)
  return fusedMultiplyAddByParts(a, b, c);
#else
  return std::fma(a, b, c);
#endif
}

}  // namespace engine
