#pragma once
#include <cstddef>

// Counts global heap allocations so benchmarks can report allocations per iteration.
namespace bench {
std::size_t allocationCount();
}
