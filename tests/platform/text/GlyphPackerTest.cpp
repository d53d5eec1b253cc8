/*
 * Packs 300 cells of mixed sizes into pages of three sizes and checks each cell against its page
 * edges and against the cells before it, then checks that a cell too large for a page makes the
 * whole call fail.
 */
#include "platform/text/GlyphPacker.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

bool overlap(const PackedCell& a, const CellSize& sa, const PackedCell& b, const CellSize& sb) {
  // Strict comparisons let cells share an edge: a cell at x 0 with width 5 does not overlap one at
  // x 5.
  return a.page == b.page && a.x < b.x + sb.width && b.x < a.x + sa.width && a.y < b.y + sb.height && b.y < a.y + sa.height;
}

TEST(GlyphPacker, CellsStayInsideTheirPagesWithoutOverlapping) {
  std::vector<CellSize> sizes;
  // Widths run from 5 to 33 and heights from 4 to 34, so even the smallest page can hold each
  // cell.
  for (int i = 0; i < 300; ++i) sizes.push_back(CellSize{5 + (i * 7) % 29, 4 + (i * 13) % 31});
  for (int pageSize : {64, 128, 1024}) {
    PackResult result;
    ASSERT_TRUE(packCells(sizes, pageSize, result));
    ASSERT_EQ(result.cells.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      const PackedCell& c = result.cells[i];
      ASSERT_LT(c.page, static_cast<int>(result.pageHeights.size()));
      EXPECT_LE(c.x + sizes[i].width, pageSize);
      EXPECT_LE(c.y + sizes[i].height, result.pageHeights[c.page]);
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(c, sizes[i], result.cells[j], sizes[j])) << i << " " << j;
    }
    for (int h : result.pageHeights) EXPECT_LE(h, pageSize);
    if (pageSize == 64) {
      EXPECT_GT(result.pageHeights.size(), 1u);
    }
    if (pageSize == 1024) {
      EXPECT_EQ(result.pageHeights.size(), 1u);
    }
  }
}

TEST(GlyphPacker, RefusesACellLargerThanAPage) {
  PackResult result;
  // The first cell fits, but one bad cell is enough to refuse the list.
  EXPECT_FALSE(packCells({CellSize{10, 10}, CellSize{70, 10}}, 64, result));
  EXPECT_FALSE(packCells({CellSize{10, 65}}, 64, result));
}

}  // namespace
}  // namespace engine
