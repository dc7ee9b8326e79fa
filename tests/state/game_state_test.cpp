#include "state/game_state.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace game {
namespace {

// The one instance starts zeroed: in particular no drop slot reads as empty
// (255) before a new game or a load, and the staging records are empty.
TEST(GameStateTest, ProgramStartValuesAreZero) {
  GameState fresh{};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fresh.DropItem[i], 0) << i;
  for (int s = 1; s <= 3; ++s) {
    EXPECT_TRUE(fresh.SaveSlots[s].Note.empty());
    EXPECT_EQ(fresh.SaveSlots[s].StoryFlags[999], 0);
  }
  EXPECT_EQ(fresh.PolyPoints[15].x, 0);
  EXPECT_TRUE(fresh.WorldMap.empty());
}

// Widths that the save record and the overflow rules depend on.
static_assert(std::is_same_v<decltype(G.EnemyLevel), uint8_t>);
static_assert(std::is_same_v<decltype(G.MaxShots), uint8_t>);
static_assert(std::is_same_v<decltype(G.PlaySeconds), int16_t>);
static_assert(sizeof(PolyPoint) == 8);
static_assert(std::size(G.TreasureTaken) == 1000);
static_assert(std::size(G.SaveSlots) == 4);  // slots 1 to 3
static_assert(sizeof(G.MagicLearned) == 100);

}  // namespace
}  // namespace game
