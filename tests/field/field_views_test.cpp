/*
 * Fills the global state G by hand, lets the town and dungeon builders turn it into a ViewContext,
 * and compares the resulting fields. The views are built fresh for each case, so no result carries
 * over from the one before. G itself outlives a test, which is why the fixture fills and clears it
 * around each one.
 */
#include "field/field_views.h"

#include <gtest/gtest.h>

#include "state/game_state.h"

namespace {

using game::G;

class FieldViews : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 8; ++i) {
      // Each text names its array and index, so a wrong slot or array shows up in the comparison.
      G.TownMaps[i] = "town" + std::to_string(i);
      G.DungeonMaps[i] = "dungeon" + std::to_string(i);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 8; ++i) G.TownMaps[i].clear(), G.DungeonMaps[i].clear();
    G.TownNo = G.DungeonNo = G.WellFloor = 0;
    G.EffectOn = G.EffectPending = 0;
    G.EffectKind = 0;
    G.HeroHidden = 0;
  }
};

TEST_F(FieldViews, DungeonMapSlotByDungeonAndWellFloor) {
  struct Case { uint8_t dungeon, floor; std::string map; };
  // Only dungeon 2 is expected to vary by floor: floors 1, 2 and 3 give slots 2, 3 and 4, while
  // dungeon 1 on floor 3 stays at slot 1. Number 250 has no slot, yet map must still point to an
  // empty string.
  const Case cases[] = {{0, 0, "dungeon0"}, {1, 3, "dungeon1"}, {2, 1, "dungeon2"}, {2, 2, "dungeon3"},
                        {2, 3, "dungeon4"}, {5, 1, "dungeon5"}, {6, 0, "dungeon6"}, {7, 0, "dungeon7"},
                        {250, 0, ""}};
  for (const Case& c : cases) {
    G.DungeonNo = c.dungeon;
    G.WellFloor = c.floor;
    game::ViewContext v;
    game::DungeonViewFromState(v);
    EXPECT_EQ(*v.map, c.map) << int(c.dungeon) << "/" << int(c.floor);
    EXPECT_EQ(v.kind, game::ViewKind::Dungeon);
    EXPECT_FALSE(v.palaceGuards);
  }
}

TEST_F(FieldViews, TownGuardsOnlyOnThePalaceGroundFloorAndTheHiddenHero) {
  for (uint8_t town : {0, 1, 2, 3, 4, 200}) {
    G.TownNo = town;
    G.HeroHidden = town == 1 ? game::kTrue : 0;
    game::ViewContext v;
    game::TownViewFromState(v);
    EXPECT_EQ(*v.map, town < 5 ? "town" + std::to_string(town) : "");
    EXPECT_EQ(v.palaceGuards, town == 2);
    EXPECT_EQ(v.heroHidden, town == 1);
  }
}

TEST_F(FieldViews, ScreenEffectsOfKindOneTakeOverTheRestingView) {
  struct Case { int16_t on; uint8_t kind; int16_t pending; bool record, drawsView; };
  // Drawing needs the effect on and kind 1; recording also needs it pending.
  const Case cases[] = {{game::kTrue, 1, game::kTrue, true, true}, {game::kTrue, 1, 0, false, true},
                        {game::kTrue, 2, game::kTrue, false, false}, {0, 1, game::kTrue, false, false}};
  for (const Case& c : cases) {
    G.EffectOn = c.on;
    G.EffectKind = c.kind;
    G.EffectPending = c.pending;
    game::ViewContext town, dungeon;
    game::TownViewFromState(town);
    game::DungeonViewFromState(dungeon);
    for (const game::ViewContext* v : {&town, &dungeon}) {
      EXPECT_EQ(v->recordEffect, c.record);
      EXPECT_EQ(v->effectDrawsView, c.drawsView);
      EXPECT_EQ(v->effectTarget, G.EffectTargetCell);
    }
    // The codes are expected even when the effect is off.
    EXPECT_EQ(town.effectCode, 6);
    EXPECT_EQ(dungeon.effectCode, 9);
  }
}

}  // namespace
