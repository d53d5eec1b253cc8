/*
 * Checks how a row of hearts tracks its head, the index up to which hearts are filled, and how the
 * images and the game-over answer follow from it. Row creates the icons first and adds the Hearts
 * component afterwards, keeping pointers to the images so that filled() can read them back as a
 * string. The tests run one frame before changing the head, except the one that checks what
 * happens without it.
 */
#include "game/play/Hearts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/OneHeart.h"
#include "platform/core/World.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A row with a number of hearts, each with its filled image; the last one sits on an inactive
// object, which the row must still collect.
struct Row {
  engine::World world;
  Hearts* hearts = nullptr;
  std::vector<engine::SceneObject*> images;

  explicit Row(int count) {
    engine::SceneObject& row = world.createObject("Hearts");
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& icon = world.createObject("Heart" + std::to_string(i), &row.transform());
      engine::SceneObject& full = world.createObject("Full", &icon.transform());
      icon.addComponent<OneHeart>().fullImage = &full;
      images.push_back(&full);
      // The image's own flag stays readable under an inactive icon, because filled() asks
      // activeItself().
      if (i == count - 1 && count > 1) icon.setActive(false);
    }
    hearts = &row.addComponent<Hearts>();
  }

  // "110" means hearts 0 and 1 full, heart 2 empty.
  std::string filled() const {
    std::string s;
    for (const auto* image : images) s += image->activeItself() ? '1' : '0';
    return s;
  }
};

struct Op {
  char kind;  // 's' set, 'a' add
  int value;
  int head;
  const char* filled;
  bool gameOver;
};

// The operations build on one another, so their order matters. set() stores its value as given,
// while add() limits the sum to -1..2: after set(5), adding -1 gives 4, which becomes 2; after
// set(-7), adding 3 gives -4, which becomes -1.
TEST(Hearts, TheHeadMovesAndFillsExactlyTheHeartsUpToIt) {
  const Op ops[] = {
      {'a', -1, 1, "110", false}, {'a', -5, -1, "000", true}, {'a', 10, 2, "111", false}, {'s', 5, 5, "111", false},
      {'a', -1, 2, "111", false}, {'s', -1, -1, "000", true}, {'s', 0, 0, "100", false},  {'a', 1, 1, "110", false},
      {'s', -7, -7, "000", true}, {'a', 3, -1, "000", true},
  };
  Row row(3);
  row.world.frame(kStep);
  EXPECT_EQ(row.hearts->head(), 2) << "the head starts at the last heart";
  EXPECT_EQ(row.filled(), "111") << "the icons are left as the scene has them";
  for (const Op& op : ops) {
    if (op.kind == 's') row.hearts->set(op.value);
    else row.hearts->add(op.value);
    EXPECT_EQ(row.hearts->head(), op.head) << op.kind << " " << op.value;
    EXPECT_EQ(row.filled(), op.filled) << op.kind << " " << op.value;
    EXPECT_EQ(row.hearts->IsGameOver(), op.gameOver) << op.kind << " " << op.value;
  }
}

TEST(Hearts, ARowWithoutHeartsStaysEmpty) {
  Row row(0);
  row.world.frame(kStep);
  EXPECT_EQ(row.hearts->head(), -1);
  for (int v : {1, 5, -3}) {
    row.hearts->add(v);
    EXPECT_EQ(row.hearts->head(), -1);
    EXPECT_TRUE(row.hearts->IsGameOver());
  }
}

TEST(Hearts, BeforeItsFirstFrameTheRowIgnoresSetAndAdd) {
  Row row(3);
  row.hearts->set(1);
  row.hearts->add(-2);
  EXPECT_EQ(row.hearts->head(), -1);
  EXPECT_TRUE(row.hearts->IsGameOver());
  EXPECT_EQ(row.filled(), "111");
}

TEST(Hearts, ExtremeStepsClampInsideTheRow) {
  Row row(3);
  row.world.frame(kStep);
  // From head 2 the plain sum would not fit in an int, so it has to be limited without
  // overflowing.
  row.hearts->add(INT32_MAX);
  EXPECT_EQ(row.hearts->head(), 2);
  row.hearts->add(INT32_MIN);
  EXPECT_EQ(row.hearts->head(), -1);
}

}  // namespace
