/*
 * Checks that the world map text is read from its file into G.WorldMap and then patched in memory.
 * The tests write a map, set the story flags, read, and only then patch, since patches change the
 * text already read. Town cells are patched in both modes, dungeon entrances only on a load and by
 * their flags. The last test needs no file and checks which tile codes can be walked on.
 */
#include "field/world_map.h"

#include <gtest/gtest.h>

#include "state/game_state.h"
#include "world_fixture.h"

namespace {

using game::G;

class WorldMapFile : public field_test::WorldFolder {
 protected:
  // G outlives each test, so the flags and the map text set here are put back by hand.
  void TearDown() override {
    G.StoryFlags[1] = G.StoryFlags[6] = 0;
    G.WorldMap.clear();
    WorldFolder::TearDown();
  }
};

TEST_F(WorldMapFile, ReadsTheFileAndPatchesTheTownsByCellIndex) {
  PutWorld(Grass());
  G.StoryFlags[1] = G.StoryFlags[6] = game::kTrue;
  game::ReadWorldMap();
  ASSERT_EQ(G.WorldMap.size(), 30000u);
  game::ApplyWorldPatches(false);
  EXPECT_EQ(G.WorldMap[4426], '6');
  EXPECT_EQ(G.WorldMap[23645], '8');
  EXPECT_EQ(G.WorldMap[10558], '6');
  // A new game opens no dungeon entrance, whatever the flags say.
  EXPECT_EQ(G.WorldMap[25047], '0');
  EXPECT_EQ(G.WorldMap[25716], '0');
  std::string expected = Grass();
  expected[4426] = expected[10558] = '6';
  expected[23645] = '8';
  EXPECT_EQ(G.WorldMap, expected) << "nothing but the three town cells changes";
}

TEST_F(WorldMapFile, ALoadOpensTheEntrancesOfTheStoryFlagsSet) {
  struct Case { int16_t flag1, flag6; char at25047, at25716; };
  const Case cases[] = {{0, 0, '2', '2'}, {game::kTrue, 0, '7', '2'}, {0, game::kTrue, '2', '7'},
                        {game::kTrue, game::kTrue, '7', '7'}};
  for (const Case& c : cases) {
    std::string world = Grass();
    // '2' differs from both grass and '7', so an entrance left alone can be told from one opened.
    world[25047] = world[25716] = '2';
    PutWorld(world);
    G.StoryFlags[1] = c.flag1;
    G.StoryFlags[6] = c.flag6;
    game::ReadWorldMap();
    game::ApplyWorldPatches(true);
    EXPECT_EQ(G.WorldMap[25047], c.at25047);
    EXPECT_EQ(G.WorldMap[25716], c.at25716);
    EXPECT_EQ(G.WorldMap[25048], '0') << "the neighbour right of the entrance stays";
    EXPECT_EQ(G.WorldMap[25717], '0');
  }
}

TEST_F(WorldMapFile, MissingAndShortFilesReadAsTheTextTheyHold) {
  game::ReadWorldMap();
  EXPECT_TRUE(G.WorldMap.empty());
  EXPECT_TRUE(Exists(game::kWorldMapFile)) << "a missing map file is created empty";
  game::ApplyWorldPatches(true);
  EXPECT_TRUE(G.WorldMap.empty()) << "patches of cells the text lacks write nothing";

  // Of the patched cells only 4426 lies within 10,000; 10558, 23645 and 25047 lie beyond it and
  // must not lengthen the text.
  PutWorld(std::string(10000, '3'));
  G.StoryFlags[1] = game::kTrue;
  game::ReadWorldMap();
  game::ApplyWorldPatches(true);
  ASSERT_EQ(G.WorldMap.size(), 10000u);
  EXPECT_EQ(G.WorldMap[4426], '6');
  EXPECT_EQ(G.WorldMap.find('8'), std::string::npos);
  EXPECT_EQ(G.WorldMap.find('7'), std::string::npos);
}

// Codes 1, 2 and 9 block, so an entrance holding '2' is closed until a patch makes it '7'.
TEST(WorldTiles, WalkableCodes) {
  const bool walkable[] = {true, false, false, true, true, true, true, true, true, false};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(game::WorldWalkable(code), walkable[code]) << code;
  EXPECT_FALSE(game::WorldWalkable(-1)) << "a lacking cell is blocked";
}

}  // namespace
