/*
 * Places cells left to right on shelves, going through them by falling height, so the first cell
 * on a shelf sets its height. Results are stored under the cell's original index.
 */
#include "platform/text/GlyphPacker.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {
int roundUpToPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}
}  // namespace

bool packCells(const std::vector<CellSize>& sizes, int pageSize, PackResult& out) {
  out.cells.assign(sizes.size(), PackedCell{});
  out.pageHeights.clear();
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a].height > sizes[b].height; });

  int page = 0, x = 0, shelfY = 0, shelfHeight = 0;
  // Height 300 becomes 512. The 1 gives an empty input one page of height 1.
  const auto closePage = [&] { out.pageHeights.push_back(roundUpToPowerOfTwo(std::max(shelfY + shelfHeight, 1))); };
  for (std::size_t index : order) {
    const CellSize size = sizes[index];
    // Returning here leaves `out` partly filled.
    if (size.width > pageSize || size.height > pageSize) return false;
    // This must come before the page test, which needs the new shelf's top.
    if (x + size.width > pageSize) {  // next shelf
      shelfY += shelfHeight;
      x = 0;
      shelfHeight = 0;
    }
    if (shelfY + size.height > pageSize) {  // next page
      closePage();
      ++page;
      x = shelfY = shelfHeight = 0;
    }
    out.cells[index] = PackedCell{page, x, shelfY};
    x += size.width;
    shelfHeight = std::max(shelfHeight, size.height);
  }
  closePage();
  return true;
}

}  // namespace engine
