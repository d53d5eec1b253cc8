#pragma once
#include <vector>

namespace engine {

struct PackedCell {
  int page = 0;
  int x = 0;
  int y = 0;
};

struct PackResult {
  std::vector<PackedCell> cells;  // same order as the sizes given
  std::vector<int> pageHeights;   // used height of each page, rounded up to a power of two
};

struct CellSize {
  int width = 0;
  int height = 0;
};

// Shelf packing, tallest cells first, into square pages of `pageSize`; a page that is full opens
// the next. Returns false when a single cell is larger than a page.
bool packCells(const std::vector<CellSize>& sizes, int pageSize, PackResult& out);

}  // namespace engine
